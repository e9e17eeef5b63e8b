// The player's settings: read at start, changed through the panel, by M or by a pad, applied at once.
#include "Game.h"

#include "DisplaySettings.h"
#include "GameEvents.h"
#include "GameSound.h"
#include "LevelBuilder.h"
#include "SettingsPanel.h"
#include "SettingsWriter.h"
#include "SmallFile.h"
#include "VideoMode.h"

#include <OgreLogManager.h>
#include <OgreRenderWindow.h>
#include <OgreRoot.h>

#include <CEGUI/Window.h>

#include <cmath>
#include <utility>

namespace {
// A menu's focus moves a step when the left stick passes this far from the centre, and is ready to
// move again once it is back within the second.
const float STICK_STEP = 0.5f;
const float STICK_CENTRE = 0.3f;

void logLine(const std::string& line)
{
    Ogre::LogManager::getSingleton().logMessage("Settings: " + line);
}
}

void Game::loadSettings(const std::string& file)
{
    mSettingsFile = file;
    SmallFile::removeLeftovers(file.c_str(), PROGRAM_LOADED);
    const SettingsFile::Reading reading = SettingsFile::read(file, SettingsFile::LEGACY_SOUND_FILE);
    for (const std::string& problem : reading.problems)
        logLine(problem);
    mSettingsLines = reading.lines;
    mSettingsUnreadable = reading.unreadable;
    Settings settings = reading.settings;
    // Full screen chosen in the engine's dialog stands at start: the setting can only add it.
    settings.fullScreen = settings.fullScreen || mRenderWindow->isFullScreen();
    applySettings(settings, nullptr);
    mSettings = settings;
}

void Game::applySettings(const Settings& settings, const Settings* before)
{
    // The look's rates, the rumble and the marker at a game's start are read where they are used.
    const auto changed = [before](auto Settings::*member, const Settings& now) {
        return !before || before->*member != now.*member;
    };
    if (changed(&Settings::volume, settings))
        mSound->device().setVolume(static_cast<float>(settings.volume) / 100);
    if (changed(&Settings::sound, settings))
        mSound->device().setEnabled(settings.sound);
    if (changed(&Settings::statistics, settings)) {
        mShowStatistics = settings.statistics;
        setStatisticsVisible(mShowStatistics);
    }
    if (changed(&Settings::fullScreen, settings))
        setFullScreen(settings.fullScreen);
    if (changed(&Settings::charging, settings))
        mChargeTrigger.setMode(settings.charging == CHARGE_BETWEEN_TAPS ? ChargeTrigger::Mode::Tap
                                                                      : ChargeTrigger::Mode::Hold);
    if (changed(&Settings::barrelMarkings, settings))
        mLevelBuilder->setMarkings(settings.barrelMarkings);
    if (changed(&Settings::textSize, settings))
        applyTextSize(TEXT_SIZE_PERCENT[settings.textSize]);
    if (changed(&Settings::language, settings))
        applyLanguage(settings.language);
    const ControlBindings controlsBefore = std::exchange(mControls, ControlBindings(settings));
    if (before)
        logControlsBound(controlsBefore);
    setFullScreenKey(mControls.key(ControlBindings::FULL_SCREEN));
    mControlNamesStale = true;
}

void Game::changeSettings(const Settings& settings)
{
    if (settings == mSettings)
        return;
    if (settings.fullScreen != mSettings.fullScreen) {
        // The engine's own option too, so that its dialog and a start without it agree.
        mDisplay->chooseFullScreen(settings.fullScreen);
        mDisplayUnsaved = true;
    }
    applySettings(settings, &mSettings);
    mSettings = settings;
    mSettingsUnsaved = true;
    Ogre::LogManager::getSingleton().logMessage(GameEvents::SETTINGS_CHANGED);
    // M and F11 change what the open panel shows too.
    mSettingsPanel->update(mSettings);
}

void Game::fullScreenToggled(bool fullScreen)
{
    Settings settings = mSettings;
    settings.fullScreen = fullScreen;
    changeSettings(settings);
}

void Game::changeDisplay(const DisplayChoice& choice)
{
    const DisplayChoice before = mDisplay->chosen();
    if (choice == before)
        return;
    mDisplay->choose(choice);
    unsigned int width = 0, height = 0;
    if (choice.videoMode != before.videoMode && videoModeSize(choice.videoMode, width, height))
        setWindowedSize(width, height);
    if (choice.verticalSync != before.verticalSync)
        mRenderWindow->setVSyncEnabled(choice.verticalSync);
    mDisplayUnsaved = true;
    Ogre::LogManager::getSingleton().logMessage(GameEvents::SETTINGS_CHANGED);
    mSettingsPanel->showDisplay(displayView());
}

DisplayView Game::displayView() const
{
    return {mDisplay->videoModes(), mDisplay->antiAliasingLevels(), mDisplay->chosen(), mDisplay->waitsForRestart()};
}

void Game::saveSettings()
{
    if (mDisplayUnsaved) {
        // The engine writes ogre.cfg as its dialog does: a few lines, without waiting for the disk.
        const std::string problem = mDisplay->save(Ogre::Root::getSingleton());
        if (!problem.empty())
            logLine("cannot write the display settings: " + problem + "; they last until the game ends");
        mDisplayUnsaved = false;
    }
    // A file that could not be read is the player's: said once at start, never written over.
    if (!mSettingsUnsaved || mSettingsUnreadable)
        return;
    const std::string text = SettingsFile::text(mSettings, mSettingsLines);
    mSettingsWriter->save(mSettingsFile, text);
    mSettingsLines = SettingsFile::lines(text);
    mSettingsUnsaved = false;
}

void Game::reportSettingsSaves()
{
    for (const SettingsWriter::Outcome& save : mSettingsWriter->finished()) {
        if (save.written) {
            Ogre::LogManager::getSingleton().logMessage(GameEvents::line(GameEvents::SETTINGS_SAVED, save.path.c_str()));
        } else {
            logLine("cannot write " + save.path + "; the changes last until the game ends");
            // Tried again at the next save, with whatever changed by then.
            mSettingsUnsaved = true;
        }
    }
}

void Game::finishSettingsSaves()
{
    mSettingsWriter->flush();
    reportSettingsSaves();
}

bool Game::onSettings(const CEGUI::EventArgs&)
{
    mSound->playHere(Sounds::BUTTON);
    openSettings();
    return true;
}

void Game::openSettings()
{
    if (mSettingsPanel->isOpen())
        return;
    if (mGameStarted && !mPaused)
        togglePause();
    mMenuWindow->hide();
    mSettingsButton->hide();
    mSettingsPanel->open(mSettings, displayView());
    Ogre::LogManager::getSingleton().logMessage(GameEvents::SETTINGS_SHOWN);
}

void Game::closeSettings()
{
    if (!mSettingsPanel->isOpen())
        return;
    mSettingsPanel->close();
    mMenuWindow->show();
    mSettingsButton->show();
    Ogre::LogManager::getSingleton().logMessage(GameEvents::SETTINGS_HIDDEN);
    saveSettings();
}

void Game::navigate(FocusList& focus)
{
    // Every control acts on release, as keys do; the stick once each time it leaves the centre.
    int vertical = 0, horizontal = 0;
    if (releasedNow(OIS::KC_UP) | padReleasedNow(Gamepads::DPAD_UP))
        --vertical;
    if (releasedNow(OIS::KC_DOWN) | padReleasedNow(Gamepads::DPAD_DOWN))
        ++vertical;
    if (releasedNow(OIS::KC_LEFT) | padReleasedNow(Gamepads::DPAD_LEFT))
        --horizontal;
    if (releasedNow(OIS::KC_RIGHT) | padReleasedNow(Gamepads::DPAD_RIGHT))
        ++horizontal;
    const float x = mGamepads->axis(Gamepads::LEFT_X), y = mGamepads->axis(Gamepads::LEFT_Y);
    if (mStickCentred && (std::abs(x) > STICK_STEP || std::abs(y) > STICK_STEP)) {
        mStickCentred = false;
        if (std::abs(y) >= std::abs(x))
            vertical += y > 0 ? 1 : -1;
        else
            horizontal += x > 0 ? 1 : -1;
    } else if (std::abs(x) < STICK_CENTRE && std::abs(y) < STICK_CENTRE) {
        mStickCentred = true;
    }
    if (vertical != 0)
        focus.step(vertical);
    if (horizontal != 0)
        focus.adjust(horizontal);
    if (releasedNow(OIS::KC_RETURN) | releasedNow(OIS::KC_NUMPADENTER) | padReleasedNow(Gamepads::A))
        focus.press();
}
