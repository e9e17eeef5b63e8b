// The player's bindings on their own: what may be bound to what, the lines that refuse, and the
// texts that name the bound controls.
#include "ControlBindings.h"
#include "ControlTexts.h"
#include "Gamepads.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using Action = ControlBindings::Action;

// Each of the seven actions is checked against its design key and its shown text. The shown text
// is the key's name, then " / " and the pad button's name when the action has one. SETTINGS and
// FULL_SCREEN show only their key.
TEST(ControlBindingsTest, TheDesignsControlsAtFirst)
{
    // Built from Settings::defaults(), so every binding read here is the design's.
    const ControlBindings controls(Settings::defaults());
    const struct
    {
        Action action;
        OIS::KeyCode key;
        const char* shown;
    } design[] = {
        {ControlBindings::CHARGE, OIS::KC_SPACE, "SPACE / A"},
        {ControlBindings::PAUSE, OIS::KC_ESCAPE, "ESCAPE / Start"},
        {ControlBindings::HELP, OIS::KC_F1, "F1 / Back"},
        {ControlBindings::MARKER, OIS::KC_G, "G / Y"},
        {ControlBindings::SOUND, OIS::KC_M, "M / X"},
        {ControlBindings::SETTINGS, OIS::KC_F2, "F2"},
        {ControlBindings::FULL_SCREEN, OIS::KC_F11, "F11"},
    };
    for (const auto& d : design) {
        // The action's name is streamed into the failure, so a wrong row names its action and not
        // only two numbers.
        EXPECT_EQ(d.key, controls.key(d.action)) << ControlBindings::actionName(d.action);
        // Without the layout's label, the name settings.cfg keeps it by.
        EXPECT_EQ(d.shown, controls.shown(d.action, "")) << ControlBindings::actionName(d.action);
    }
    // A non-empty layout label takes the place of the key's stored name while the pad part stays:
    // PAUSE with "ESC" gives "ESC / Start" instead of "ESCAPE / Start".
    EXPECT_EQ("ESC / Start", controls.shown(ControlBindings::PAUSE, "ESC"));
}

// Each case starts from the design's bindings.
TEST(ControlBindingsTest, BindsWhatNoOtherActionHasAndSaysWhyNot)
{
    // These choose whether a case calls bindKey or bindButton; code then holds either an
    // OIS::KeyCode or a Gamepads button number.
    const int KEY = 0, BUTTON = 1;
    const struct
    {
        const char* name;
        Action action;
        int kind;
        int code;
        // The outcome bindKey or bindButton must report for this case.
        ControlBindings::Outcome outcome;
        const char* refusal; // the refused key or button named "it"
    } cases[] = {
        {"a free key", ControlBindings::HELP, KEY, OIS::KC_H, ControlBindings::BOUND, ""},
        {"the action's own key again", ControlBindings::HELP, KEY, OIS::KC_F1, ControlBindings::BOUND, ""},
        {"another action's key", ControlBindings::SOUND, KEY, OIS::KC_F1, ControlBindings::TAKEN,
         "it is taken by Instructions"},
        {"the charge's key", ControlBindings::PAUSE, KEY, OIS::KC_SPACE, ControlBindings::TAKEN,
         "it is taken by Charge and fire"},
        {"Enter, for pause", ControlBindings::PAUSE, KEY, OIS::KC_RETURN, ControlBindings::KEPT_FOR_MENUS,
         "it works the menus"},
        {"an arrow, for full screen", ControlBindings::FULL_SCREEN, KEY, OIS::KC_LEFT,
         ControlBindings::KEPT_FOR_MENUS, "it works the menus"},
        // No shot is charged in a menu, so the menus' keys may charge.
        {"Enter, for the charge", ControlBindings::CHARGE, KEY, OIS::KC_RETURN, ControlBindings::BOUND, ""},
        {"a key without a code", ControlBindings::MARKER, KEY, OIS::KC_UNASSIGNED, ControlBindings::UNKNOWN_KEY,
         "That key cannot be told apart"},
        {"a free button", ControlBindings::SETTINGS, BUTTON, Gamepads::LEFT_SHOULDER, ControlBindings::BOUND, ""},
        {"another action's button", ControlBindings::SETTINGS, BUTTON, Gamepads::X, ControlBindings::TAKEN,
         "it is taken by Sound on or off"},
        {"B, which goes back in menus", ControlBindings::HELP, BUTTON, Gamepads::B,
         ControlBindings::KEPT_FOR_MENUS, "it works the menus"},
        {"the D-pad", ControlBindings::MARKER, BUTTON, Gamepads::DPAD_UP, ControlBindings::KEPT_FOR_MENUS,
         "it works the menus"},
        {"the right trigger, for the charge", ControlBindings::CHARGE, BUTTON, Gamepads::RIGHT_TRIGGER,
         ControlBindings::BOUND, ""},
        {"the right trigger, which always charges", ControlBindings::PAUSE, BUTTON, Gamepads::RIGHT_TRIGGER,
         ControlBindings::TAKEN, "it is taken by Charge and fire"},
        {"no button", ControlBindings::PAUSE, BUTTON, Gamepads::BUTTON_COUNT, ControlBindings::UNKNOWN_KEY,
         "That key cannot be told apart"},
    };
    // Every case gets a fresh ControlBindings from the defaults, so no case sees a binding an
    // earlier one made.
    for (const auto& c : cases) {
        // Failures inside the loop carry the case's name.
        SCOPED_TRACE(c.name);
        ControlBindings controls(Settings::defaults());
        // The code is cast to OIS::KeyCode only on the key path; buttons pass it as a plain int.
        const ControlBindings::Result result = c.kind == KEY
                                                   ? controls.bindKey(c.action, static_cast<OIS::KeyCode>(c.code))
                                                   : controls.bindButton(c.action, c.code);
        EXPECT_EQ(c.outcome, result.outcome);
        // The refusal text with "it" as its subject; a BOUND result is expected to give an empty
        // text.
        EXPECT_EQ(c.refusal, ControlBindings::refusal(result, "it"));

        // Binding the right trigger to the charge reports BOUND, but it takes the else branch
        // because the trigger charges anyway and nothing is stored for it.
        if (c.outcome == ControlBindings::BOUND && c.code != Gamepads::RIGHT_TRIGGER) {
            // int() puts the stored key in the same type as code, so one comparison serves keys
            // and buttons.
            EXPECT_EQ(c.code, c.kind == KEY ? int(controls.key(c.action)) : controls.button(c.action));
        } else {
            // Refused, or the trigger that charges anyway: nothing stored changes.
            Settings stored = Settings::defaults();
            // The bindings are stored into a fresh defaults copy, and that copy must equal the
            // defaults: a refusal leaves no field changed.
            controls.store(stored);
            EXPECT_EQ(Settings::defaults(), stored);
        }
    }
}

TEST(ControlBindingsTest, AFreedKeyMayBeBoundAgainAndResetGivesTheDesignBack)
{
    // The three binds build on one another on the same object, so the reset at the end has
    // something to undo.
    ControlBindings controls(Settings::defaults());
    // ASSERT, not EXPECT: the next bind only succeeds if HELP has already moved off F1.
    ASSERT_EQ(ControlBindings::BOUND, controls.bindKey(ControlBindings::HELP, OIS::KC_H).outcome);
    EXPECT_EQ(ControlBindings::BOUND, controls.bindKey(ControlBindings::SOUND, OIS::KC_F1).outcome)
        << "F1 is free once Instructions has H";
    // A free button for PAUSE; it comes back below as "right stick" in the shown text.
    ASSERT_EQ(ControlBindings::BOUND, controls.bindButton(ControlBindings::PAUSE, Gamepads::RIGHT_STICK).outcome);

    // Kept in the settings, and read back from them.
    Settings settings = Settings::defaults();
    // The bindings go into a copy of the defaults, and a second ControlBindings is built from that
    // copy.
    controls.store(settings);
    const ControlBindings read(settings);
    EXPECT_EQ(OIS::KC_H, read.key(ControlBindings::HELP));
    EXPECT_EQ(OIS::KC_F1, read.key(ControlBindings::SOUND));
    // "Q" stands as the layout's label for the pause key; the pad part comes from the stored
    // button.
    EXPECT_EQ("Q / right stick", read.shown(ControlBindings::PAUSE, "Q"));
    // Storing the bindings writes only binding fields; an unrelated field such as volume keeps its
    // default.
    EXPECT_EQ(Settings::defaults().volume, settings.volume) << "nothing else touched";

    // reset undoes all three binds: storing afterwards yields exactly the defaults again.
    controls.reset();
    controls.store(settings);
    EXPECT_EQ(Settings::defaults(), settings);
}

TEST(ControlBindingsTest, TextsNameTheBoundControl)
{
    // hint puts the control's name, keyboard or pad, into one sentence.
    EXPECT_EQ("Press F1 for instructions.", ControlTexts::hint("F1"));
    EXPECT_EQ("Press Back for instructions.", ControlTexts::hint("Back"));
    // The design's words, exactly, for SPACE held.
    EXPECT_EQ("The goal is to push all the barrels out of the center platform. Use the keyboard SPACE key to "
              "charge (key down) and release (key up) your shot. Several special barrels will appear during the "
              "game. The Green barrel grants you extra time upon being hit while the shiny metal barrel will "
              "slow your charge and weighs 3 times the normal weight.",
              ControlTexts::help("SPACE", false, false));
    // pad chooses between the keyboard's key and the pad's button; taps chooses between
    // hold-and-release wording and tap-twice wording.
    const struct
    {
        const char* control;
        bool pad, taps;
        const char* says;
    } cases[] = {
        {"Q", false, false, "Use the keyboard Q key to charge (key down) and release (key up) your shot."},
        {"A", true, false, "Use the pad's A button to charge (button down) and release (button up) your shot."},
        {"Q", false, true, "Tap the keyboard Q key to start charging your shot, and tap it again to fire."},
        {"A", true, true, "Tap the pad's A button to start charging your shot, and tap it again to fire."},
    };
    // Each combination must contain its sentence somewhere in the whole help text; the surrounding
    // text is not checked here.
    for (const auto& c : cases)
        EXPECT_NE(std::string::npos, ControlTexts::help(c.control, c.pad, c.taps).find(c.says)) << c.says;
}

} // namespace
