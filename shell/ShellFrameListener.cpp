#include "ShellFrameListener.h"

#include "DesktopMouse.h"
#include "DesktopWindow.h"
#include "FrameTrace.h"
#include "KeyLabels.h"
#include "Gamepads.h"
#include "LatchedKeyboard.h"
#include "MouseLook.h"
#include "ShellFacts.h"
#include "VideoMode.h"

#include <OgreCamera.h>
#include <OgreLogManager.h>
#include <OgreMaterialManager.h>
#include <OgreRenderSystem.h>
#include <OgreRenderWindow.h>
#include <OgreRoot.h>
#include <OgreSceneNode.h>
#include <OgreStringConverter.h>
#include <Overlay/OgreOverlay.h>
#include <Overlay/OgreOverlayElement.h>
#include <Overlay/OgreOverlayManager.h>

#include <array>
#include <chrono>
#include <clocale>

const char* const ShellFrameListener::STATISTICS_OVERLAY = "Core/DebugOverlay";
bool ShellFrameListener::sShowCameraDetails = false;

ShellFrameListener::ShellFrameListener(Ogre::RenderWindow* window, Ogre::Camera* camera, bool bufferedKeys,
                                       bool bufferedMouse, bool bufferedJoystick)
    : mActiveCamera(camera), mMoveVector(Ogre::Vector3::ZERO), mSpeedFactor(0), mRenderWindow(window),
      mShowStatistics(true), mScreenshotCount(0), mMoveStep(0), mTurnStep(0), mToggleDelay(0), mYawStep(0),
      mPitchStep(0), mFilterMode(Ogre::TFO_BILINEAR), mAnisotropyLevel(1), mPolygonModeIndex(0),
      mMoveUnitsPerSecond(100), mTurnDegreesPerSecond(36), mStatisticsOverlay(nullptr), mInputSystem(nullptr),
      mMouseDevice(nullptr), mKeyboardDevice(nullptr), mJoystickDevice(nullptr), mDesktopMouse(nullptr),
      mLatchedKeyboard(nullptr), mKeyboardEvents(nullptr), mWindowFocused(true), mQuietSeconds(0), mKeysSeen(),
      mFullScreenKeyDown(false), mWindowedWidth(0), mWindowedHeight(0)
{
    mStatisticsOverlay = Ogre::OverlayManager::getSingleton().getByName(STATISTICS_OVERLAY);

    Ogre::LogManager::getSingletonPtr()->logMessage(kInputStartedLine);

    size_t windowHandle = 0;
    mRenderWindow->getCustomAttribute("WINDOW", &windowHandle);
    void* display = nullptr;
    mRenderWindow->getCustomAttribute("XDISPLAY", &display);
    // The keyboard is never grabbed, so the desktop's shortcuts keep working. The mouse is the
    // desktop's pointer, grabbed only when asked (the input library's own mouse would grab it from
    // the start and move it into a corner of the window).
    OIS::ParamList params;
    params.insert(std::make_pair(std::string("WINDOW"), std::to_string(windowHandle)));
    params.insert(std::make_pair(std::string("x11_keyboard_grab"), std::string("false")));
    mInputSystem = OIS::InputManager::createInputSystem(params);

    // Read through its events, whatever the caller asked for: a state read once a frame misses taps.
    mKeyboardEvents = static_cast<OIS::Keyboard*>(mInputSystem->createInputObject(OIS::OISKeyboard, true, ""));
    mLatchedKeyboard = new LatchedKeyboard(mKeyboardEvents);
    mLatchedKeyboard->setBuffered(bufferedKeys);
    mKeyboardDevice = mLatchedKeyboard;
    // Making the keyboard has set LC_CTYPE to the user's locale. The GUI library, which reads its
    // files next, logs an error for each one unless the whole locale is plain "C" (not only
    // LC_NUMERIC): the process stays in "C" until run() gives LC_CTYPE back.
    std::setlocale(LC_ALL, "C");
    mDesktopMouse = new DesktopMouse(display, windowHandle);
    mDesktopMouse->setBuffered(bufferedMouse);
    mMouseDevice = mDesktopMouse;
    try {
        mJoystickDevice =
            static_cast<OIS::JoyStick*>(mInputSystem->createInputObject(OIS::OISJoyStick, bufferedJoystick, ""));
    } catch (...) {
        // Most machines have no joystick; play goes on without one.
        mJoystickDevice = nullptr;
    }
    mGamepads = std::make_unique<Gamepads>();
    windowedSize(mWindowedWidth, mWindowedHeight);

    windowResized(mRenderWindow);
    setStatisticsVisible(true);
    OgreBites::WindowEventUtilities::addWindowEventListener(mRenderWindow, this);
}

ShellFrameListener::~ShellFrameListener()
{
    OgreBites::WindowEventUtilities::removeWindowEventListener(mRenderWindow, this);
    windowClosed(mRenderWindow);
}

Ogre::SceneNode* ShellFrameListener::cameraNode() const
{
    return mActiveCamera->getParentSceneNode();
}

bool ShellFrameListener::anyDeviceUnbuffered() const
{
    return !mMouseDevice->buffered() || !mKeyboardDevice->buffered() ||
           (mJoystickDevice && !mJoystickDevice->buffered());
}

bool ShellFrameListener::frameRenderingQueued(const Ogre::FrameEvent& evt)
{
    if (mRenderWindow->isClosed())
        return false;
    if (mInputReadAhead) {
        mInputReadAhead = false;
        return mReadAheadResult;
    }
    return readInput(evt);
}

void ShellFrameListener::readInputAhead()
{
    using Clock = std::chrono::steady_clock;
    const Clock::time_point now = Clock::now();
    Ogre::FrameEvent evt;
    evt.timeSinceLastFrame =
        mLastReadAhead == Clock::time_point() ? 0 : std::chrono::duration<float>(now - mLastReadAhead).count();
    evt.timeSinceLastEvent = evt.timeSinceLastFrame;
    mLastReadAhead = now;
    // A closed window has given its devices back; the frame itself then says to stop.
    mReadAheadResult = !mRenderWindow->isClosed() && readInput(evt);
    mInputReadAhead = true;
}

bool ShellFrameListener::readInput(const Ogre::FrameEvent& evt)
{
    mKeyboardDevice->capture();
    mMouseDevice->capture();
    if (mJoystickDevice)
        mJoystickDevice->capture();
    const bool padUsed = mGamepads->poll();
    noteInput(evt.timeSinceLastFrame, padUsed);
    traceInput();
    toggleFullScreenOnKey();

    const Ogre::Vector3 previousMove = mMoveVector;
    const float frameTime = evt.timeSinceLastFrame;
    const bool unbuffered = anyDeviceUnbuffered();
    if (unbuffered) {
        if (mToggleDelay >= 0)
            mToggleDelay -= frameTime;
        mMoveStep = mMoveUnitsPerSecond * frameTime;
        mTurnStep = mTurnDegreesPerSecond * frameTime;
        mYawStep = 0;
        mPitchStep = 0;
        mMoveVector = Ogre::Vector3::ZERO;
    }

    if (!mKeyboardDevice->buffered() && !pollKeyboard(evt))
        return false;
    if (!mMouseDevice->buffered() && !pollMouse(evt))
        return false;

    // With no key held the camera glides on in its last direction and slows down.
    if (mMoveVector == Ogre::Vector3::ZERO) {
        mSpeedFactor -= frameTime * 0.3f;
        mMoveVector = previousMove;
    } else {
        mSpeedFactor += frameTime;
    }
    mSpeedFactor = Ogre::Math::Clamp(mSpeedFactor, 0.0f, 1.0f);
    mMoveVector *= mSpeedFactor;

    if (unbuffered)
        applyCameraMotion();
    traceView();
    return true;
}

bool ShellFrameListener::frameEnded(const Ogre::FrameEvent&)
{
    refreshStatistics();
    return true;
}

void ShellFrameListener::refreshStatistics()
{
    static const std::string currFps = "Current FPS: ";
    static const std::string bestFps = "Best FPS: ";
    static const std::string worstFps = "Worst FPS: ";
    static const std::string tris = "Triangle Count: ";
    static const std::string batches = "Batch Count: ";

    // The current rate is always the rate drawn now. Frames drawn slowly on purpose say nothing of
    // how fast the game can draw: the best and worst keep what they showed before idling, and start
    // afresh once full-rate drawing resumes (from its first whole second on, when the engine has
    // measured one). Until full-rate drawing has been measured they show what there is.
    const bool idle = isIdle();
    if (mWasIdle && !idle)
        mRenderWindow->resetStatistics();
    mWasIdle = idle;
    const Ogre::RenderTarget::FrameStats& stats = mRenderWindow->getStatistics();
    showStatistic(CURRENT_FPS, currFps + Ogre::StringConverter::toString(stats.lastFPS));
    if ((!idle && stats.bestFPS > 0) || !mFullRateMeasured) {
        mFullRateMeasured = !idle && stats.bestFPS > 0;
        // Before the engine's first whole second there is no frame time to show.
        const bool measured = stats.bestFPS > 0;
        showStatistic(BEST_FPS, bestFps + Ogre::StringConverter::toString(stats.bestFPS) +
                                    (measured ? " " + Ogre::StringConverter::toString(stats.bestFrameTime) + " ms" : ""));
        showStatistic(WORST_FPS, worstFps + Ogre::StringConverter::toString(measured ? stats.worstFPS : 0.0f) +
                                     (measured ? " " + Ogre::StringConverter::toString(stats.worstFrameTime) + " ms" : ""));
    }
    showStatistic(TRIANGLES, tris + Ogre::StringConverter::toString(stats.triangleCount));
    showStatistic(BATCHES, batches + Ogre::StringConverter::toString(stats.batchCount));
    showStatistic(STATUS, mStatusText);
}

void ShellFrameListener::showStatistic(StatisticsLine line, const std::string& caption)
{
    static const char* const names[STATISTICS_LINES] = {"Core/CurrFps", "Core/BestFps",    "Core/WorstFps",
                                                        "Core/NumTris", "Core/NumBatches", "Core/DebugText"};
    Ogre::OverlayElement*& element = mStatisticsElements[line];
    if (!element) {
        try {
            element = Ogre::OverlayManager::getSingleton().getOverlayElement(names[line]);
        } catch (...) {
            // A missing overlay element only costs its own caption.
            return;
        }
    }
    if (caption == mStatisticsCaptions[line])
        return;
    element->setCaption(caption);
    mStatisticsCaptions[line] = caption;
}

bool ShellFrameListener::pollKeyboard(const Ogre::FrameEvent&)
{
    const float distance = mKeyboardDevice->isKeyDown(OIS::KC_LSHIFT) ? mMoveStep * 10 : mMoveStep;

    if (mKeyboardDevice->isKeyDown(OIS::KC_A))
        mMoveVector.x = -distance;
    if (mKeyboardDevice->isKeyDown(OIS::KC_D))
        mMoveVector.x = distance;
    if (mKeyboardDevice->isKeyDown(OIS::KC_UP) || mKeyboardDevice->isKeyDown(OIS::KC_W))
        mMoveVector.z = -distance;
    if (mKeyboardDevice->isKeyDown(OIS::KC_DOWN) || mKeyboardDevice->isKeyDown(OIS::KC_S))
        mMoveVector.z = distance;
    if (mKeyboardDevice->isKeyDown(OIS::KC_PGUP))
        mMoveVector.y = distance;
    if (mKeyboardDevice->isKeyDown(OIS::KC_PGDOWN))
        mMoveVector.y = -distance;
    if (mKeyboardDevice->isKeyDown(OIS::KC_RIGHT))
        cameraNode()->yaw(-mTurnStep, Ogre::Node::TS_WORLD);
    if (mKeyboardDevice->isKeyDown(OIS::KC_LEFT))
        cameraNode()->yaw(mTurnStep, Ogre::Node::TS_WORLD);

    if (mKeyboardDevice->isKeyDown(OIS::KC_ESCAPE) || mKeyboardDevice->isKeyDown(OIS::KC_Q))
        return false;

    if (mKeyboardDevice->isKeyDown(OIS::KC_F) && mToggleDelay <= 0) {
        mShowStatistics = !mShowStatistics;
        setStatisticsVisible(mShowStatistics);
        mToggleDelay = 1;
    }

    if (mKeyboardDevice->isKeyDown(OIS::KC_T) && mToggleDelay <= 0) {
        switch (mFilterMode) {
        case Ogre::TFO_BILINEAR:
            mFilterMode = Ogre::TFO_TRILINEAR;
            mAnisotropyLevel = 1;
            break;
        case Ogre::TFO_TRILINEAR:
            mFilterMode = Ogre::TFO_ANISOTROPIC;
            mAnisotropyLevel = 8;
            break;
        case Ogre::TFO_ANISOTROPIC:
            mFilterMode = Ogre::TFO_BILINEAR;
            mAnisotropyLevel = 1;
            break;
        default:
            break;
        }
        Ogre::MaterialManager::getSingleton().setDefaultTextureFiltering(
            static_cast<Ogre::TextureFilterOptions>(mFilterMode));
        Ogre::MaterialManager::getSingleton().setDefaultAnisotropy(mAnisotropyLevel);
        setStatisticsVisible(mShowStatistics);
        mToggleDelay = 1;
    }

    if (mKeyboardDevice->isKeyDown(OIS::KC_SYSRQ) && mToggleDelay <= 0) {
        ++mScreenshotCount;
        const std::string name = "screenshot_" + std::to_string(mScreenshotCount) + ".png";
        mRenderWindow->writeContentsToFile(name);
        mToggleDelay = 0.5f;
        mStatusText = "Saved: " + name;
    }

    if (mKeyboardDevice->isKeyDown(OIS::KC_R) && mToggleDelay <= 0) {
        static const Ogre::PolygonMode modes[] = {Ogre::PM_SOLID, Ogre::PM_WIREFRAME, Ogre::PM_POINTS};
        mPolygonModeIndex = (mPolygonModeIndex + 1) % 3;
        mActiveCamera->setPolygonMode(modes[mPolygonModeIndex]);
        mToggleDelay = 0.5f;
    }

    if (mKeyboardDevice->isKeyDown(OIS::KC_P) && mToggleDelay <= 0) {
        sShowCameraDetails = !sShowCameraDetails;
        mToggleDelay = 0.5f;
        if (!sShowCameraDetails)
            mStatusText.clear();
    }

    if (sShowCameraDetails) {
        mStatusText = "P: " + Ogre::StringConverter::toString(mActiveCamera->getDerivedPosition()) + " " +
                      "O: " + Ogre::StringConverter::toString(mActiveCamera->getDerivedOrientation());
    }
    return true;
}

bool ShellFrameListener::pollMouse(const Ogre::FrameEvent&)
{
    const OIS::MouseState& state = mMouseDevice->getMouseState();
    if (state.buttonDown(OIS::MB_Right)) {
        mMoveVector.x += static_cast<float>(state.X.rel * MOUSE_SENSITIVITY);
        mMoveVector.y -= static_cast<float>(state.Y.rel * MOUSE_SENSITIVITY);
    } else {
        mYawStep = Ogre::Degree(static_cast<float>(-state.X.rel * MOUSE_SENSITIVITY));
        mPitchStep = Ogre::Degree(static_cast<float>(-state.Y.rel * MOUSE_SENSITIVITY));
    }
    return true;
}

void ShellFrameListener::applyCameraMotion()
{
    // A turn by nothing still rounds the orientation (a turn about the world's axis takes it apart
    // and puts it together again): a still camera would creep, and the far floor, tiled thousands
    // of times, shimmer from frame to frame.
    Ogre::SceneNode* node = cameraNode();
    if (mYawStep != Ogre::Radian(0))
        node->yaw(mYawStep, Ogre::Node::TS_WORLD);
    if (mPitchStep != Ogre::Radian(0))
        node->pitch(mPitchStep, Ogre::Node::TS_LOCAL);
    node->translate(mMoveVector, Ogre::Node::TS_LOCAL);
}

void ShellFrameListener::setStatisticsVisible(bool show)
{
    if (!mStatisticsOverlay)
        return;
    if (show)
        mStatisticsOverlay->show();
    else
        mStatisticsOverlay->hide();
}

void ShellFrameListener::windowResized(Ogre::RenderWindow* rw)
{
    unsigned int width, height, depth;
    int left, top;
    rw->getMetrics(width, height, depth, left, top);
    for (const OIS::Mouse* mouse : {static_cast<OIS::Mouse*>(mDesktopMouse), mMouseDevice}) {
        if (!mouse)
            continue;
        const OIS::MouseState& state = mouse->getMouseState();
        state.width = width;
        state.height = height;
    }
    // Keeps the picture undistorted whatever shape the window takes.
    if (height > 0)
        mActiveCamera->setAspectRatio(Ogre::Real(width) / Ogre::Real(height));
}

void ShellFrameListener::windowClosed(Ogre::RenderWindow* rw)
{
    if (rw == mRenderWindow)
        releaseDevices();
}

void ShellFrameListener::releaseDevices()
{
    if (!mInputSystem)
        return;
    delete mDesktopMouse;
    mDesktopMouse = nullptr;
    mMouseDevice = nullptr;
    delete mLatchedKeyboard;
    mLatchedKeyboard = nullptr;
    mKeyboardDevice = nullptr;
    mInputSystem->destroyInputObject(mKeyboardEvents);
    mKeyboardEvents = nullptr;
    mInputSystem->destroyInputObject(mJoystickDevice);
    mJoystickDevice = nullptr;
    OIS::InputManager::destroyInputSystem(mInputSystem);
    mInputSystem = nullptr;
    // A pulse under way stops with its pad.
    mGamepads->close();
}

void ShellFrameListener::windowFocusChange(Ogre::RenderWindow* rw)
{
    if (rw != mRenderWindow)
        return;
    // The engine calls this for every focus, map and visibility event. A popup over the window, or
    // another program holding the keyboard for a moment (a global shortcut), leaves the focus here:
    // the keys stay held, but one released meanwhile sent its release to that program.
    const bool focus = desktopFocus();
    mWindowFocused = rw->isVisible() && focus;
    if (focus != mInputFocus) {
        mInputFocus = focus;
        forgetInput();
    } else if (focus && mLatchedKeyboard) {
        mLatchedKeyboard->releaseUnheld([this](OIS::KeyCode key) { return keyHeldNow(key); });
    }
    mGamepads->setFocused(focus);
}

bool ShellFrameListener::desktopFocus() const
{
    void* display = nullptr;
    unsigned long window = 0;
    mRenderWindow->getCustomAttribute("XDISPLAY", &display);
    mRenderWindow->getCustomAttribute("WINDOW", &window);
    return hasInputFocus(display, window);
}

bool ShellFrameListener::keyHeldNow(OIS::KeyCode key)
{
    if (!mKeyboardEvents)
        return true;
    void* display = nullptr;
    mRenderWindow->getCustomAttribute("XDISPLAY", &display);
    // The keysym's name, as the input library maps keysyms to its key codes.
    return keyHeld(display, mKeyboardEvents->getAsString(key));
}

void ShellFrameListener::forgetInput()
{
    // A key or button released while another window had the focus never told us so.
    if (mLatchedKeyboard)
        mLatchedKeyboard->forget();
    if (mDesktopMouse)
        mDesktopMouse->forget();
    mFullScreenKeyDown = false;
}

void ShellFrameListener::setDesktopCursorHidden(bool hidden)
{
    if (mDesktopMouse)
        mDesktopMouse->setCursorHidden(hidden);
}

void ShellFrameListener::grabPointer(bool grab)
{
    if (mDesktopMouse)
        mDesktopMouse->setGrabbed(grab);
}

bool ShellFrameListener::pointerGrabbed() const
{
    return mDesktopMouse && mDesktopMouse->grabbed();
}

bool ShellFrameListener::inputChanged()
{
    // Changes, not states: a key held down for long must not keep the game awake.
    std::array<char, 256> keys;
    mKeyboardDevice->copyKeyStates(keys.data());
    const bool keysChanged = keys != mKeysSeen;
    mKeysSeen = keys;
    if (keysChanged)
        mPadUsedLast = false;
    const OIS::MouseState& mouse = mMouseDevice->getMouseState();
    return keysChanged || mouse.X.rel != 0 || mouse.Y.rel != 0 || mouse.buttons != 0;
}

void ShellFrameListener::traceInput()
{
    if (!FrameTrace::enabled())
        return;
    std::array<char, 256> keys;
    mKeyboardDevice->copyKeyStates(keys.data());
    for (int key = 0; key < 256; ++key) {
        if (keys[key] != mTracedKeys[key])
            FrameTrace::key(key, keys[key]);
    }
    mTracedKeys = keys;
    const OIS::MouseState& mouse = mMouseDevice->getMouseState();
    for (int id = OIS::MB_Left; id <= OIS::MB_Middle; ++id) {
        if (mouse.buttonDown(static_cast<OIS::MouseButtonID>(id)) != ((mTracedButtons >> id) & 1))
            FrameTrace::button(id, mouse.buttonDown(static_cast<OIS::MouseButtonID>(id)));
    }
    mTracedButtons = mouse.buttons;
    if (mouse.X.rel != 0 || mouse.Y.rel != 0)
        FrameTrace::motion(mouse.X.rel, mouse.Y.rel);
}

void ShellFrameListener::traceView()
{
    if (!FrameTrace::enabled())
        return;
    const Ogre::Vector3 look = mActiveCamera->getDerivedDirection();
    FrameTrace::view(Ogre::Math::ATan2(-look.x, -look.z).valueDegrees(),
                     Ogre::Math::ASin(Ogre::Math::Clamp(look.y, -1.0f, 1.0f)).valueDegrees());
}

void ShellFrameListener::noteInput(float frameTime, bool padUsed)
{
    const bool changed = inputChanged();
    mQuietSeconds = changed || padUsed ? 0 : mQuietSeconds + frameTime;
    if (padUsed)
        mPadUsedLast = true;
}

bool ShellFrameListener::keyNewlyDown(OIS::KeyCode key) const
{
    const OIS::Keyboard* latched = mLatchedKeyboard;
    return latched && mKeyboardDevice == latched && mLatchedKeyboard->isKeyNewlyDown(key);
}

bool ShellFrameListener::inputWaiting()
{
    if (!mInputSystem)
        return false;
    // Events are taken, not polled: the next frame's poll still sees every press that came meanwhile.
    const bool keys = mLatchedKeyboard->pump();
    const bool mouse = mDesktopMouse->pump();
    if (!keys && !mouse && !mGamepads->useWaiting())
        return false;
    mQuietSeconds = 0;
    return true;
}

void ShellFrameListener::toggleFullScreenOnKey()
{
    const bool down = mKeyboardDevice->isKeyDown(mFullScreenKey);
    const bool pressed = down && !mFullScreenKeyDown;
    mFullScreenKeyDown = down;
    if (pressed)
        toggleFullScreen();
}

void ShellFrameListener::toggleFullScreen()
{
    setFullScreen(!mRenderWindow->isFullScreen());
    fullScreenToggled(mRenderWindow->isFullScreen());
}

std::string ShellFrameListener::keyLabel(OIS::KeyCode key) const
{
    return ::keyLabel(mKeyboardDevice->getAsString(key));
}

std::string ShellFrameListener::keyWordShown(const std::string& name)
{
    return ::keyWordShown(name);
}

void ShellFrameListener::setFullScreen(bool fullScreen)
{
    if (fullScreen == mRenderWindow->isFullScreen())
        return;
    const unsigned int oldWidth = mRenderWindow->getWidth(), oldHeight = mRenderWindow->getHeight();
    if (fullScreen) {
        mWindowedWidth = oldWidth;
        mWindowedHeight = oldHeight;
        unsigned int width = 0, height = 0;
        fullScreenSize(width, height);
        mRenderWindow->setFullscreen(true, width, height);
    } else {
        mRenderWindow->setFullscreen(false, mWindowedWidth, mWindowedHeight);
    }
    // Leaving full screen, the engine takes the windowed size as the window's at once, so the window
    // system's notice of the change finds nothing new and its listeners never hear of it: the GUI
    // would stay laid out for the full screen, and the mouse's range with it.
    if (mRenderWindow->getWidth() != oldWidth || mRenderWindow->getHeight() != oldHeight)
        windowResized(mRenderWindow);
}

void ShellFrameListener::setWindowedSize(unsigned int width, unsigned int height)
{
    mWindowedWidth = width;
    mWindowedHeight = height;
    if (mRenderWindow->isFullScreen())
        return;
    // The engine's own resize leaves the X window as it is; the window system's notice of the new
    // size then reaches the engine and the listeners as a resize by hand does.
    void* display = nullptr;
    unsigned long window = 0;
    mRenderWindow->getCustomAttribute("XDISPLAY", &display);
    mRenderWindow->getCustomAttribute("WINDOW", &window);
    resizeWindow(display, window, width, height);
}

void ShellFrameListener::windowedSize(unsigned int& width, unsigned int& height) const
{
    width = mRenderWindow->getWidth();
    height = mRenderWindow->getHeight();
    // A window made full screen has the screen's size; the dialog's video mode is what it left.
    const Ogre::RenderSystem* renderer = Ogre::Root::getSingleton().getRenderSystem();
    if (!mRenderWindow->isFullScreen() || !renderer)
        return;
    const Ogre::ConfigOptionMap& options = renderer->getConfigOptions();
    const auto mode = options.find("Video Mode");
    if (mode != options.end())
        videoModeSize(mode->second.currentValue, width, height);
}

void ShellFrameListener::fullScreenSize(unsigned int& width, unsigned int& height) const
{
    void* display = nullptr;
    mRenderWindow->getCustomAttribute("XDISPLAY", &display);
    screenSize(display, width, height);
}
