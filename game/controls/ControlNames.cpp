/*
 * Gives the words settings.cfg uses for keys and pad buttons, each array indexed by the value the
 * game stores. Keys come from a table of OIS code and name pairs, spread on first use into a
 * KEY_CODES-long array indexed by code, with "" where no pair names the code. Buttons are a fixed
 * list whose place is the stored value, "none" at 0; ControlBindings turns a place into a
 * Gamepads::Button by subtracting one, so BUTTONS must follow that order. Settings' Key::set
 * matches a word by scanning an array and keeps the index, and Key::format indexes the array to
 * write it back.
 */
#include "ControlNames.h"

#include <array>

namespace ControlNames {

namespace {
// One key code and the word settings.cfg writes for it.
struct Named
{
    OIS::KeyCode code;
    const char* name;
};

// clang-format off
const Named KEYS[] = {
    {OIS::KC_ESCAPE, "escape"}, {OIS::KC_1, "1"}, {OIS::KC_2, "2"}, {OIS::KC_3, "3"}, {OIS::KC_4, "4"},
    {OIS::KC_5, "5"}, {OIS::KC_6, "6"}, {OIS::KC_7, "7"}, {OIS::KC_8, "8"}, {OIS::KC_9, "9"}, {OIS::KC_0, "0"},
    {OIS::KC_MINUS, "minus"}, {OIS::KC_EQUALS, "equals"}, {OIS::KC_BACK, "back"}, {OIS::KC_TAB, "tab"},
    {OIS::KC_Q, "q"}, {OIS::KC_W, "w"}, {OIS::KC_E, "e"}, {OIS::KC_R, "r"}, {OIS::KC_T, "t"}, {OIS::KC_Y, "y"},
    {OIS::KC_U, "u"}, {OIS::KC_I, "i"}, {OIS::KC_O, "o"}, {OIS::KC_P, "p"}, {OIS::KC_LBRACKET, "lbracket"},
    {OIS::KC_RBRACKET, "rbracket"}, {OIS::KC_RETURN, "return"}, {OIS::KC_LCONTROL, "lcontrol"}, {OIS::KC_A, "a"},
    {OIS::KC_S, "s"}, {OIS::KC_D, "d"}, {OIS::KC_F, "f"}, {OIS::KC_G, "g"}, {OIS::KC_H, "h"}, {OIS::KC_J, "j"},
    {OIS::KC_K, "k"}, {OIS::KC_L, "l"}, {OIS::KC_SEMICOLON, "semicolon"}, {OIS::KC_APOSTROPHE, "apostrophe"},
    {OIS::KC_GRAVE, "grave"}, {OIS::KC_LSHIFT, "lshift"}, {OIS::KC_BACKSLASH, "backslash"}, {OIS::KC_Z, "z"},
    {OIS::KC_X, "x"}, {OIS::KC_C, "c"}, {OIS::KC_V, "v"}, {OIS::KC_B, "b"}, {OIS::KC_N, "n"}, {OIS::KC_M, "m"},
    {OIS::KC_COMMA, "comma"}, {OIS::KC_PERIOD, "period"}, {OIS::KC_SLASH, "slash"}, {OIS::KC_RSHIFT, "rshift"},
    {OIS::KC_MULTIPLY, "multiply"}, {OIS::KC_LMENU, "lmenu"}, {OIS::KC_SPACE, "space"}, {OIS::KC_CAPITAL, "capital"},
    {OIS::KC_F1, "f1"}, {OIS::KC_F2, "f2"}, {OIS::KC_F3, "f3"}, {OIS::KC_F4, "f4"}, {OIS::KC_F5, "f5"},
    {OIS::KC_F6, "f6"}, {OIS::KC_F7, "f7"}, {OIS::KC_F8, "f8"}, {OIS::KC_F9, "f9"}, {OIS::KC_F10, "f10"},
    {OIS::KC_NUMLOCK, "numlock"}, {OIS::KC_SCROLL, "scroll"}, {OIS::KC_NUMPAD7, "numpad7"},
    {OIS::KC_NUMPAD8, "numpad8"}, {OIS::KC_NUMPAD9, "numpad9"}, {OIS::KC_SUBTRACT, "subtract"},
    {OIS::KC_NUMPAD4, "numpad4"}, {OIS::KC_NUMPAD5, "numpad5"}, {OIS::KC_NUMPAD6, "numpad6"}, {OIS::KC_ADD, "add"},
    {OIS::KC_NUMPAD1, "numpad1"}, {OIS::KC_NUMPAD2, "numpad2"}, {OIS::KC_NUMPAD3, "numpad3"},
    {OIS::KC_NUMPAD0, "numpad0"}, {OIS::KC_DECIMAL, "decimal"}, {OIS::KC_OEM_102, "oem_102"}, {OIS::KC_F11, "f11"},
    {OIS::KC_F12, "f12"}, {OIS::KC_F13, "f13"}, {OIS::KC_F14, "f14"}, {OIS::KC_F15, "f15"}, {OIS::KC_KANA, "kana"},
    {OIS::KC_ABNT_C1, "abnt_c1"}, {OIS::KC_CONVERT, "convert"}, {OIS::KC_NOCONVERT, "noconvert"},
    {OIS::KC_YEN, "yen"}, {OIS::KC_ABNT_C2, "abnt_c2"}, {OIS::KC_NUMPADEQUALS, "numpadequals"},
    {OIS::KC_PREVTRACK, "prevtrack"}, {OIS::KC_AT, "at"}, {OIS::KC_COLON, "colon"}, {OIS::KC_UNDERLINE, "underline"},
    {OIS::KC_KANJI, "kanji"}, {OIS::KC_STOP, "stop"}, {OIS::KC_AX, "ax"}, {OIS::KC_UNLABELED, "unlabeled"},
    {OIS::KC_NEXTTRACK, "nexttrack"}, {OIS::KC_NUMPADENTER, "numpadenter"}, {OIS::KC_RCONTROL, "rcontrol"},
    {OIS::KC_MUTE, "mute"}, {OIS::KC_CALCULATOR, "calculator"}, {OIS::KC_PLAYPAUSE, "playpause"},
    {OIS::KC_MEDIASTOP, "mediastop"}, {OIS::KC_VOLUMEDOWN, "volumedown"}, {OIS::KC_VOLUMEUP, "volumeup"},
    {OIS::KC_WEBHOME, "webhome"}, {OIS::KC_NUMPADCOMMA, "numpadcomma"}, {OIS::KC_DIVIDE, "divide"},
    {OIS::KC_SYSRQ, "sysrq"}, {OIS::KC_RMENU, "rmenu"}, {OIS::KC_PAUSE, "pause"}, {OIS::KC_HOME, "home"},
    {OIS::KC_UP, "up"}, {OIS::KC_PGUP, "pgup"}, {OIS::KC_LEFT, "left"}, {OIS::KC_RIGHT, "right"},
    {OIS::KC_END, "end"}, {OIS::KC_DOWN, "down"}, {OIS::KC_PGDOWN, "pgdown"}, {OIS::KC_INSERT, "insert"},
    {OIS::KC_DELETE, "delete"}, {OIS::KC_LWIN, "lwin"}, {OIS::KC_RWIN, "rwin"}, {OIS::KC_APPS, "apps"},
    {OIS::KC_POWER, "power"}, {OIS::KC_SLEEP, "sleep"}, {OIS::KC_WAKE, "wake"}, {OIS::KC_WEBSEARCH, "websearch"},
    {OIS::KC_WEBFAVORITES, "webfavorites"}, {OIS::KC_WEBREFRESH, "webrefresh"}, {OIS::KC_WEBSTOP, "webstop"},
    {OIS::KC_WEBFORWARD, "webforward"}, {OIS::KC_WEBBACK, "webback"}, {OIS::KC_MYCOMPUTER, "mycomputer"},
    {OIS::KC_MAIL, "mail"}, {OIS::KC_MEDIASELECT, "mediaselect"}
};
// clang-format on

const char* const BUTTONS[BUTTON_WORDS] = {
    "none",      "a",          "b",         "x",
    "y",         "back",       "start",     "dpad_up",
    "dpad_down", "dpad_left",  "dpad_right", "left_shoulder",
    "right_shoulder", "left_stick", "right_stick"};
}

// Built once, on the first call, by the lambda; C++ initialises a function-local static only once
// even with several threads calling.
const char* const* keyWords()
{
    static const std::array<const char*, KEY_CODES> words = [] {
        std::array<const char*, KEY_CODES> all;
        // Filled first so codes no pair names read as "" rather than as indeterminate pointers;
        // Key::set skips empty words, so they never match a value.
        all.fill("");
        // Each code is used as an index, so every code in KEYS must be below KEY_CODES.
        for (const Named& key : KEYS)
            all[key.code] = key.name;
        return all;
    }();
    // The array is static, so the pointer stays valid for the rest of the program.
    return words.data();
}

const char* const* buttonWords()
{
    // Holds BUTTON_WORDS entries; callers keep their indexes below that count.
    return BUTTONS;
}

} // namespace ControlNames
