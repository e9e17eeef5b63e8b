// The texts that name the player's controls, for the keyboard or a pad, whichever was used last, in
// the player's language. (ControlBindings' own names stay English: the log's lines use them.)
#pragma once

#include "ControlBindings.h"

#include <string>

namespace ControlTexts {

// "Press F1 for instructions."
std::string hint(const std::string& helpControl);
// The instructions, naming the control that charges and fires, and how.
std::string help(const std::string& chargeControl, bool pad, bool tapToCharge);

// "Charge and fire", "Pause", ...
std::string action(ControlBindings::Action action);
// A pad's button as printed on common pads ("A", "Back", "D-pad up"); "" for none.
std::string button(int button);
// The action's key, named `key` as the player reads it, and its button: "SPACE / A", "F2" without a button.
std::string shown(const ControlBindings& bindings, ControlBindings::Action action, const std::string& key);
// The line for a refusal, the key or button named as `what`.
std::string refusal(const ControlBindings::Result& result, const std::string& what);

} // namespace ControlTexts
