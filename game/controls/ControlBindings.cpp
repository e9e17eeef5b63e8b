/*
 * Holds one key and one pad button per action, read from Settings through the MEMBERS table of
 * member pointers and written back by store, so loading and saving walk the same table in Action
 * order. bindKey and bindButton test a candidate against the menu controls and every other
 * action's binding before changing anything, and return a Result naming the refusal and, when
 * taken, the holder. Buttons are kept here as Gamepads::Button indexes but in Settings as places
 * among ControlNames' words, one higher. shown, keyName, buttonName and refusal give the English
 * names for the log.
 */
#include "ControlBindings.h"

#include "ControlNames.h"
#include "Gamepads.h"
#include "Translation.h"

namespace {
// Where one action's key and button live in Settings, and its name, left in English here;
// ControlTexts translates it.
struct Member
{
    int Settings::*key;
    int Settings::*button;
    const char* name;
};

// In the order of Action.
const Member MEMBERS[ControlBindings::ACTIONS] = {
    {&Settings::chargeKey, &Settings::chargeButton, N_("Charge and fire")},
    {&Settings::pauseKey, &Settings::pauseButton, N_("Pause")},
    {&Settings::helpKey, &Settings::helpButton, N_("Instructions")},
    {&Settings::markerKey, &Settings::markerButton, N_("Landing marker")},
    {&Settings::soundKey, &Settings::soundButton, N_("Sound on or off")},
    {&Settings::settingsKey, &Settings::settingsButton, N_("Settings")},
    {&Settings::fullScreenKey, &Settings::fullScreenButton, N_("Full screen")},
};

// In the order of Gamepads::Button. Shown translated (ControlTexts), in the log as they are.
const char* const BUTTON_NAMES[] = {
    NC_("gamepad button", "A"),
    NC_("gamepad button", "B"),
    NC_("gamepad button", "X"),
    NC_("gamepad button", "Y"),
    NC_("gamepad button", "Back"),
    NC_("gamepad button", "Start"),
    NC_("gamepad button", "D-pad up"),
    NC_("gamepad button", "D-pad down"),
    NC_("gamepad button", "D-pad left"),
    NC_("gamepad button", "D-pad right"),
    NC_("gamepad button", "left bumper"),
    NC_("gamepad button", "right bumper"),
    NC_("gamepad button", "left stick"),
    NC_("gamepad button", "right stick"),
    NC_("gamepad button", "right trigger"),
};

// BUTTON_NAMES is indexed directly by a button, so its length must equal the button count or
// buttonName would read past its end.
static_assert(sizeof BUTTON_NAMES / sizeof *BUTTON_NAMES == Gamepads::BUTTON_COUNT, "a name for every button");
// Every button but the right trigger, which always charges, has a word; and "none".
static_assert(ControlNames::BUTTON_WORDS == Gamepads::RIGHT_TRIGGER + 1, "a word for every bindable button");

// Keys that work the menus; bindKey gives them to CHARGE only.
bool worksMenus(OIS::KeyCode key)
{
    return key == OIS::KC_UP || key == OIS::KC_DOWN || key == OIS::KC_LEFT || key == OIS::KC_RIGHT ||
           key == OIS::KC_RETURN || key == OIS::KC_NUMPADENTER;
}

// Pad buttons that work the menus; as with keys, only CHARGE may have them.
bool worksMenus(int button)
{
    return button == Gamepads::A || button == Gamepads::B || button == Gamepads::DPAD_UP ||
           button == Gamepads::DPAD_DOWN || button == Gamepads::DPAD_LEFT || button == Gamepads::DPAD_RIGHT;
}

// The settings keep a button as its place among ControlNames' words, "none" first.
int buttonOf(int word)
{
    // Word 0, "none", gives -1, which is NO_BUTTON; word 1 gives button 0.
    return word - 1;
}
int wordOf(int button)
{
    // The inverse: NO_BUTTON (-1) goes back to word 0.
    return button + 1;
}
}

// Reads each action's key as stored and converts its button from its word place.
ControlBindings::ControlBindings(const Settings& settings)
{
    for (int action = 0; action < ACTIONS; ++action) {
        mKeys[action] = static_cast<OIS::KeyCode>(settings.*MEMBERS[action].key);
        mButtons[action] = buttonOf(settings.*MEMBERS[action].button);
    }
}

OIS::KeyCode ControlBindings::key(Action action) const
{
    return mKeys[action];
}

int ControlBindings::button(Action action) const
{
    return mButtons[action];
}

ControlBindings::Result ControlBindings::bindKey(Action action, OIS::KeyCode key)
{
    // Refused before the other checks, so such a key is never stored.
    if (key == OIS::KC_UNASSIGNED)
        return {UNKNOWN_KEY, action};
    // Tested before the loop, so Up asked for PAUSE is KEPT_FOR_MENUS even while CHARGE holds Up.
    if (action != CHARGE && worksMenus(key))
        return {KEPT_FOR_MENUS, action};
    // The action's own key is skipped, so asking for what it has returns BOUND; the first other
    // holder in Action order is reported.
    for (int other = 0; other < ACTIONS; ++other) {
        if (other != action && mKeys[other] == key)
            return {TAKEN, static_cast<Action>(other)};
    }
    mKeys[action] = key;
    return {BOUND, action};
}

ControlBindings::Result ControlBindings::bindButton(Action action, int button)
{
    // Anything out of range, NO_BUTTON included, is refused, so this never clears a button; the
    // right trigger is answered without touching mButtons.
    if (button < 0 || button >= Gamepads::BUTTON_COUNT)
        return {UNKNOWN_KEY, action};
    // The right trigger charges whatever the charge's button is.
    if (button == Gamepads::RIGHT_TRIGGER)
        return action == CHARGE ? Result{BOUND, action} : Result{TAKEN, CHARGE};
    // From here the checks run as in bindKey.
    if (action != CHARGE && worksMenus(button))
        return {KEPT_FOR_MENUS, action};
    for (int other = 0; other < ACTIONS; ++other) {
        if (other != action && mButtons[other] == button)
            return {TAKEN, static_cast<Action>(other)};
    }
    mButtons[action] = button;
    return {BOUND, action};
}

// Goes through the constructor, so the design's bindings come from the same defaults the settings
// file uses.
void ControlBindings::reset()
{
    *this = ControlBindings(Settings::defaults());
}

// Writes only the members MEMBERS names; NO_BUTTON becomes word 0.
void ControlBindings::store(Settings& settings) const
{
    for (int action = 0; action < ACTIONS; ++action) {
        settings.*MEMBERS[action].key = mKeys[action];
        settings.*MEMBERS[action].button = wordOf(mButtons[action]);
    }
}

// SPACE with button A gives "SPACE / A"; with NO_BUTTON the button's name is empty and only the
// key's is left.
std::string ControlBindings::shown(Action action, const std::string& keyLabel) const
{
    const std::string button = buttonName(mButtons[action]);
    return keyName(mKeys[action], keyLabel) + (button.empty() ? "" : " / " + button);
}

std::string ControlBindings::keyName(OIS::KeyCode key, const std::string& label)
{
    if (!label.empty())
        return label;
    // Codes outside 0 to KEY_CODES - 1, and codes without a word, give an empty name.
    std::string word = key >= 0 && key < ControlNames::KEY_CODES ? ControlNames::keyWords()[key] : "";
    // Upper-cases ASCII letters only, whatever the locale: "numpad7" becomes "NUMPAD7".
    for (char& c : word)
        c = c >= 'a' && c <= 'z' ? char(c - 'a' + 'A') : c;
    return word;
}

const char* ControlBindings::actionName(Action action)
{
    return MEMBERS[action].name;
}

std::string ControlBindings::buttonName(int button)
{
    // Out of range, NO_BUTTON included, gives "".
    return button >= 0 && button < Gamepads::BUTTON_COUNT ? BUTTON_NAMES[button] : "";
}

std::string ControlBindings::refusal(const Result& result, const std::string& what)
{
    switch (result.outcome) {
    case TAKEN:
        return what + " is taken by " + actionName(result.holder);
    case KEPT_FOR_MENUS:
        return what + " works the menus";
    case UNKNOWN_KEY:
        return "That key cannot be told apart";
    case BOUND:
        break;
    }
    // BOUND is no refusal and gives an empty string.
    return {};
}
