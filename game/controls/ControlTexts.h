// The texts that name the player's controls, for the keyboard or a pad, whichever was used last.
#pragma once

#include <string>

namespace ControlTexts {

// "Press F1 for instructions."
std::string hint(const std::string& helpControl);
// The instructions, naming the control that charges and fires, and how.
std::string help(const std::string& chargeControl, bool pad, bool tapToCharge);

} // namespace ControlTexts
