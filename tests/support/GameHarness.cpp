/*
 * Runs one TestGame against the shared render window fixture, replacing its input devices with
 * scripted ones and calling its frame callbacks directly. The constructor builds a scene manager,
 * camera and light, creates the game in that scene, and records the game's real keyboard, mouse
 * and latch. Only then does it point the game at the harness's own devices. restoreRealDevices and
 * latchKeys switch among these, and mLatch owns any latch the harness makes. The destructor undoes
 * the construction in reverse, so another harness can be built later in the same process.
 */
#include "GameHarness.h"

#include "CollisionsDebugDrawer.h"
#include "DynamicsWorld.h"
#include "Flight.h"
#include "LevelBuilder.h"
#include "RenderWindow.h"

#include <OgreCamera.h>
#include <OgreLight.h>
#include <OgreMeshManager.h>
#include <OgreRenderWindow.h>
#include <OgreRoot.h>
#include <OgreSceneManager.h>
#include <OgreSceneNode.h>
#include <OgreViewport.h>
#include <Overlay/OgreOverlaySystem.h>

#include <CEGUI/RendererModules/Ogre/Renderer.h>

GameHarness::GameHarness(SoundDevice::Output sound)
    : mSceneManager(nullptr), mCamera(nullptr), mFixtureCamera(nullptr), mGame(nullptr), mRealKeyboard(nullptr),
      mRealMouse(nullptr), mRealLatch(nullptr)
{
    // The scene manager and camera must exist before the game, which takes them as constructor
    // arguments.
    buildScene();
    RenderWindow& fixture = RenderWindow::instance();
    // Gravity points down the y axis, and the world is bounded to a cube 20000 units on a side
    // around the origin.
    const Ogre::Vector3 gravity(0, -static_cast<float>(Flight::GRAVITY), 0);
    const Ogre::AxisAlignedBox bounds(Ogre::Vector3(-10000, -10000, -10000), Ogre::Vector3(10000, 10000, 10000));
    mGame = new TestGame(mSceneManager, fixture.window(), mCamera, gravity, bounds, sound);

    // Recorded before any swap, so that restoreRealDevices can hand them back.
    mRealKeyboard = mGame->mKeyboardDevice;
    mRealMouse = mGame->mMouseDevice;
    mRealLatch = mGame->mLatchedKeyboard;
    // A key is held while the scripted events say so, unless a test lets it go unseen.
    mGame->keyHeld = [this](OIS::KeyCode key) { return keyEvents.isKeyDown(key); };
    mGame->mKeyboardDevice = &keyboard;
    mGame->mMouseDevice = &mouse;
    // The pointer is over the window while it lies within the window's size, as the game knows it.
    const OIS::MouseState& pointer = mouse.getMouseState();
    pointer.width = fixture.window()->getWidth();
    pointer.height = fixture.window()->getHeight();
}

GameHarness::~GameHarness()
{
    // The input library can only destroy the devices it made.
    restoreRealDevices();

    // What the game leaves to process exit: its builder, world and drawer.
    LevelBuilder* builder = mGame->mLevelBuilder;
    Dynamics::DynamicsWorld* world = mGame->mPhysicsWorld;
    Collisions::DebugDrawer* drawer = mGame->mPhysicsDebugDrawer;

    // The three pointers were read above because the game's fields are gone once it is deleted.
    delete mGame;
    delete builder;
    delete world;
    // The drawer is detached from its scene node first, so the node keeps no pointer to the
    // deleted object.
    if (drawer->getParentSceneNode())
        drawer->getParentSceneNode()->detachObject(drawer);
    delete drawer;

    // The GUI system goes down before destroyScene removes the scene manager.
    CEGUI::OgreRenderer::destroySystem();
    destroyScene();
}

void GameHarness::restoreRealDevices()
{
    mGame->mKeyboardDevice = mRealKeyboard;
    mGame->mMouseDevice = mRealMouse;
    mGame->mLatchedKeyboard = mRealLatch;
    // The game no longer points at the latch at this point, so it can be destroyed.
    mLatch.reset();
}

void GameHarness::latchKeys()
{
    // The latch is fed from keyEvents; a second call replaces the earlier latch.
    mLatch = std::make_unique<LatchedKeyboard>(&keyEvents);
    mGame->mKeyboardDevice = mLatch.get();
    mGame->mLatchedKeyboard = mLatch.get();
}

void GameHarness::buildScene()
{
    RenderWindow& fixture = RenderWindow::instance();
    mSceneManager = fixture.root()->createSceneManager();
    mSceneManager->addRenderQueueListener(fixture.overlaySystem());

    mCamera = mSceneManager->createCamera("PlayerCam");
    Ogre::SceneNode* node =
        mSceneManager->getRootSceneNode()->createChildSceneNode("PlayerCamNode", Ogre::Vector3(0, 18, 70));
    node->setFixedYawAxis(true);
    node->attachObject(mCamera);
    node->lookAt(Ogre::Vector3(0, 0, -300), Ogre::Node::TS_WORLD);
    mCamera->setNearClipDistance(5);
    // The cast keeps the ratio from being an integer division.
    mCamera->setAspectRatio(Ogre::Real(RenderWindow::WIDTH) / RenderWindow::HEIGHT);
    // The fixture's own camera is kept so that destroyScene can put it back before this scene's
    // camera is destroyed.
    mFixtureCamera = fixture.viewport()->getCamera();
    fixture.viewport()->setCamera(mCamera);

    mSceneManager->setAmbientLight(Ogre::ColourValue(0.5f, 0.5f, 0.5f, 1));
    Ogre::Light* light = mSceneManager->createLight("MainLight");
    mSceneManager->getRootSceneNode()->createChildSceneNode(Ogre::Vector3(20, 80, 50))->attachObject(light);
}

void GameHarness::destroyScene()
{
    RenderWindow& fixture = RenderWindow::instance();
    // This must come before destroySceneManager, which destroys mCamera along with the scene.
    fixture.viewport()->setCamera(mFixtureCamera);
    mSceneManager->removeRenderQueueListener(fixture.overlaySystem());
    fixture.root()->destroySceneManager(mSceneManager);
    // The next game makes the floor mesh again under the same name.
    Ogre::MeshManager::getSingleton().remove("FloorPlane", Ogre::ResourceGroupManager::DEFAULT_RESOURCE_GROUP_NAME);
}

bool GameHarness::frame(float timeSinceLastFrame, float timeSinceLastEvent)
{
    Ogre::FrameEvent event;
    event.timeSinceLastFrame = timeSinceLastFrame;
    event.timeSinceLastEvent = timeSinceLastEvent;
    // Each callback runs even after an earlier one returns false, because the call stands left of
    // &&, so the frame always completes.
    bool keepGoing = mGame->frameStarted(event);
    keepGoing = mGame->frameRenderingQueued(event) && keepGoing;
    keepGoing = mGame->frameEnded(event) && keepGoing;
    return keepGoing;
}

bool GameHarness::frames(int count, float seconds)
{
    bool keepGoing = true;
    // All count frames run whatever their results; a count of zero or less returns true.
    for (int i = 0; i < count; ++i)
        keepGoing = frame(seconds) && keepGoing;
    return keepGoing;
}

void GameHarness::render()
{
    RenderWindow::instance().renderFrame();
}

void GameHarness::screenshot(const std::string& path)
{
    RenderWindow::instance().renderTo(path);
}
