// The player's keys and mouse: charging and firing shots, pause and help.
#include "Game.h"

#include "DynamicsRigidBody.h"
#include "Flight.h"
#include "GameEvents.h"
#include "ControlNames.h"
#include "ControlTexts.h"
#include "GameSound.h"
#include "SettingsPanel.h"

#include <CEGUI/GUIContext.h>
#include <CEGUI/MouseCursor.h>
#include <CEGUI/System.h>
#include <CEGUI/Window.h>
#include <CEGUI/widgets/ProgressBar.h>

#include <OgreCamera.h>

#include <algorithm>
#include <cmath>
#include <utility>

namespace {
const float FULL_CHARGE = 100;
const float QUIET_SECONDS_BEFORE_IDLE = 1;
// Right after a shot the bar keeps a sliver, so the player still sees where it is.
const float BAR_AFTER_SHOT = 0.01f;
// A pad's pulse on a shot: this strength for the least charge, full for a full one.
const float SHOT_RUMBLE = 0.3f;
const int SHOT_RUMBLE_MS = 120;
// Where each action's key state is kept in mKeyStates: under the design's key for it. (Made on
// first use: the settings' defaults are a table of another file's.)
const ControlBindings& designControls()
{
    static const ControlBindings design(Settings::defaults());
    return design;
}

CEGUI::GUIContext& guiContext()
{
    return CEGUI::System::getSingleton().getDefaultGUIContext();
}
}

bool Game::pollKeyboard(const Ogre::FrameEvent& evt)
{
    // Every action happens on release, when the key is up but was down at the previous poll.
    // The charge clock runs on the frame's time: the engine measures this event's time since
    // frameStarted in whole milliseconds, after the frame was only queued, so it is mostly 0 here.
    const float frameTime = evt.timeSinceLastFrame;

    // A pad pulled out in play stops the game as a lost focus does.
    if (mGamepads->activeRemoved()) {
        dropHeldInput();
        if (mGameStarted && !mPaused)
            togglePause();
    }

    if (mControlNamesStale || padUsedLast() != mControlNamesForPad)
        showControlNames();
    // The panel waiting for a key or button takes it, and nothing else acts.
    if (mSettingsPanel->waitingForControl()) {
        captureControl();
        return true;
    }
    if (mCapturing) {
        mCapturing = false;
        setFullScreenKey(mControls.key(ControlBindings::FULL_SCREEN));
    }

    // A pad's buttons act as their twin keys; each is looked at on every poll, so that neither of a
    // pair sees a release the other made.
    using Action = ControlBindings;
    const bool pause = releasedNow(Action::PAUSE) | padReleasedNow(mControls.button(Action::PAUSE));
    const bool help = releasedNow(Action::HELP) | padReleasedNow(mControls.button(Action::HELP));
    const bool settings = releasedNow(Action::SETTINGS) | padReleasedNow(mControls.button(Action::SETTINGS));
    const bool back = padReleasedNow(Gamepads::B);

    if (padReleasedNow(mControls.button(Action::FULL_SCREEN)))
        toggleFullScreen();

    if (mSettingsPanel->isOpen()) {
        if (pause || settings || back)
            closeSettings();
        else
            navigate(mSettingsPanel->focus());
    } else {
        if (mGameStarted) {
            if (help) {
                const bool show = !mHelpWindow->isVisible();
                mHelpWindow->setVisible(show);
                logEvent(show ? GameEvents::HELP_SHOWN : GameEvents::HELP_HIDDEN);
            }
            if (pause || (back && mPaused))
                togglePause();
        }
        if (settings)
            openSettings();
        else if (mPaused)
            navigate(mMenuFocus);
    }

    // Sound on or off, in the menu as in play.
    if (releasedNow(Action::SOUND) | padReleasedNow(mControls.button(Action::SOUND)))
        toggleSound();

    if (mPaused)
        return true;

    const OIS::KeyCode chargeKey = mControls.key(Action::CHARGE);
    const int chargeButton = mControls.button(Action::CHARGE);
    const bool charging = mChargeTrigger.charging(
        mKeyboardDevice->isKeyDown(chargeKey) ||
            (chargeButton != Action::NO_BUTTON && mGamepads->down(static_cast<Gamepads::Button>(chargeButton))) ||
            mGamepads->down(Gamepads::RIGHT_TRIGGER),
        keyNewlyDown(chargeKey));
    if (charging && !mGameOver) {
        if (mChargeTimer - frameTime <= 0) {
            // A late tick is not made up for: at most one tick per poll.
            mKeyStates[OIS::KC_SPACE] = true;
            mCharge = mCharge + mChargeStep > FULL_CHARGE ? FULL_CHARGE : mCharge + mChargeStep;
            mChargeBar->setProgress(mCharge / FULL_CHARGE);
            mChargeTimer = mChargeInterval;
            mSound->charge(mCharge / FULL_CHARGE);
        } else {
            mChargeTimer -= frameTime;
        }
    } else if (mKeyStates[OIS::KC_SPACE]) {
        mKeyStates[OIS::KC_SPACE] = false;
        Ball* ball = new Ball(mActiveCamera, mSceneManager, mPhysicsWorld, mNextBallIndex,
                              static_cast<float>(Flight::launchSpeed(mCharge)));
        ++mNextBallIndex;
        // The rules treat the front of the list as the newest ball.
        mBalls.push_front(ball);
        ++mShotsFired;
        logEvent(GameEvents::line(GameEvents::SHOT_FIRED, mShotsFired, Flight::launchSpeed(mCharge)));
        mSound->shot(ball->rigidBody()->worldPosition(), mCharge / FULL_CHARGE);
        if (mSettings.rumble)
            mGamepads->rumble(SHOT_RUMBLE + (1 - SHOT_RUMBLE) * mCharge / FULL_CHARGE, SHOT_RUMBLE_MS);
        mCharge = 0;
        mChargeBar->setProgress(BAR_AFTER_SHOT);
    }

    if (releasedNow(Action::MARKER) | padReleasedNow(mControls.button(Action::MARKER)))
        mLandingMarkerOn = !mLandingMarkerOn;
    return true;
}

bool Game::releasedNow(OIS::KeyCode key)
{
    return releasedNow(key, key);
}

bool Game::releasedNow(ControlBindings::Action action)
{
    return releasedNow(mControls.key(action), designControls().key(action));
}

bool Game::releasedNow(OIS::KeyCode key, OIS::KeyCode state)
{
    if (mKeyboardDevice->isKeyDown(key)) {
        if (!mHeldBeforeMenu.count(key))
            mKeyStates[state] = true;
        return false;
    }
    mHeldBeforeMenu.erase(key);
    return std::exchange(mKeyStates[state], false);
}

void Game::captureControl()
{
    if (!mCapturing) {
        // What is held as the wait begins is no answer; nor does the full-screen key act meanwhile.
        mCapturing = true;
        setFullScreenKey(OIS::KC_UNASSIGNED);
        mCaptureHeld.clear();
        for (int code = 1; code < ControlNames::KEY_CODES; ++code) {
            if (mKeyboardDevice->isKeyDown(static_cast<OIS::KeyCode>(code)))
                mHeldBeforeMenu.insert(static_cast<OIS::KeyCode>(code));
        }
        for (int button = 0; button < Gamepads::BUTTON_COUNT; ++button) {
            mCaptureButtonsHeld[button] = false;
            if (mGamepads->down(static_cast<Gamepads::Button>(button)))
                mPadHeldBeforeMenu[button] = true;
        }
    }
    for (int code = 1; code < ControlNames::KEY_CODES; ++code) {
        const auto key = static_cast<OIS::KeyCode>(code);
        if (mKeyboardDevice->isKeyDown(key)) {
            if (!mHeldBeforeMenu.count(key))
                mCaptureHeld.insert(key);
            continue;
        }
        mHeldBeforeMenu.erase(key);
        if (!mCaptureHeld.erase(key))
            continue;
        // ESC gives up, unless the game's pause is what takes a key.
        if (key == OIS::KC_ESCAPE && mSettingsPanel->waitingFor() != ControlBindings::PAUSE)
            mSettingsPanel->stopWaiting();
        else
            logRefusal(mSettingsPanel->controlKeyPressed(key));
        return;
    }
    for (int button = 0; button < Gamepads::BUTTON_COUNT; ++button) {
        if (mGamepads->down(static_cast<Gamepads::Button>(button))) {
            if (!mPadHeldBeforeMenu[button])
                mCaptureButtonsHeld[button] = true;
            continue;
        }
        mPadHeldBeforeMenu[button] = false;
        if (!std::exchange(mCaptureButtonsHeld[button], false))
            continue;
        // B goes back, as it does in every menu.
        if (button == Gamepads::B)
            mSettingsPanel->stopWaiting();
        else
            logRefusal(mSettingsPanel->controlButtonPressed(button));
        return;
    }
}

void Game::logRefusal(const std::string& refusal)
{
    if (!refusal.empty())
        logEvent(GameEvents::line(GameEvents::CONTROL_REFUSED, refusal.c_str()));
}

void Game::logControlsBound(const ControlBindings& before) const
{
    for (int action = 0; action < ControlBindings::ACTIONS; ++action) {
        const auto which = static_cast<ControlBindings::Action>(action);
        if (mControls.key(which) == before.key(which) && mControls.button(which) == before.button(which))
            continue;
        logEvent(GameEvents::line(GameEvents::CONTROL_BOUND, ControlBindings::actionName(which),
                                  mControls.shown(which, keyLabel(mControls.key(which))).c_str()));
    }
}

std::string Game::controlName(ControlBindings::Action action, bool pad) const
{
    const int button = mControls.button(action);
    if (pad && button != ControlBindings::NO_BUTTON)
        return ControlTexts::button(button);
    if (pad && action == ControlBindings::CHARGE)
        return ControlTexts::button(Gamepads::RIGHT_TRIGGER);
    const OIS::KeyCode key = mControls.key(action);
    return keyWordShown(ControlBindings::keyName(key, keyLabel(key)));
}

void Game::showControlNames()
{
    mControlNamesStale = false;
    mControlNamesForPad = padUsedLast();
    mHelpHintWindow->setText(guiString(ControlTexts::hint(controlName(ControlBindings::HELP, mControlNamesForPad))));
    mHelpWindow->setText(guiString(ControlTexts::help(controlName(ControlBindings::CHARGE, mControlNamesForPad),
                                            mControlNamesForPad,
                                            mSettings.charging == CHARGE_BETWEEN_TAPS)));
}

bool Game::padReleasedNow(int button)
{
    if (button == ControlBindings::NO_BUTTON)
        return false;
    if (mGamepads->down(static_cast<Gamepads::Button>(button))) {
        if (!mPadHeldBeforeMenu[button])
            mPadStates[button] = true;
        return false;
    }
    mPadHeldBeforeMenu[button] = false;
    return std::exchange(mPadStates[button], false);
}

void Game::holdBackMenuInput()
{
    // A key or button that went down before the menu showed (A charging a shot when Start paused)
    // is no press of the menu's: it counts once it has been up.
    for (OIS::KeyCode key : MENU_KEYS) {
        if (mKeyboardDevice->isKeyDown(key)) {
            mHeldBeforeMenu.insert(key);
            mKeyStates[key] = false;
        }
    }
    for (Gamepads::Button button : MENU_BUTTONS) {
        if (mGamepads->down(button)) {
            mPadHeldBeforeMenu[button] = true;
            mPadStates[button] = false;
        }
    }
    mStickCentred = false;
    mMenuFocus.reset();
}

namespace {
// Sticks: no look within the dead zone (a pad at rest is seldom quite centred), then the square of
// the travel beyond it, for fine aim near the centre and full speed at full tilt.
const float STICK_DEAD_ZONE = 0.15f;

float stickLook(float travel)
{
    const float beyond = (std::abs(travel) - STICK_DEAD_ZONE) / (1 - STICK_DEAD_ZONE);
    if (beyond <= 0)
        return 0;
    return std::copysign(std::min(beyond, 1.0f) * std::min(beyond, 1.0f), travel);
}

// Both sticks look; together they turn no faster than one at full tilt.
float sticksLook(float left, float right)
{
    return std::max(-1.0f, std::min(1.0f, stickLook(left) + stickLook(right)));
}
}

Ogre::Degree Game::padYaw(float seconds) const
{
    const float look = sticksLook(mGamepads->axis(Gamepads::LEFT_X), mGamepads->axis(Gamepads::RIGHT_X));
    return Ogre::Degree(-look * static_cast<float>(mSettings.padLookSpeed) * seconds);
}

Ogre::Degree Game::padPitch(float seconds) const
{
    const float look = sticksLook(mGamepads->axis(Gamepads::LEFT_Y), mGamepads->axis(Gamepads::RIGHT_Y));
    return Ogre::Degree(-look * static_cast<float>(mSettings.padLookSpeed) * seconds);
}

bool Game::pollMouse(const Ogre::FrameEvent& evt)
{
    const OIS::MouseState& state = mMouseDevice->getMouseState();
    if (mPaused) {
        CEGUI::GUIContext& gui = guiContext();
        // The pointer is the desktop's while the menu is up: the GUI cursor sits exactly where it is,
        // and a click lands there, however quickly the pointer moved before it. The desktop's own
        // cursor is hidden over the window, so the GUI's is the one arrow there, and none when the
        // pointer is elsewhere (left without an image, which keeps its shown-or-hidden state as ESC left it).
        CEGUI::MouseCursor& cursor = gui.getMouseCursor();
        const bool inside =
            state.X.abs >= 0 && state.Y.abs >= 0 && state.X.abs < state.width && state.Y.abs < state.height;
        gui.injectMousePosition(static_cast<float>(state.X.abs), static_cast<float>(state.Y.abs));
        if (!inside)
            cursor.setImage(static_cast<const CEGUI::Image*>(nullptr));
        else if (!cursor.getImage())
            cursor.setImage(cursor.getDefaultImage());
        if (state.buttonDown(OIS::MB_Left)) {
            gui.injectMouseButtonDown(CEGUI::LeftButton);
            mGuiMouseDown = true;
        } else if (mGuiMouseDown) {
            gui.injectMouseButtonUp(CEGUI::LeftButton);
            mGuiMouseDown = false;
        }
    } else {
        const double degreesPerCount = mSettings.mouseSensitivity;
        const float invert = mSettings.invertLook ? -1.0f : 1.0f;
        mYawStep = Ogre::Degree(static_cast<float>(-state.X.rel * degreesPerCount)) + padYaw(evt.timeSinceLastFrame);
        mPitchStep =
            (Ogre::Degree(static_cast<float>(-state.Y.rel * degreesPerCount)) + padPitch(evt.timeSinceLastFrame)) *
            invert;
    }
    return true;
}

void Game::togglePause()
{
    mTimeWindow->show();
    mPaused = !mPaused;
    if (mPaused) {
        holdBackMenuInput();
        // A charge started by a tap ends as a held one whose key is let go.
        mChargeTrigger.cancel();
    }
    logEvent(mPaused ? GameEvents::PAUSED : GameEvents::RESUMED);
    mMenuWindow->setVisible(!mMenuWindow->isVisible());
    CEGUI::MouseCursor& cursor = guiContext().getMouseCursor();
    if (cursor.isVisible())
        cursor.hide();
    else
        cursor.show();
    // Mouse look needs the pointer held in the window; the menu leaves it to the desktop.
    grabPointer(!mPaused);
}

void Game::dropHeldInput()
{
    // A shot being charged is dropped rather than fired.
    const bool charging = mKeyStates[OIS::KC_SPACE];
    mChargeTrigger.cancel();
    for (auto& key : mKeyStates)
        key.second = false;
    mPadStates.fill(false);
    if (charging) {
        mCharge = 0;
        mChargeBar->setProgress(BAR_AFTER_SHOT);
    }
}

void Game::windowFocusChange(Ogre::RenderWindow* window)
{
    const bool focusBefore = mInputFocus;
    ShellFrameListener::windowFocusChange(window);
    if (window != mRenderWindow)
        return;
    // The base forgot the keys held across a change of the focus: nothing acts on their release. An
    // event that left the focus here costs nothing.
    if (mInputFocus != focusBefore)
        dropHeldInput();
    // A menu button held down stays unpushed: its release, seen or not, is no click.
    if (mInputFocus != focusBefore && mGuiMouseDown) {
        if (CEGUI::Window* pushed = guiContext().getInputCaptureWindow())
            pushed->releaseInput();
        mGuiMouseDown = false;
    }
    // Away from the window, play stops as ESC stops it, and the pointer goes back to the desktop.
    if (!mWindowFocused && mGameStarted && !mPaused)
        togglePause();
}

bool Game::isIdle() const
{
    // Nothing moves in the menu: unless the player is at it, a few frames a second show all there is.
    return mPaused && (!mWindowFocused || mQuietSeconds >= QUIET_SECONDS_BEFORE_IDLE);
}
