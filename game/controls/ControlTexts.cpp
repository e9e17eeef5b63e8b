/*
 * Builds the texts that name controls for the player, in the current language. English strings,
 * from ControlBindings or literals here, pass through the translation macros, while the key's name
 * arrives already worded by the caller. refusal follows ControlBindings::refusal case for case,
 * but translated.
 */
#include "ControlTexts.h"

#include "Translation.h"

namespace ControlTexts {

std::string hint(const std::string& helpControl)
{
    return Translation::formatted(_("Press %s for instructions."), helpControl.c_str());
}

std::string help(const std::string& chargeControl, bool pad, bool tapToCharge)
{
    // Whole sentences, so that each language words them its own way.
    const char* shot = tapToCharge && pad ? _("Tap the pad's %s button to start charging your shot, and tap it again to fire.")
                       : tapToCharge      ? _("Tap the keyboard %s key to start charging your shot, and tap it again to fire.")
                       : pad ? _("Use the pad's %s button to charge (button down) and release (button up) your shot.")
                             : _("Use the keyboard %s key to charge (key down) and release (key up) your shot.");
    // Three sentences joined by spaces; only the middle one names the control.
    return std::string(_("The goal is to push all the barrels out of the center platform.")) + " " +
           Translation::formatted(shot, chargeControl.c_str()) + " " +
           _("Several special barrels will appear during the game. The Green barrel grants you extra time upon "
             "being hit while the shiny metal barrel will slow your charge and weighs 3 times the normal weight.");
}

std::string action(ControlBindings::Action action)
{
    return _(ControlBindings::actionName(action));
}

std::string button(int button)
{
    // Looked up under the same "gamepad button" context that BUTTON_NAMES is marked with.
    return C_("gamepad button", ControlBindings::buttonName(button).c_str());
}

std::string shown(const ControlBindings& bindings, ControlBindings::Action action, const std::string& key)
{
    const std::string pad = button(bindings.button(action));
    // Without a button only the key's text is returned; the " / " pattern is itself translated, so
    // a language may change the separator or the order.
    return pad.empty() ? key : Translation::formatted(_("%s / %s"), key.c_str(), pad.c_str());
}

std::string refusal(const ControlBindings::Result& result, const std::string& what)
{
    switch (result.outcome) {
    case ControlBindings::TAKEN:
        // TRANSLATORS: a key or pad button, and the action that has it ("Pause").
        return Translation::formatted(_("%s is taken by %s"), what.c_str(), action(result.holder).c_str());
    case ControlBindings::KEPT_FOR_MENUS:
        return Translation::formatted(_("%s works the menus"), what.c_str());
    case ControlBindings::UNKNOWN_KEY:
        return _("That key cannot be told apart");
    case ControlBindings::BOUND:
        break;
    }
    // BOUND gives an empty line.
    return {};
}

} // namespace ControlTexts
