// The names the game's controls are kept by in settings.cfg: a key's is OIS's own name of its code
// ("space", "f1", "a"), which names the same key under every keyboard layout and in every language,
// unlike the label the layout prints on it.
#pragma once

#include <OISKeyboard.h>

namespace ControlNames {

// Every key code's name, indexed by the code; "" where the code has none.
const int KEY_CODES = 256;
const char* const* keyWords();

// The pad buttons a control may have, by their place here: "none", then each bindable button in
// the order of Gamepads::Button.
const int BUTTON_WORDS = 15;
const char* const* buttonWords();

} // namespace ControlNames
