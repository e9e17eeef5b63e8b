// Keys named as keyboards print them, from the X keysym a layout gives the key.
#include "KeyLabels.h"

#include <gtest/gtest.h>

namespace {

TEST(KeyLabelsTest, NamesAsPrintedOnKeys)
{
    const struct
    {
        const char* keysym;
        const char* label;
    } cases[] = {
        {"a", "A"},
        {"q", "Q"},
        {"F1", "F1"},
        {"space", "SPACE"},
        {"Escape", "ESC"},
        {"Return", "Enter"},
        {"Prior", "Page Up"},
        {"Control_R", "Right Ctrl"},
        {"KP_Add", "KP Add"},
        {"semicolon", ";"},
        // A French keyboard's keys, in Latin-1, which the fonts hold; past it, X's names.
        {"eacute", "\xC3\x89"},
        {"ccedilla", "\xC3\x87"},
        {"section", "\xC2\xA7"},
        {"U00E0", "\xC3\x80"},
        {"oe", "oe"},
        {"EuroSign", "EuroSign"},
        {"Cyrillic_ve", "Cyrillic ve"},
        {"U0416", "U0416"},
        {"no such keysym", ""},
        {"", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.label, keyLabel(c.keysym)) << c.keysym;
}

} // namespace
