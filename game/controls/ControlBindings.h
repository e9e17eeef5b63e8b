// Which key and which pad button start each of the game's actions, as the player bound them. A key
// or button starts one action at most; those that work the menus may only charge, since a shot is
// never charged in a menu.
#pragma once

#include "Settings.h"

#include <OISKeyboard.h>

#include <string>

class ControlBindings
{
public:
    // In the order the panel lists them.
    enum Action
    {
        CHARGE,
        PAUSE,
        HELP,
        MARKER,
        SOUND,
        SETTINGS,
        FULL_SCREEN,
        ACTIONS
    };
    // A Gamepads::Button, or this for none.
    static const int NO_BUTTON = -1;

    // How a binding went.
    enum Outcome
    {
        BOUND,
        // Another action has it (`holder`).
        TAKEN,
        // It works the menus, so it may only charge.
        KEPT_FOR_MENUS,
        // The keyboard gave no code for it: it cannot be told from other such keys.
        UNKNOWN_KEY
    };
    struct Result
    {
        Outcome outcome;
        Action holder;
    };

    explicit ControlBindings(const Settings& settings);

    OIS::KeyCode key(Action action) const;
    int button(Action action) const;

    // Binds `action` to the key or button, unless the Result says why not; binding an action to
    // what it has already changes nothing.
    Result bindKey(Action action, OIS::KeyCode key);
    Result bindButton(Action action, int button);
    // The design's keys and buttons.
    void reset();
    // Writes the bindings into `settings`, leaving the rest as it is.
    void store(Settings& settings) const;

    // The action's key and button as the log has them: "SPACE / A", "F2" without a button, the
    // key named by `keyLabel` (see keyName). The names and lines here are the English ones, for the
    // log; ControlTexts has them as the player reads them.
    std::string shown(Action action, const std::string& keyLabel) const;
    // A key's name for the player: `label`, the keyboard layout's, or without one the name
    // settings.cfg keeps it by, in capitals.
    static std::string keyName(OIS::KeyCode key, const std::string& label);
    // "Charge and fire", "Pause", ...
    static const char* actionName(Action action);
    // A Gamepads::Button as printed on common pads ("A", "Back", "D-pad up"); "" for none.
    static std::string buttonName(int button);
    // The log's line for a refusal, the key or button named as `what`.
    static std::string refusal(const Result& result, const std::string& what);

private:
    OIS::KeyCode mKeys[ACTIONS];
    int mButtons[ACTIONS];
};
