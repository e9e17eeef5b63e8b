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
        {"KP_1", "KP 1"},
        // A French keyboard's keys; a Russian's, a Polish one's, in capitals too.
        {"eacute", "É"},
        {"ccedilla", "Ç"},
        {"section", "§"},
        {"U00E0", "À"},
        {"oe", "Œ"},
        {"EuroSign", "€"},
        {"Cyrillic_ve", "В"},
        {"Cyrillic_YA", "Я"},
        {"U0416", "Ж"},
        {"lstroke", "Ł"},
        // Dead keys and blanks type no character of their own.
        {"dead_acute", "dead acute"},
        {"nobreakspace", "nobreakspace"},
        {"no such keysym", ""},
        {"", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.label, keyLabel(c.keysym)) << c.keysym;
}

} // namespace
