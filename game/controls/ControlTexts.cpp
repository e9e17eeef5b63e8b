#include "ControlTexts.h"

namespace ControlTexts {

namespace {
const char* const HELP_RULES =
    " Several special barrels will appear during the game. The Green barrel grants you extra time upon being hit "
    "while the shiny metal barrel will slow your charge and weighs 3 times the normal weight.";
}

std::string hint(const std::string& helpControl)
{
    return "Press " + helpControl + " for instructions.";
}

std::string help(const std::string& chargeControl, bool pad, bool tapToCharge)
{
    const std::string control = pad ? "the pad's " + chargeControl + " button" : "the keyboard " + chargeControl + " key";
    const std::string shot = tapToCharge ? "Tap " + control + " to start charging your shot, and tap it again to fire."
                             : pad       ? "Use " + control + " to charge (button down) and release (button up) your shot."
                                         : "Use " + control + " to charge (key down) and release (key up) your shot.";
    return "The goal is to push all the barrels out of the center platform. " + shot + HELP_RULES;
}

} // namespace ControlTexts
