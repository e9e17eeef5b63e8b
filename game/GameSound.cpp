// Sound effects: the GameSound library of effects, and the Game's side that feeds it.
#include "GameSound.h"

#include "DynamicsRigidBody.h"
#include "DynamicsWorld.h"
#include "Game.h"

#include <OgreCamera.h>
#include <OgreException.h>
#include <OgreLogManager.h>
#include <OgreResourceGroupManager.h>

#include <CEGUI/System.h>
#include <CEGUI/Window.h>

#include <BulletDynamics/Dynamics/btDiscreteDynamicsWorld.h>
#include <BulletDynamics/Dynamics/btRigidBody.h>

#include <algorithm>
#include <string>

#include "Translation.h"

namespace {
// Full gain from this distance in; the camera stands about 80 units from the platform's centre.
const float REFERENCE_DISTANCE = 25;
// Speeds at which an impact is as loud as it gets: a full-charge ball flies at 200.
const float LOUDEST_BALL_HIT = 120;
const float LOUDEST_THUD = 30;
// Every impact loud enough to sound plays at least this gain, so a slow knock stays audible. A
// ball hitting at 6 has strength 0.05 and still plays at 0.08.
const float QUIETEST_GAIN = 0.08f;
// How long the sound on or off notice stays up after the latest toggle.
const float NOTICE_SECONDS = 1.5f;

void logLine(const std::string& line)
{
    Ogre::LogManager::getSingleton().logMessage("Sound: " + line);
}

// Whole files are read here, once: nothing is read from disk during play.
std::string readMedia(const char* name)
{
    // openResource throws an Ogre::Exception when no resource folder holds the name, and the
    // constructor catches it for each file.
    Ogre::DataStreamPtr stream = Ogre::ResourceGroupManager::getSingleton().openResource(
        name, Ogre::ResourceGroupManager::DEFAULT_RESOURCE_GROUP_NAME);
    return stream->getAsString();
}
}

GameSound::GameSound(SoundDevice::Output output) : mDevice(output)
{
    // Without a ready device nothing is loaded, and every buffer keeps its default value.
    if (!mDevice.ready())
        return;
    mDevice.setReferenceDistance(REFERENCE_DISTANCE);
    for (int effect = 0; effect < Sounds::EFFECT_COUNT; ++effect) {
        // A missing file silences only its own effect; the loop goes on to the next one.
        try {
            mBuffers[effect] = mDevice.load(Sounds::FILES[effect], readMedia(Sounds::FILES[effect]));
        } catch (const Ogre::Exception&) {
            logLine(std::string(Sounds::FILES[effect]) +
                    ": not found in the folders resources_d.cfg names; that sound stays silent");
        }
    }
}

void GameSound::advance(float seconds)
{
    mClock += seconds;
    // Drops every pair last heard more than PAIR_INTERVAL ago, so the maps hold only recent
    // contacts. erase hands back the next entry, and the walk goes on from there.
    auto forget = [this](std::map<Pair, float>& times) {
        for (auto it = times.begin(); it != times.end();)
            it = mClock - it->second > PAIR_INTERVAL ? times.erase(it) : std::next(it);
    };
    forget(mLastImpact);
    // Once a touching pair is forgotten, its next touch counts as a new one and sounds again.
    forget(mLastTouch);
}

void GameSound::play(Sounds::Effect effect, const Ogre::Vector3& position, float gain, float pitch)
{
    mDevice.play(mBuffers[effect], position, gain, pitch);
}

void GameSound::playHere(Sounds::Effect effect, float gain, float pitch)
{
    mDevice.play(mBuffers[effect], Ogre::Vector3::ZERO, gain, pitch, true);
}

void GameSound::impact(Sounds::Effect effect, const void* a, const void* b, const Ogre::Vector3& at, float speed)
{
    if (speed < QUIET_SPEED)
        return;
    // A pair heard less than PAIR_INTERVAL ago stays silent, so the contacts Bullet reports step
    // after step for one collision play it only once.
    const auto last = mLastImpact.find(pair(a, b));
    if (last != mLastImpact.end() && mClock - last->second < PAIR_INTERVAL)
        return;
    mLastImpact[pair(a, b)] = mClock;
    // Strength is the speed over the effect's loudest speed, capped at 1. Gain never drops below
    // QUIETEST_GAIN, and pitch rises from 0.9 to 1.1. A ball hitting a barrel at 60 gives strength
    // 0.5, gain 0.5 and pitch 1.0; at 240 both cap, giving gain 1 and pitch 1.1.
    const float loudest = effect == Sounds::BALL_HIT ? LOUDEST_BALL_HIT : LOUDEST_THUD;
    const float strength = std::min(speed / loudest, 1.0f);
    play(effect, at, std::max(strength, QUIETEST_GAIN), 0.9f + 0.2f * strength);
}

bool GameSound::touch(Sounds::Effect effect, const void* a, const void* b, const Ogre::Vector3& at)
{
    // The time is renewed on every call, so a contact reported each step keeps its entry alive
    // against advance and plays only when it starts. The return value says whether it played.
    const bool starts = mLastTouch.find(pair(a, b)) == mLastTouch.end();
    mLastTouch[pair(a, b)] = mClock;
    if (starts)
        play(effect, at);
    return starts;
}

void GameSound::shot(const Ogre::Vector3& at, float fraction)
{
    // The charging loop ends as the shot sounds. Fraction 0 gives gain 0.3 and pitch 0.8, fraction
    // 1 gives 1.0 and 1.3, and a half charge plays at 0.65 and 1.05.
    stopCharge();
    play(Sounds::SHOT, at, 0.3f + 0.7f * fraction, 0.8f + 0.5f * fraction);
}

void GameSound::charge(float fraction)
{
    // Stays quiet whatever the charge, from gain 0.04 to 0.12, while the pitch rises from 0.6 to
    // 1.8 as the charge fills.
    mDevice.loop(mBuffers[Sounds::CHARGE], 0.04f + 0.08f * fraction, 0.6f + 1.2f * fraction);
}

void GameSound::stopCharge()
{
    mDevice.stopLoop();
}

void GameSound::countdown(int secondsLeft)
{
    // Ticks only when the count falls and lands between 5 and 1. Going from 6 to 5 ticks; staying
    // at 5 or reaching 0 does not. A rise only resets the stored value.
    if (secondsLeft < mLastSecondsLeft && secondsLeft >= 1 && secondsLeft <= 5)
        playHere(Sounds::TICK);
    mLastSecondsLeft = secondsLeft;
}

// --- The Game's side -----------------------------------------------------------------------------

void Game::startSound(SoundDevice::Output output)
{
    // Passing this makes it the world's user info, which physicsTicked reads back to reach the
    // Game.
    mSound.reset(new GameSound(output));
    // Bullet calls this after every step it takes, with that step's contacts still in its manifolds.
    static_cast<btDynamicsWorld*>(mPhysicsWorld->bulletWorld())->setInternalTickCallback(&Game::physicsTicked, this);
}

void Game::stopSound()
{
    // The callback is removed before the sound, so no later physics step calls listenToContacts
    // after mSound is gone.
    static_cast<btDynamicsWorld*>(mPhysicsWorld->bulletWorld())->setInternalTickCallback(nullptr);
    mSound.reset();
}

void Game::physicsTicked(btDynamicsWorld* world, btScalar)
{
    static_cast<Game*>(world->getWorldUserInfo())->listenToContacts();
}

Game::SoundRole Game::soundRole(const btCollisionObject* object) const
{
    // Found by comparing with each ball, barrel and arena body in turn. Any other object has no
    // role and makes no sound.
    for (const Ball* ball : mBalls)
        if (ball->rigidBody()->bulletObject() == object)
            return SoundRole::Ball;
    for (const Barrel* barrel : mBarrels)
        if (barrel->rigidBody()->bulletObject() == object)
            return SoundRole::Barrel;
    for (const Dynamics::RigidBody* ground : mArenaBodies)
        if (ground->bulletObject() == object)
            return SoundRole::Ground;
    return SoundRole::None;
}

void Game::listenToContacts()
{
    btDispatcher* dispatcher = mPhysicsWorld->bulletWorld()->getDispatcher();
    for (int i = 0; i < dispatcher->getNumManifolds(); ++i) {
        const btPersistentManifold* manifold = dispatcher->getManifoldByIndexInternal(i);
        const btRigidBody* a = btRigidBody::upcast(manifold->getBody0());
        const btRigidBody* b = btRigidBody::upcast(manifold->getBody1());
        // A pair is skipped when either object is not a rigid body, or when both have zero inverse
        // mass.
        const btScalar inverseMasses = a && b ? a->getInvMass() + b->getInvMass() : 0;
        if (inverseMasses <= 0)
            continue;
        // The solver's impulses over this step, divided by the pair's reduced mass: how much their
        // closing speed changed, which is the impact's speed. A resting contact only holds up weight.
        btScalar impulse = 0;
        btVector3 at(0, 0, 0);
        for (int p = 0; p < manifold->getNumContacts(); ++p) {
            const btManifoldPoint& point = manifold->getContactPoint(p);
            impulse += point.getAppliedImpulse();
            at += point.getPositionWorldOnB();
        }
        // The impulse times the summed inverse masses: a ball with inverse mass 1 and a barrel
        // with 0.25, taking 40 in impulses, give a speed of 50.
        const float speed = static_cast<float>(impulse * inverseMasses);
        if (speed < GameSound::QUIET_SPEED)
            continue;
        // The sound comes from the mean of the contact points.
        at /= static_cast<btScalar>(manifold->getNumContacts());
        const SoundRole first = soundRole(a), second = soundRole(b);
        const auto is = [first, second](SoundRole one, SoundRole other) {
            return (first == one && second == other) || (first == other && second == one);
        };
        const Ogre::Vector3 where(at.x(), at.y(), at.z());
        // Only a ball on a barrel and a barrel on the ground sound here, with the two bodies in
        // either order; a ball on the ground stays silent.
        if (is(SoundRole::Ball, SoundRole::Barrel))
            mSound->impact(Sounds::BALL_HIT, a, b, where, speed);
        else if (is(SoundRole::Barrel, SoundRole::Ground))
            mSound->impact(Sounds::BARREL_THUD, a, b, where, speed);
    }
}

void Game::updateSound(float seconds)
{
    mSound->advance(seconds);
    // The listener follows the active camera every frame, so positioned sounds are heard from the
    // current view.
    mSound->device().setListener(mActiveCamera->getDerivedPosition(), mActiveCamera->getDerivedDirection(),
                                 mActiveCamera->getDerivedUp());
    // The charging loop stops whenever play is paused or over, or the space key is up, so it never
    // outlives the charge.
    if (mPaused || mGameOver || !mKeyStates[OIS::KC_SPACE])
        mSound->stopCharge();
    if (mSoundNotice && mSoundNotice->isVisible()) {
        mSoundNoticeSeconds -= seconds;
        if (mSoundNoticeSeconds <= 0)
            mSoundNotice->hide();
    }
}

void Game::toggleSound()
{
    Settings settings = mSettings;
    settings.sound = !settings.sound;
    changeSettings(settings);
    // Outside the panel nothing else would write it soon.
    saveSettings();
    if (!mSoundNotice)
        mSoundNotice = makeNotice("sound notice");
    // The text follows what mSound reports after the change.
    mSoundNotice->setText(guiString(mSound->enabled() ? _("Sound on") : _("Sound off")));
    mSoundNotice->show();
    // Each toggle restarts the timer that updateSound counts down, so repeated presses keep the
    // notice up.
    mSoundNoticeSeconds = NOTICE_SECONDS;
}
