// The settings as the player meets them: read at start, changed in the panel, applied at once, kept.
#include "GameplayFixture.h"

#include "GameSound.h"
#include "MenuLayout.h"
#include "SettingsPanel.h"

#include <OgreRenderSystem.h>
#include <OgreRenderWindow.h>
#include <OgreRoot.h>

#include <CEGUI/Window.h>
#include <CEGUI/widgets/ToggleButton.h>

#include <filesystem>

#include <sys/stat.h>

class SettingsTest : public GameplayTest
{};

// What the file says is what the game plays with; a bad line costs only its own setting, with one
// log line naming the file and the line.
TEST_F(SettingsTest, TheFileIsReadAtStart)
{
    writeFile(SettingsFile::NAME, "# mine\ninvert_look = on\nvolume = 250\nlanding_marker = yes\nfavourite = 7\n");
    const LogRecorder startUp;
    harness();
    EXPECT_TRUE(game().mSettings.invertLook);
    EXPECT_EQ(100, game().mSettings.volume);
    EXPECT_FLOAT_EQ(1.0f, game().mSound->device().volume());
    int problems = 0;
    for (const std::string& line : startUp.lines)
        problems += line.rfind("Settings: settings.cfg:3: volume = 250", 0) == 0;
    EXPECT_EQ(1, problems);
    newGame();
    EXPECT_TRUE(game().mLandingMarkerOn) << "the marker is on at the start of a game";

    // Looking down with the mouse looks up.
    harness().mouse.move(0, 10);
    harness().frame(FRAME);
    EXPECT_GT(game().mPitchStep.valueDegrees(), 0);
    // Nothing changed, nothing written.
    EXPECT_EQ("# mine\ninvert_look = on\nvolume = 250\nlanding_marker = yes\nfavourite = 7\n",
              readFile(SettingsFile::NAME));
}

// The settings key pauses and opens the panel; the keys move its focus and change a slider; the
// look turns by the new amount at once, and leaving the panel writes the file, keeping the player's
// own lines.
TEST_F(SettingsTest, KeysChangeASettingThatActsAtOnceAndIsKept)
{
    writeFile(SettingsFile::NAME, "favourite = 7\n");
    newGame();
    holdKey(OIS::KC_F2, 1);
    EXPECT_TRUE(game().mPaused);
    ASSERT_TRUE(game().mSettingsPanel->isOpen());
    EXPECT_FALSE(game().mMenuWindow->isVisible());
    holdKey(OIS::KC_DOWN, 1); // shows the focus, on the mouse's row
    holdKey(OIS::KC_RIGHT, 1);
    holdKey(OIS::KC_RIGHT, 1);
    EXPECT_DOUBLE_EQ(0.15, game().mSettings.mouseSensitivity);
    EXPECT_EQ("favourite = 7\n", readFile(SettingsFile::NAME)) << "written when the player leaves the panel";

    holdKey(OIS::KC_ESCAPE, 1);
    EXPECT_FALSE(game().mSettingsPanel->isOpen());
    EXPECT_TRUE(game().mMenuWindow->isVisible());
    EXPECT_TRUE(game().mPaused);
    game().finishSettingsSaves();
    const SettingsFile::Reading saved = SettingsFile::read(SettingsFile::NAME, "");
    EXPECT_DOUBLE_EQ(0.15, saved.settings.mouseSensitivity);
    EXPECT_TRUE(saved.problems.empty());
    ASSERT_FALSE(saved.lines.empty());
    EXPECT_EQ("favourite = 7", saved.lines.front());

    holdKey(OIS::KC_ESCAPE, 1);
    ASSERT_FALSE(game().mPaused);
    harness().mouse.move(10, 0);
    harness().frame(FRAME);
    EXPECT_NEAR(-1.5, game().mYawStep.valueDegrees(), 1e-4);
}

// The mouse uses the panel's own widgets: the Settings button below the menu, a box ticked, Back.
TEST_F(SettingsTest, TheMouseOpensThePanelAndTicksABox)
{
    harness();
    EXPECT_TRUE(game().mSettingsButton->isVisible());
    click(game().mSettingsButton);
    ASSERT_TRUE(game().mSettingsPanel->isOpen());
    EXPECT_FALSE(game().mSettingsButton->isVisible());

    auto* box = static_cast<CEGUI::ToggleButton*>(game().mSettingsPanel->control(STATISTICS_ROW));
    ASSERT_TRUE(box->isSelected());
    click(box);
    EXPECT_FALSE(box->isSelected());
    EXPECT_FALSE(game().mSettings.statistics);
    // Clicked again at once, as quick hands do: each click counts.
    click(box);
    EXPECT_TRUE(box->isSelected());
    click(box);
    EXPECT_FALSE(box->isSelected());

    click(game().mSettingsPanel->control(BACK_ROW));
    EXPECT_FALSE(game().mSettingsPanel->isOpen());
    EXPECT_TRUE(game().mSettingsButton->isVisible());
    game().finishSettingsSaves();
    EXPECT_FALSE(SettingsFile::read(SettingsFile::NAME, "").settings.statistics);
}

// The display's section: vertical sync changes the window at once, anti-aliasing says it waits for
// the next start, the full-screen box (F11's setting) is the engine's option too, and not asking at
// start is kept in the file.
TEST_F(SettingsTest, TheDisplaySectionActsAtOnceOrSaysItWaits)
{
    harness();
    Ogre::RenderSystem& renderer = *Ogre::Root::getSingleton().getRenderSystem();
    const auto option = [&renderer](const char* name) { return renderer.getConfigOptions().at(name).currentValue; };
    renderer.setConfigOption(DisplayOption::ANTI_ALIASING, "0");
    game().mRenderWindow->setVSyncEnabled(true);
    holdKey(OIS::KC_F2, 1);
    ASSERT_TRUE(game().mSettingsPanel->isOpen());
    click(game().mSettingsPanel->tab(DISPLAY_PAGE));
    ASSERT_EQ(DISPLAY_PAGE, game().mSettingsPanel->page());

    CEGUI::Window* antiAliasing = game().mSettingsPanel->control(ANTI_ALIASING_ROW);
    const CEGUI::String before = antiAliasing->getParent()->getChild("AntiAliasingCaption")->getText();
    EXPECT_EQ("Anti-aliasing: off", before);
    // The first press shows the mark on the page's first row; each one after moves it a row down.
    for (int row = VIDEO_MODE_ROW; row <= ANTI_ALIASING_ROW; ++row)
        holdKey(OIS::KC_DOWN, 1);
    ASSERT_EQ(antiAliasing, game().mSettingsPanel->focus().current()) << "the page's rows in order";
    holdKey(OIS::KC_RIGHT, 1);
    EXPECT_NE("0", option(DisplayOption::ANTI_ALIASING));
    const std::string after = antiAliasing->getParent()->getChild("AntiAliasingCaption")->getText().c_str();
    EXPECT_NE(std::string::npos, after.find("(from the next start)")) << after;

    click(game().mSettingsPanel->control(VERTICAL_SYNC_ROW));
    EXPECT_FALSE(game().mRenderWindow->isVSyncEnabled());
    EXPECT_EQ("No", option(DisplayOption::VERTICAL_SYNC));

    click(game().mSettingsPanel->control(FULL_SCREEN_ROW));
    EXPECT_EQ("Yes", option(DisplayOption::FULL_SCREEN));
    // F11 sets the box to what the window became (the test's window, without a window manager, stays
    // as it is).
    holdKey(OIS::KC_F11, 1);
    EXPECT_EQ(game().mSettings.fullScreen ? "Yes" : "No", option(DisplayOption::FULL_SCREEN));
    EXPECT_EQ(game().mRenderWindow->isFullScreen(), game().mSettings.fullScreen);

    click(game().mSettingsPanel->control(ASK_DISPLAY_ROW));
    EXPECT_FALSE(game().mSettings.askDisplaySettings);
    holdKey(OIS::KC_ESCAPE, 1);
    game().finishSettingsSaves();
    EXPECT_FALSE(SettingsFile::read(SettingsFile::NAME, "").settings.askDisplaySettings);
}

// The panel's pages: a tab shows its page's rows alone; the accessibility page's charging choice reads
// as its caption says and acts at once, and is kept.
TEST_F(SettingsTest, TabsShowTheirPagesAndChargingIsChosenThere)
{
    harness();
    holdKey(OIS::KC_F2, 1);
    SettingsPanel& panel = *game().mSettingsPanel;
    ASSERT_EQ(GAME_PAGE, panel.page());
    click(panel.tab(ACCESS_PAGE));
    ASSERT_EQ(ACCESS_PAGE, panel.page());
    for (int row = 0; row < SETTINGS_ROWS; ++row)
        EXPECT_EQ(row == BACK_ROW || settingsPage(row) == ACCESS_PAGE, panel.control(row)->isVisible()) << row;

    CEGUI::Window* caption = panel.window()->getChild("ChargingCaption");
    EXPECT_EQ("Charging: hold", caption->getText());
    holdKey(OIS::KC_DOWN, 1); // the mark, on the page's first row
    holdKey(OIS::KC_RIGHT, 1);
    EXPECT_EQ(CHARGE_BETWEEN_TAPS, game().mSettings.charging);
    EXPECT_EQ(ChargeTrigger::Mode::Tap, game().mChargeTrigger.mode());
    EXPECT_EQ("Charging: tap to start, tap to fire", caption->getText());
    holdKey(OIS::KC_ESCAPE, 1);
    game().finishSettingsSaves();
    EXPECT_EQ(CHARGE_BETWEEN_TAPS, SettingsFile::read(SettingsFile::NAME, "").settings.charging);

    holdKey(OIS::KC_F2, 1);
    EXPECT_EQ(GAME_PAGE, panel.page()) << "the panel opens on its first page";
}

// Each change in the panel applies that setting alone: M pressed while it is open stays, and F11
// ticks its full-screen box, as the box would.
TEST_F(SettingsTest, ThePanelKeepsWhatMAndF11ChangedMeanwhile)
{
    harness();
    holdKey(OIS::KC_F2, 1);
    ASSERT_TRUE(game().mSettingsPanel->isOpen());
    holdKey(OIS::KC_M, 1);
    ASSERT_FALSE(game().mSettings.sound);
    holdKey(OIS::KC_DOWN, 1); // shows the focus, on the mouse's row
    holdKey(OIS::KC_RIGHT, 1);
    EXPECT_DOUBLE_EQ(0.14, game().mSettings.mouseSensitivity);
    EXPECT_FALSE(game().mSettings.sound) << "moving a slider undid M";

    holdKey(OIS::KC_F11, 1);
    auto* box = static_cast<CEGUI::ToggleButton*>(game().mSettingsPanel->control(FULL_SCREEN_ROW));
    const bool fullScreen = game().mRenderWindow->isFullScreen();
    EXPECT_EQ(fullScreen, game().mSettings.fullScreen);
    EXPECT_EQ(fullScreen, box->isSelected());
    holdKey(OIS::KC_F11, 1);
    EXPECT_FALSE(game().mRenderWindow->isFullScreen());
    EXPECT_FALSE(game().mSettings.fullScreen);
    EXPECT_FALSE(box->isSelected());

    holdKey(OIS::KC_ESCAPE, 1);
    game().finishSettingsSaves();
    const Settings saved = SettingsFile::read(SettingsFile::NAME, "").settings;
    EXPECT_FALSE(saved.sound);
    EXPECT_DOUBLE_EQ(0.14, saved.mouseSensitivity);
}

// Opening and closing the panel, or the game, without a change writes nothing and logs no save.
TEST_F(SettingsTest, NoChangeNoSave)
{
    const std::string mine = "# mine\nvolume   =  40\n\nfavourite = 7";
    writeFile(SettingsFile::NAME, mine);
    harness();
    holdKey(OIS::KC_F2, 1);
    holdKey(OIS::KC_DOWN, 3);
    holdKey(OIS::KC_F2, 1);
    ASSERT_FALSE(game().mSettingsPanel->isOpen());
    game().windowClosed(RenderWindow::instance().window());
    EXPECT_EQ(mine, readFile(SettingsFile::NAME));
    for (const std::string& line : log().lines)
        EXPECT_EQ(std::string::npos, line.find("Settings saved")) << line;
}

// Something there that cannot be read (a FIFO) is the player's: the defaults are played, M's change
// lasts the session, and the FIFO is never replaced, whether M or leaving writes.
TEST_F(SettingsTest, AFileThatCannotBeReadIsNeverWrittenOver)
{
    ASSERT_EQ(0, ::mkfifo(SettingsFile::NAME, 0600));
    const LogRecorder wholeGame;
    harness();
    holdKey(OIS::KC_M, 1);
    EXPECT_FALSE(game().mSettings.sound);
    holdKey(OIS::KC_F2, 1);
    holdKey(OIS::KC_DOWN, 1);
    holdKey(OIS::KC_RIGHT, 1);
    holdKey(OIS::KC_F2, 1);
    game().windowClosed(RenderWindow::instance().window());
    EXPECT_TRUE(std::filesystem::is_fifo(SettingsFile::NAME));
    int said = 0;
    for (const std::string& line : wholeGame.lines) {
        said += line.find(SettingsFile::NAME) != std::string::npos;
        EXPECT_EQ(std::string::npos, line.find("Settings saved")) << line;
    }
    EXPECT_EQ(1, said) << "one line, at start";
}

