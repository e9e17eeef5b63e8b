#include "KeyLabels.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <xkbcommon/xkbcommon.h>

#include <cstdint>
#include <cstring>

#include "Translation.h"

namespace {
// X's names that read as words on keyboards, in English; a word's name in the player's language is
// keyWordShown()'s. The rest are shown with spaces for underscores.
const struct
{
    const char* keysym;
    const char* label;
} WORDS[] = {
    {"space", NC_("keyboard key", "SPACE")},
    {"Escape", NC_("keyboard key", "ESC")},
    {"Return", NC_("keyboard key", "Enter")},
    {"BackSpace", NC_("keyboard key", "Backspace")},
    {"Prior", NC_("keyboard key", "Page Up")},
    {"Next", NC_("keyboard key", "Page Down")},
    {"Control_L", NC_("keyboard key", "Left Ctrl")},
    {"Control_R", NC_("keyboard key", "Right Ctrl")},
    {"Shift_L", NC_("keyboard key", "Left Shift")},
    {"Shift_R", NC_("keyboard key", "Right Shift")},
    {"Alt_L", NC_("keyboard key", "Left Alt")},
    {"Alt_R", NC_("keyboard key", "Right Alt")},
    {"Super_L", NC_("keyboard key", "Left Super")},
    {"Super_R", NC_("keyboard key", "Right Super")},
    {"Caps_Lock", NC_("keyboard key", "Caps Lock")},
    {"KP_Enter", NC_("keyboard key", "Keypad Enter")},
};

// The keypad's keys keep X's names: "KP 1" is not the 1 above the letters.
const char* const KEYPAD = "KP_";
}

std::string keyLabel(const std::string& keysymName)
{
    for (const auto& word : WORDS) {
        if (keysymName == word.keysym)
            return C_("keyboard key", word.label);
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

std::string keyWordShown(const std::string& label)
{
    for (const auto& word : WORDS) {
        if (label == word.label)
            return C_("keyboard key", word.label);
    }
    return label;
}
