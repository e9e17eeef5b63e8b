#include "KeyLabels.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <xkbcommon/xkbcommon.h>

#include <cstdint>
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

// The keypad's keys keep X's names: "KP 1" is not the 1 above the letters.
const char* const KEYPAD = "KP_";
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
    // The character the key types, in any script the fonts draw; controls and blanks by their names.
    const std::uint32_t code = xkb_keysym_to_utf32(static_cast<xkb_keysym_t>(upper));
    const bool printable = code > 0x20 && !(code >= 0x7F && code <= 0xA0) && code != 0xAD;
    char text[8];
    if (printable && keysymName.rfind(KEYPAD, 0) != 0 &&
        xkb_keysym_to_utf8(static_cast<xkb_keysym_t>(upper), text, sizeof text) > 1)
        return text;
    std::string label = keysymName;
    for (char& c : label)
        c = c == '_' ? ' ' : c;
    return label;
}
