// The best score, kept between runs in a one-number text file, one for each level clock.
#include "Game.h"

#include "GameEvents.h"
#include "HighScoreFile.h"

#include <CEGUI/Window.h>

#include <chrono>

#include "Translation.h"

// Set as the program is loaded, before anything of the game runs.
const std::chrono::system_clock::time_point Game::PROGRAM_LOADED = std::chrono::system_clock::now();

int Game::loadHighScore()
{
    const char* file = mTimeLimits.bestScoreFile();
    HighScoreFile::removeLeftovers(file, PROGRAM_LOADED);
    return HighScoreFile::read(file).score;
}

void Game::playWithClock(int clock)
{
    if (clock != mTimeLimits.mode()) {
        // The best score of the clock played so far is kept before the other clock's is read.
        saveHighScore();
        mTimeLimits = TimeLimits(clock);
        mHighScore = loadHighScore();
    }
    mClockWindow->setText(guiString(_(mTimeLimits.label())));
    mClockWindow->setVisible(*mTimeLimits.label() != '\0');
}

void Game::saveHighScore() const
{
    using namespace HighScoreFile;
    const char* const file = mTimeLimits.bestScoreFile();
    // Read again just before replacing: another copy of the game or the player may have changed it.
    const Reading now = read(file);
    if (!mayReplace(now, mHighScore)) {
        const char* reason = now.content == Content::Unreadable ? "it cannot be read"
                             : now.content == Content::Number   ? "it holds a higher score"
                                                                : "it holds no number";
        logEvent(GameEvents::line(GameEvents::BEST_SCORE_KEPT, mHighScore, file, reason));
        return;
    }
    // A failed write is not reported to the player: the old file stays and the game goes on or ends as asked.
    if (replace(file, mHighScore))
        logEvent(GameEvents::line(GameEvents::BEST_SCORE_SAVED, mHighScore, file));
    else
        logEvent(GameEvents::line(GameEvents::BEST_SCORE_KEPT, mHighScore, file, "it could not be replaced"));
}

void Game::windowClosed(Ogre::RenderWindow* window)
{
    if (window == mRenderWindow) {
        saveHighScore();
        saveSettings();
        finishSettingsSaves();
    }
    ShellFrameListener::windowClosed(window);
}
