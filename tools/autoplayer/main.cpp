// autoplayer: plays the real game on an X display with the brain's aim, the way a person would.
// Follows the game's engine log for the facts the heads-up display shows, and can leave a
// screenshot of every stage behind.
#include "FatalError.h"
#include "GameEvents.h"
#include "GameLog.h"
#include "Player.h"
#include "Screen.h"
#include "XSession.h"

#include <X11/keysym.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <stdexcept>
#include <string>

using namespace autoplayer;

namespace {

// Worked out once from the menu boxes; used both for clicking and for the --facts output.
const Spot NEW_BUTTON = menuButtonCentre(NEW_BUTTON_BOX);
const Spot QUIT_BUTTON = menuButtonCentre(QUIT_BUTTON_BOX);
// The charge bar's filling in the 800x600 window: empty at the left end, full at the right.
const int BAR_EMPTY_X = 125, BAR_FULL_X = 714, BAR_Y = 543, BAR_BRIGHTNESS = 250;
// The charge rises a step a frame at most, so a loaded machine, drawing fewer frames, charges more
// slowly by the clock: SPACE is held while the bar still rises, and a shot made with what there is
// once it has stood still this long (full, or its clock stalled), or past the longest hold.
const double STILL_BAR = 2;
// Caps one shot's hold even when a slowly drawing game keeps the bar creeping up.
const double LONGEST_HOLD = 30;
// A new level's barrels drop onto the platform and each other before they stand still.
const double SETTLE_SECONDS = 0.8;

// An empty screenshots directory turns screenshots off; playSeconds of 0 or less plays until the
// game reports time up or the player runs out of targets.
struct Options
{
    std::string workDir = ".";
    std::string screenshots;
    double playSeconds = 60;
    double startTimeout = 90;
    bool verbose = false;
    bool facts = false;
    // The game charges between taps (charging = tap): a tap starts the charge and the next fires.
    bool tap = false;
};

// Shown on stderr whenever parsing fails, and main then exits with status 2.
void usage()
{
    std::fprintf(stderr,
                 "usage: autoplayer [--workdir DIR] [--screenshots DIR] [--seconds N] [--start-timeout N] [--verbose]\n"
                 "                  [--tap]\n"
                 "       autoplayer --facts\n"
                 "Plays the running game on $DISPLAY for about N seconds (0: until the game ends), then\n"
                 "quits it through its menu. DIR is the game's working directory, with its Ogre.log.\n"
                 "--verbose tells every shot. --tap charges by taps, for a game set to charge so.\n"
                 "--facts prints, as shell assignments, where the buttons are and the lines the game\n"
                 "writes to its log (printf formats), for scripts that play it.\n");
}

// A shell word that stands for exactly `text`.
std::string quoted(const std::string& text)
{
    // Single quotes keep everything literal. Each ' closes the quote, adds an escaped quote and
    // reopens it: it's becomes 'it'\''s'.
    std::string word = "'";
    for (char c : text)
        word += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return word + "'";
}

// Prints NAME_X=… NAME_Y=… for each spot and NAME='…' for each text, so a shell script can eval
// the output into variables.
void printFacts()
{
    const struct
    {
        const char* name;
        Spot spot;
    } spots[] = {
        {"DIALOG_ACCEPT", DIALOG_ACCEPT},
        {"DIALOG_CANCEL", DIALOG_CANCEL},
        {"NEW", NEW_BUTTON},
        {"QUIT", QUIT_BUTTON},
        {"SETTINGS", boxCentre(SETTINGS_BUTTON_BOX)},
        {"SETTINGS_INVERT_LOOK", settingsCentre(settingsTickBox(INVERT_LOOK_ROW))},
        {"SETTINGS_BACK", settingsCentre(SETTINGS_BACK_BOX)},
        {"SETTINGS_GAME_TAB", settingsCentre(settingsTabBox(GAME_PAGE))},
        {"SETTINGS_DISPLAY_TAB", settingsCentre(settingsTabBox(DISPLAY_PAGE))},
        {"SETTINGS_ACCESS_TAB", settingsCentre(settingsTabBox(ACCESS_PAGE))},
        {"SETTINGS_CONTROLS_TAB", settingsCentre(settingsTabBox(CONTROLS_PAGE))},
        {"SETTINGS_CHARGE_CONTROL", settingsCentre(settingsControlBox(CHARGE_CONTROL_ROW))},
        {"SETTINGS_PAUSE_CONTROL", settingsCentre(settingsControlBox(PAUSE_CONTROL_ROW))},
        {"SETTINGS_HELP_CONTROL", settingsCentre(settingsControlBox(HELP_CONTROL_ROW))},
        {"SETTINGS_SOUND_CONTROL", settingsCentre(settingsControlBox(SOUND_CONTROL_ROW))},
        {"SETTINGS_RESET_CONTROLS", settingsCentre(SETTINGS_RESET_BOX)}};
    const struct
    {
        const char* name;
        const char* text;
    } texts[] = {{"DIALOG_NAME", DIALOG_TITLE},
                 {"GAME_TITLE", GAME_TITLE},
                 {"ERROR_TITLE", kFatalErrorTitle},
                 {"LOG_INPUT_STARTED", INPUT_STARTED},
                 {"LOG_NEW_GAME", GameEvents::NEW_GAME},
                 {"LOG_LEVEL_BUILT", GameEvents::LEVEL_BUILT},
                 {"LOG_LEVEL_CLEARED", GameEvents::LEVEL_CLEARED},
                 {"LOG_TIME_UP", GameEvents::TIME_UP},
                 {"LOG_BEST_SCORE_RAISED", GameEvents::BEST_SCORE_RAISED},
                 {"LOG_BEST_SCORE_SAVED", GameEvents::BEST_SCORE_SAVED},
                 {"LOG_BEST_SCORE_KEPT", GameEvents::BEST_SCORE_KEPT},
                 {"LOG_SHOT_FIRED", GameEvents::SHOT_FIRED},
                 {"LOG_PAUSED", GameEvents::PAUSED},
                 {"LOG_RESUMED", GameEvents::RESUMED},
                 {"LOG_HELP_SHOWN", GameEvents::HELP_SHOWN},
                 {"LOG_HELP_HIDDEN", GameEvents::HELP_HIDDEN},
                 {"LOG_SETTINGS_SHOWN", GameEvents::SETTINGS_SHOWN},
                 {"LOG_SETTINGS_HIDDEN", GameEvents::SETTINGS_HIDDEN},
                 {"LOG_SETTINGS_CHANGED", GameEvents::SETTINGS_CHANGED},
                 {"LOG_SETTINGS_SAVED", GameEvents::SETTINGS_SAVED},
                 {"LOG_CONTROL_BOUND", GameEvents::CONTROL_BOUND},
                 {"LOG_CONTROL_REFUSED", GameEvents::CONTROL_REFUSED},
                 {"LOG_LANGUAGE", GameEvents::LANGUAGE},
                 {"LOG_UNTRANSLATED", GameEvents::UNTRANSLATED}};
    for (const auto& s : spots)
        std::printf("%s_X=%d %s_Y=%d\n", s.name, s.spot.x, s.name, s.spot.y);
    for (const auto& t : texts)
        std::printf("%s=%s\n", t.name, quoted(t.text).c_str());
}

// Flags without a value come first. Anything else must be followed by a value, so an unknown or
// trailing option fails. atof gives 0 for a non-number, so "--seconds abc" plays until the game
// ends.
bool parse(int argc, char** argv, Options& options)
{
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--verbose") {
            options.verbose = true;
            continue;
        }
        if (arg == "--facts") {
            options.facts = true;
            continue;
        }
        if (arg == "--tap") {
            options.tap = true;
            continue;
        }
        // Checked before argv[++i] so reading the value never runs past argv.
        if (i + 1 >= argc)
            return false;
        if (arg == "--workdir")
            options.workDir = argv[++i];
        else if (arg == "--screenshots")
            options.screenshots = argv[++i];
        else if (arg == "--seconds")
            options.playSeconds = std::atof(argv[++i]);
        else if (arg == "--start-timeout")
            options.startTimeout = std::atof(argv[++i]);
        else
            return false;
    }
    return true;
}

// run() is the whole session. The X session sends input and reads pixels, the log follower reports
// game state, and the player picks each shot; shots are counted overall and per level.
class Driver
{
public:
    // The log is followed in the game's working directory; mGame stays 0 until run() finds the
    // game window.
    Driver(const Options& options) : mOptions(options), mLog(options.workDir + "/Ogre.log"), mGame(0) {}

    int run();

private:
    // Polls every 0.1 s. The dialog is checked first, so it wins when both windows exist. Returns
    // 0 on timeout and leaves isDialog untouched.
    Window waitForWindow(double seconds, bool& isDialog);
    // Polls the member predicate every 0.05 s. With seconds ≤ 0 it returns false without asking.
    bool waitFor(double seconds, bool (Driver::*condition)());
    // Re-reads the log before asking, so the answer reflects lines written since the last poll.
    bool gameStarted() { return mLog.update(), mLog.gameStarted(); }
    bool gameGone() { return mX.findWindow(GAME_TITLE) == 0; }
    void screenshot(const char* name, Window window);
    void pressMenuButton(const Spot& button);
    void fire(const Shot& shot, bool showStages);
    void pauseAndResume();
    void quit();

    Options mOptions;
    XSession mX;
    GameLog mLog;
    Player mPlayer;
    Window mGame;
    std::map<int, int> mShotsPerLevel;
    int mShots = 0;
    int mScreenshots = 0;
};

Window Driver::waitForWindow(double seconds, bool& isDialog)
{
    const double deadline = now() + seconds;
    while (now() < deadline) {
        if (Window dialog = mX.findWindow(DIALOG_TITLE)) {
            isDialog = true;
            return dialog;
        }
        if (Window game = mX.findWindow(GAME_TITLE)) {
            isDialog = false;
            return game;
        }
        pause(0.1);
    }
    return 0;
}

bool Driver::waitFor(double seconds, bool (Driver::*condition)())
{
    const double deadline = now() + seconds;
    while (now() < deadline) {
        if ((this->*condition)())
            return true;
        pause(0.05);
    }
    return false;
}

// The counter goes before the name so files sort in the order taken, e.g. "01-menu.ppm". It only
// advances when screenshots are on; snprintf cuts longer paths at 511 characters.
void Driver::screenshot(const char* name, Window window)
{
    if (mOptions.screenshots.empty())
        return;
    char file[512];
    std::snprintf(file, sizeof file, "%s/%02d-%s.ppm", mOptions.screenshots.c_str(), ++mScreenshots, name);
    if (!mX.savePicture(window, file))
        std::fprintf(stderr, "autoplayer: could not save %s\n", file);
}

// In the menu the GUI cursor sits where the desktop's pointer is.
void Driver::pressMenuButton(const Spot& button)
{
    // The short wait lets the GUI see the pointer over the button before the press arrives.
    mX.moveTo(mGame, button.x, button.y);
    pause(0.1);
    mX.pressButton();
}

void Driver::fire(const Shot& shot, bool showStages)
{
    mX.moveBy(mGame, shot.mouseX, shot.mouseY);
    pause(0.05);
    // Like a person, hold SPACE (or tap it) and watch the charge bar until it shows the charge wanted.
    const double start = now();
    // Charge is in percent and the bar fill runs from 0 to 1, so 75 becomes 0.75.
    const double wanted = shot.charge / 100;
    // Without stage screenshots this starts true, so the halfway picture is never taken.
    bool shown = !showStages;
    if (mOptions.tap)
        mX.tapKey(XK_space);
    else
        mX.keyDown(XK_space);
    // risen is when the fill last grew. The loop ends when it reaches the wanted charge, has not
    // grown for STILL_BAR seconds, or the hold reaches LONGEST_HOLD.
    double risen = start, highest = 0;
    while (now() - start < LONGEST_HOLD && now() - risen < STILL_BAR) {
        const double fill = mX.barFill(mGame, BAR_EMPTY_X, BAR_FULL_X, BAR_Y, BAR_BRIGHTNESS);
        // 0.01 of slack: wanting 0.75 fires at 0.74 rather than waiting on the last pixel.
        if (fill >= wanted - 0.01)
            break;
        if (fill > highest) {
            highest = fill;
            risen = now();
        }
        if (!shown && fill >= wanted / 2) {
            screenshot("charging", mGame);
            shown = true;
        }
        pause(0.05);
    }
    // In tap mode a second tap fires; otherwise releasing the key does.
    if (mOptions.tap)
        mX.tapKey(XK_space);
    else
        mX.keyUp(XK_space);
    // The bar is read after release, so this is the charge left showing, not the one aimed for.
    if (mOptions.verbose)
        std::printf("shot %d on level %d: charge %.0f after %.2f s holding\n", mShots + 1, mPlayer.level(),
                    100 * mX.barFill(mGame, BAR_EMPTY_X, BAR_FULL_X, BAR_Y, BAR_BRIGHTNESS), now() - start);
    ++mShots;
    // A level's count starts at 0 in the map the first time it is used.
    ++mShotsPerLevel[mPlayer.level()];
    // Pictures are taken at about 0.3 s and 0.8 s after release.
    if (showStages) {
        pause(0.3);
        screenshot("ball-flying", mGame);
        pause(0.5);
        screenshot("barrels-falling", mGame);
    }
    pause(0.05);
}

void Driver::pauseAndResume()
{
    // Escape is tapped twice, half a second apart, with a screenshot after each.
    mX.tapKey(XK_Escape);
    pause(0.5);
    screenshot("paused", mGame);
    mX.tapKey(XK_Escape);
    pause(0.5);
    screenshot("resumed", mGame);
}

void Driver::quit()
{
    // A slow frame can swallow a key tap: if the menu was not up, the click did nothing, so try again.
    for (int attempt = 0; attempt < 3; ++attempt) {
        pause(1);
        mX.tapKey(XK_Escape);
        pause(0.5);
        // Only the first attempt is photographed, so retries leave no duplicate pictures.
        if (attempt == 0)
            screenshot("menu-before-quit", mGame);
        pressMenuButton(QUIT_BUTTON);
        if (waitFor(5, &Driver::gameGone))
            break;
    }
    // Reported only; run() still finishes and returns 0.
    if (!gameGone())
        std::fprintf(stderr, "autoplayer: the game did not close after Quit\n");
    // A last read so the summary counts any lines the game wrote while closing.
    mLog.update();
}

int Driver::run()
{
    bool isDialog = false;
    Window first = waitForWindow(mOptions.startTimeout, isDialog);
    if (!first) {
        std::fprintf(stderr, "autoplayer: no game window appeared\n");
        return 1;
    }
    // The dialog is accepted by a click. The second wait's result is not needed, because the loop
    // below looks for the game window by title anyway.
    if (isDialog) {
        pause(0.5);
        screenshot("dialog", 0);
        mX.click(first, DIALOG_ACCEPT.x, DIALOG_ACCEPT.y);
        waitForWindow(mOptions.startTimeout, isDialog);
    }
    // A fresh timeout of its own, after the dialog has been dealt with.
    const double windowDeadline = now() + mOptions.startTimeout;
    while (!(mGame = mX.findWindow(GAME_TITLE)) && now() < windowDeadline)
        pause(0.1);
    if (!mGame) {
        std::fprintf(stderr, "autoplayer: the game window did not open\n");
        return 1;
    }
    // The menu shows once the engine has loaded its media and drawn a few frames.
    pause(3);
    screenshot("menu", mGame);

    pressMenuButton(NEW_BUTTON);
    // New counts as working only once the log says a game started, within 10 s.
    if (!waitFor(10, &Driver::gameStarted)) {
        std::fprintf(stderr, "autoplayer: New did not start a game\n");
        return 1;
    }
    pause(SETTLE_SECONDS);
    screenshot("new-game", mGame);

    const double deadline = now() + mOptions.playSeconds;
    bool pausedOnce = false;
    // Ends at the deadline (never when playSeconds ≤ 0), on time up in the log, or when the player
    // has no targets left.
    while ((mOptions.playSeconds <= 0 || now() < deadline) && !mLog.timeUp()) {
        mLog.update();
        // A new level in the log resets the player and waits for the barrels to settle. continue
        // re-reads the log before any shot is aimed at the new layout.
        if (mLog.level() != mPlayer.level()) {
            if (mPlayer.level() > 0)
                std::printf("level %d cleared with %d shots\n", mPlayer.level(), mShotsPerLevel[mPlayer.level()]);
            mPlayer.startLevel(mLog.level());
            pause(SETTLE_SECONDS);
            // Pause and resume is shown once, right after the first cleared level; pausedOnce
            // makes the end of run() do it if play never got that far.
            if (mLog.levelsCleared() == 1 && !pausedOnce) {
                screenshot("next-level", mGame);
                pauseAndResume();
                pausedOnce = true;
            }
            continue;
        }
        if (!mPlayer.hasTargets())
            break;
        // Stage screenshots are taken only for the game's first shot.
        fire(mPlayer.nextShot(), mShots == 0);
        std::fflush(stdout);
    }
    mLog.update();
    if (mLog.timeUp())
        std::printf("time up on level %d after %d shots there\n", mPlayer.level(), mShotsPerLevel[mPlayer.level()]);
    else if (mPlayer.hasTargets())
        std::printf("stopped on level %d after %d shots there\n", mPlayer.level(), mShotsPerLevel[mPlayer.level()]);
    if (!pausedOnce)
        pauseAndResume();
    quit();

    std::printf("autoplayer: levels cleared %d, shots %d, best score %d\n", mLog.levelsCleared(), mShots,
                mLog.bestScore() < 0 ? 0 : mLog.bestScore());
    return 0;
}

}

int main(int argc, char** argv)
{
    Options options;
    if (!parse(argc, argv, options)) {
        usage();
        return 2;
    }
    if (options.facts) {
        printFacts();
        return 0;
    }
    // Errors from setting up the X session or the log, or thrown during play, end the run with
    // status 1.
    try {
        Driver driver(options);
        return driver.run();
    } catch (const std::exception& e) {
        std::fprintf(stderr, "autoplayer: %s\n", e.what());
        return 1;
    }
}
