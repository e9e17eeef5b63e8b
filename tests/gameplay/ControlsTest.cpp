// Controls bound by the player on the panel's Controls page: the new key acts and the old one no
// longer does, a key another action has is refused, ESC gives up, Reset gives the design's back, and
// the texts that name a control follow it, the pad's button once the pad was used last.
#include "GameplayFixture.h"

#include "MenuLayout.h"
#include "SettingsPanel.h"
#include "VirtualPad.h"

#include <CEGUI/Window.h>

class ControlsTest : public GameplayTest
{
protected:
    SettingsPanel& panel() { return *game().mSettingsPanel; }

    // The panel opened on its Controls page.
    void openControls()
    {
        holdKey(OIS::KC_F2, 1);
        ASSERT_TRUE(panel().isOpen());
        click(panel().tab(CONTROLS_PAGE));
        ASSERT_EQ(CONTROLS_PAGE, panel().page());
    }

    // The row's button clicked: it waits for the next key or button let go. (What is down at the
    // first poll of the wait is taken as held from before it, so a frame passes first.)
    void choose(int row)
    {
        click(panel().control(row));
        harness().frame(FRAME);
        ASSERT_TRUE(panel().waitingForControl());
        EXPECT_EQ("Press a key or pad button", panel().control(row)->getText());
    }

    bool helpShown() { return game().mHelpWindow->isVisible(); }
    std::string hint() { return game().mHelpHintWindow->getText().c_str(); }
};

TEST_F(ControlsTest, AKeyBoundOnThePanelActsInPlaceOfTheOldOne)
{
    harness();
    openControls();
    choose(HELP_CONTROL_ROW);
    holdKey(OIS::KC_H, 1);
    EXPECT_FALSE(panel().waitingForControl());
    EXPECT_EQ("H / Back", panel().control(HELP_CONTROL_ROW)->getText());
    EXPECT_EQ(OIS::KC_H, game().mControls.key(ControlBindings::HELP));

    // Refused: H is Instructions' now; the sound keeps M.
    choose(SOUND_CONTROL_ROW);
    holdKey(OIS::KC_H, 1);
    EXPECT_FALSE(panel().waitingForControl());
    EXPECT_EQ("M / X", panel().control(SOUND_CONTROL_ROW)->getText());
    EXPECT_TRUE(log().has("Control refused: H is taken by Instructions"));
    // Said in the title, as wide as the panel: a row's caption cuts the longest refusals short.
    CEGUI::Window* title = panel().window()->getChild("Title");
    EXPECT_EQ("H is taken by Instructions", title->getText());
    // ESC gives up the wait, and neither closes the panel nor binds.
    choose(SOUND_CONTROL_ROW);
    EXPECT_EQ("Settings", title->getText());
    holdKey(OIS::KC_ESCAPE, 1);
    EXPECT_FALSE(panel().waitingForControl());
    EXPECT_TRUE(panel().isOpen());
    EXPECT_EQ(OIS::KC_M, game().mControls.key(ControlBindings::SOUND));

    holdKey(OIS::KC_ESCAPE, 1);
    ASSERT_FALSE(panel().isOpen());
    game().finishSettingsSaves();
    EXPECT_NE(std::string::npos, readFile(SettingsFile::NAME).find("\nkey_help = h\n"));
    EXPECT_TRUE(log().has("Control bound: Instructions to H / Back"));

    newGame();
    EXPECT_EQ("Press H for instructions.", hint());
    holdKey(OIS::KC_F1, 1);
    EXPECT_FALSE(helpShown()) << "F1 is no longer the help's";
    holdKey(OIS::KC_H, 1);
    EXPECT_TRUE(helpShown());
    holdKey(OIS::KC_H, 1);
    EXPECT_FALSE(helpShown());

    // Reset controls: F1 again.
    holdKey(OIS::KC_ESCAPE, 1);
    openControls();
    click(panel().control(RESET_CONTROLS_ROW));
    holdKey(OIS::KC_ESCAPE, 1);
    holdKey(OIS::KC_ESCAPE, 1);
    ASSERT_FALSE(game().mPaused);
    EXPECT_EQ("Press F1 for instructions.", hint());
    holdKey(OIS::KC_H, 1);
    EXPECT_FALSE(helpShown());
    holdKey(OIS::KC_F1, 1);
    EXPECT_TRUE(helpShown());
    game().finishSettingsSaves();
    EXPECT_EQ(Settings::defaults(), SettingsFile::read(SettingsFile::NAME, "").settings);
}

// A key held as the row is chosen (Enter pressing its button) is no answer; the next one let go is.
TEST_F(ControlsTest, TheKeyThatChoseTheRowIsNoAnswer)
{
    harness();
    openControls();
    click(panel().control(PAUSE_CONTROL_ROW));
    harness().keyboard.press(OIS::KC_RETURN);
    harness().frames(2, FRAME);
    ASSERT_TRUE(panel().waitingForControl());
    harness().keyboard.release(OIS::KC_RETURN);
    harness().frame(FRAME);
    EXPECT_TRUE(panel().waitingForControl()) << "Enter held from before the wait";
    // ESC binds Pause, whose key it is.
    holdKey(OIS::KC_P, 1);
    EXPECT_EQ(OIS::KC_P, game().mControls.key(ControlBindings::PAUSE));
    choose(PAUSE_CONTROL_ROW);
    holdKey(OIS::KC_ESCAPE, 1);
    EXPECT_EQ(OIS::KC_ESCAPE, game().mControls.key(ControlBindings::PAUSE)) << "ESC binds the pause";
    EXPECT_TRUE(panel().isOpen());
}

// With the pad used last, the hint names the pad's button; a button bound there acts, the old one
// not; the keyboard used again names the key.
TEST_F(ControlsTest, APadButtonBoundActsAndIsNamedWhileThePadIsUsed)
{
    harness();
    VirtualPad pad;
    harness().frame(FRAME);
    const auto tap = [&](SDL_GameControllerButton button) {
        pad.press(button);
        VirtualPad::update();
        pad.release(button);
        VirtualPad::update();
        harness().frames(2, FRAME);
    };
    openControls();
    choose(HELP_CONTROL_ROW);
    tap(SDL_CONTROLLER_BUTTON_LEFTSHOULDER);
    EXPECT_EQ("F1 / left bumper", panel().control(HELP_CONTROL_ROW)->getText());
    choose(MARKER_CONTROL_ROW);
    tap(SDL_CONTROLLER_BUTTON_LEFTSHOULDER);
    EXPECT_TRUE(log().has("Control refused: left bumper is taken by Instructions"));
    holdKey(OIS::KC_ESCAPE, 1);

    newGame();
    tap(SDL_CONTROLLER_BUTTON_DPAD_UP);
    EXPECT_EQ("Press left bumper for instructions.", hint());
    tap(SDL_CONTROLLER_BUTTON_BACK);
    EXPECT_FALSE(helpShown());
    tap(SDL_CONTROLLER_BUTTON_LEFTSHOULDER);
    EXPECT_TRUE(helpShown());
    holdKey(OIS::KC_F1, 1);
    EXPECT_FALSE(helpShown());
    EXPECT_EQ("Press F1 for instructions.", hint());
}
