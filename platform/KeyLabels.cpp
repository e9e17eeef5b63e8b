#include "KeyLabels.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <cstring>

namespace {
// X's names that read as words on keyboards; the rest are shown with spaces for underscores.
const struct
{
    const char* keysym;
    const char* label;
} WORDS[] = {
    {"space", "SPACE"},           {"Escape", "ESC"},           {"Return", "Enter"},
    {"BackSpace", "Backspace"},   {"Prior", "Page Up"},        {"Next", "Page Down"},
    {"Control_L", "Left Ctrl"},   {"Control_R", "Right Ctrl"}, {"Shift_L", "Left Shift"},
    {"Shift_R", "Right Shift"},   {"Alt_L", "Left Alt"},       {"Alt_R", "Right Alt"},
    {"Super_L", "Left Super"},    {"Super_R", "Right Super"},  {"Caps_Lock", "Caps Lock"},
    {"KP_Enter", "Keypad Enter"},
};

// A Latin-1 character in UTF-8.
std::string utf8(unsigned long code)
{
    std::string text;
    if (code < 0x80) {
        text += char(code);
    } else {
        text += char(0xC0 | (code >> 6));
        text += char(0x80 | (code & 0x3F));
    }
    return text;
}
}

std::string keyLabel(const std::string& keysymName)
{
    for (const auto& word : WORDS) {
        if (keysymName == word.keysym)
            return word.label;
    }
    const KeySym keysym = XStringToKeysym(keysymName.c_str());
    if (keysym == NoSymbol)
        return {};
    // Letters as keyboards print them: capitals.
    KeySym lower = NoSymbol, upper = NoSymbol;
    XConvertCase(keysym, &lower, &upper);
    // Latin-1 keysyms are their characters' code points, and newer ones carry theirs above 0x1000000.
    // Beyond Latin-1, which is all the game's fonts hold for now, X's name reads better than a box.
    const unsigned long code = upper > 0x1000000 ? upper - 0x1000000 : upper;
    if ((code > 0x20 && code < 0x7F) || (code > 0xA0 && code <= 0xFF))
        return utf8(code);
    std::string label = keysymName;
    for (char& c : label)
        c = c == '_' ? ' ' : c;
    return label;
}
