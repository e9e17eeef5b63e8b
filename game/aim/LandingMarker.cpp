/*
 * Predicts where a shot fired now would first touch one of the given surfaces, and draws that
 * prediction. predict samples the ball's closed-form flight from the eye at each physics step. At
 * each sample, touch places a sphere probe of the ball's radius there, tests it against every
 * surface that mayReach lets through, and keeps the deepest contact through DeepestContact. show
 * then rebuilds the ring around the contact point and the dotted arc along the sampled path, or
 * hides both when nothing was touched. The probe, the two manual objects and the scene node they
 * share are made once in the constructor and reused for every prediction.
 */
#include "LandingMarker.h"

#include "Ball.h"
#include "CollisionsConversions.h"
#include "DynamicsRigidBody.h"
#include "DynamicsWorld.h"
#include "Flight.h"
#include "MediaNames.h"

#include <OgreManualObject.h>
#include <OgreMath.h>
#include <OgreResourceGroupManager.h>
#include <OgreSceneManager.h>
#include <OgreSceneNode.h>

#include <BulletCollision/CollisionDispatch/btCollisionObject.h>
#include <BulletCollision/CollisionDispatch/btCollisionWorld.h>
#include <BulletCollision/CollisionShapes/btStaticPlaneShape.h>
#include <LinearMath/btAabbUtil2.h>

namespace {
// A minute of flight: any shot has come down long before.
const int MAX_STEPS = 3600;
// The ring clears the drawn surface, which is a little larger than its shape (SHAPE_SHRINK).
const float RING_LIFT = 0.2f;
// The ring's inner and outer edges, as multiples of the ball's radius.
const float RING_INNER = 1.1f;
const float RING_OUTER = 1.6f;
const int RING_SEGMENTS = 32;
// The distance between dots along the arc, and the most dots drawn, the first one included.
const float DOT_SPACING = 2;
const int MAX_DOTS = 400;

// The deepest touching or penetrating contact of the probe with one surface.
struct DeepestContact : public btCollisionWorld::ContactResultCallback
{
    explicit DeepestContact(const btCollisionObject* probe) : mProbe(probe) {}

    btScalar addSingleResult(btManifoldPoint& point, const btCollisionObjectWrapper* object0, int, int,
                             const btCollisionObjectWrapper*, int, int) override
    {
        // A distance above zero is a gap, not a contact. A negative distance is a penetration, so
        // a smaller one is deeper, and only a deeper point replaces the one kept.
        if (point.getDistance() > 0 || (mHit && point.getDistance() >= mDepth))
            return 1;
        mHit = true;
        mDepth = point.getDistance();
        // The normal on B points from B towards A.
        const bool probeFirst = object0->getCollisionObject() == mProbe;
        // The kept point and normal are the surface's. With the probe as A, the surface is B and
        // its normal already points out towards the probe. With the probe as B, the normal is
        // turned round.
        mPoint = Collisions::toOgre(probeFirst ? point.getPositionWorldOnB() : point.getPositionWorldOnA());
        mNormal = Collisions::toOgre(probeFirst ? point.m_normalWorldOnB : -point.m_normalWorldOnB);
        return 1;
    }

    const btCollisionObject* mProbe;
    bool mHit = false;
    btScalar mDepth = 0;
    Ogre::Vector3 mPoint;
    Ogre::Vector3 mNormal;
};

// Whether the probe ball may reach the surface at all: the exact test is far dearer.
bool mayReach(const btCollisionObject& surface, const btVector3& centre, btScalar radius)
{
    const btCollisionShape* shape = surface.getCollisionShape();
    const btTransform& place = surface.getWorldTransform();
    if (shape->getShapeType() == STATIC_PLANE_PROXYTYPE) {
        // A plane's bounds are the whole world.
        const btStaticPlaneShape* plane = static_cast<const btStaticPlaneShape*>(shape);
        const btVector3 normal = place.getBasis() * plane->getPlaneNormal();
        // This moves the plane's constant into world space, and the centre's signed distance from
        // the plane must then be within the radius. A ground plane with normal up and constant 0,
        // placed at height -5, gets constant -5. A centre at height -3 with radius 1 lies 2 above
        // it and cannot reach.
        const btScalar constant = plane->getPlaneConstant() + normal.dot(place.getOrigin());
        return normal.dot(centre) - constant <= radius;
    }
    btVector3 low, high;
    shape->getAabb(place, low, high);
    // Any other shape: its bounding box is tested against the cube that holds the probe sphere.
    const btVector3 reach(radius, radius, radius);
    return TestAabbAgainstAabb2(low, high, centre - reach, centre + reach);
}

void beginSection(Ogre::ManualObject* object, const char* material, Ogre::RenderOperation::OperationType type)
{
    // The first call creates section 0 with its material and type, and later calls rebuild that
    // same section, so both are fixed by the first call.
    if (object->getSections().empty())
        object->begin(material, type, Ogre::ResourceGroupManager::AUTODETECT_RESOURCE_GROUP_NAME);
    else
        object->beginUpdate(0);
}
}

LandingMarker::LandingMarker(Ogre::SceneManager* sceneManager, Dynamics::DynamicsWorld* world, float gravity,
                             std::vector<Dynamics::RigidBody*> surfaces)
    : mSceneManager(sceneManager), mWorld(world), mGravity(gravity), mSurfaces(std::move(surfaces)),
      mProbeShape(Ball::radius()), mProbe(new btCollisionObject()), mRing(sceneManager->createManualObject()),
      mArc(sceneManager->createManualObject())
{
    // The probe points at mProbeShape, which is declared before mProbe, so the probe is destroyed
    // first. The probe is never added to the world; it is only handed to contactPairTest.
    mProbe->setCollisionShape(&mProbeShape);
    Ogre::SceneNode* node = sceneManager->getRootSceneNode()->createChildSceneNode();
    // Ring and arc share one node and start hidden. They are dynamic because show rebuilds them
    // for each prediction.
    for (Ogre::ManualObject* object : {mRing, mArc}) {
        object->setDynamic(true);
        object->setCastShadows(false);
        object->setVisible(false);
        node->attachObject(object);
    }
}

LandingMarker::~LandingMarker()
{
    // The node is reached through the ring, so it is fetched before the objects are destroyed.
    Ogre::SceneNode* node = mRing->getParentSceneNode();
    mSceneManager->destroyManualObject(mRing);
    mSceneManager->destroyManualObject(mArc);
    mSceneManager->destroySceneNode(node);
}

LandingMarker::Landing LandingMarker::predict(const Ogre::Vector3& eye, const Ogre::Vector3& view, float charge)
{
    const Ogre::Vector3 direction = view.normalisedCopy();
    const Flight::Point from{eye.x, eye.y, eye.z};
    const Flight::Point along{direction.x, direction.y, direction.z};
    const double speed = Flight::launchSpeed(charge);

    // The physics looks for contacts after each step: the ball lands where it first overlaps a surface.
    Landing landing;
    // Step 0 is the launch point itself, and up to MAX_STEPS + 1 samples are tried. A miss returns
    // found as false together with the whole path.
    for (int step = 0; step <= MAX_STEPS; ++step) {
        // Each position comes from the closed-form flight at that step's time, so errors do not
        // build up from one step to the next.
        const Flight::Point at = Flight::position(from, along, speed, mGravity, step * Flight::STEP_SECONDS);
        const Ogre::Vector3 centre(static_cast<float>(at.x), static_cast<float>(at.y), static_cast<float>(at.z));
        landing.path.push_back(centre);
        // Every sample goes into path before its test, so the landing sample is the last one in
        // path.
        if (touch(centre, landing)) {
            landing.found = true;
            landing.step = step;
            break;
        }
    }
    return landing;
}

bool LandingMarker::touch(const Ogre::Vector3& centre, Landing& landing)
{
    const btVector3 position = Collisions::toBullet(centre);
    // The one probe is moved to each sample in turn.
    mProbe->getWorldTransform().setOrigin(position);
    DeepestContact deepest(mProbe.get());
    // A single callback serves all the surfaces, so the deepest contact with any of them wins.
    for (Dynamics::RigidBody* surface : mSurfaces) {
        if (mayReach(*surface->bulletObject(), position, mProbeShape.getRadius()))
            mWorld->bulletWorld()->contactPairTest(mProbe.get(), surface->bulletObject(), deepest);
    }
    // point and normal change only on a hit; otherwise they keep their defaults.
    if (deepest.mHit) {
        landing.point = deepest.mPoint;
        landing.normal = deepest.mNormal;
    }
    return deepest.mHit;
}

void LandingMarker::show(const Ogre::Vector3& eye, const Ogre::Vector3& view, float charge)
{
    const Landing landing = predict(eye, view, charge);
    if (!landing.found) {
        hide();
        return;
    }
    drawRing(landing);
    drawArc(landing);
    mRing->setVisible(true);
    mArc->setVisible(true);
}

void LandingMarker::hide()
{
    mRing->setVisible(false);
    mArc->setVisible(false);
}

bool LandingMarker::isVisible() const
{
    // Ring and arc are shown and hidden together, so the ring answers for both.
    return mRing->isVisible();
}

void LandingMarker::drawRing(const Landing& landing)
{
    const Ogre::Vector3 normal = landing.normal.normalisedCopy();
    // Two directions at right angles to the normal span the surface's plane, and the ring is drawn
    // around them.
    const Ogre::Vector3 across = normal.perpendicular();
    const Ogre::Vector3 along = normal.crossProduct(across);
    // The ring is lifted along the normal so that the surface does not hide it.
    const Ogre::Vector3 centre = landing.point + normal * RING_LIFT;
    const float radius = mProbeShape.getRadius();
    beginSection(mRing, Media::LANDING_RING_MATERIAL, Ogre::RenderOperation::OT_TRIANGLE_STRIP);
    // Outer and inner vertices alternate to build the strip. i runs up to RING_SEGMENTS inclusive,
    // so the last pair repeats the first and closes the ring: 33 pairs, 66 vertices.
    for (int i = 0; i <= RING_SEGMENTS; ++i) {
        const Ogre::Radian angle(Ogre::Math::TWO_PI * static_cast<float>(i) / RING_SEGMENTS);
        const Ogre::Vector3 spoke = across * Ogre::Math::Cos(angle) + along * Ogre::Math::Sin(angle);
        mRing->position(centre + spoke * radius * RING_OUTER);
        mRing->position(centre + spoke * radius * RING_INNER);
    }
    mRing->end();
}

void LandingMarker::drawArc(const Landing& landing)
{
    // Evenly spaced along the path, however fast the ball goes.
    beginSection(mArc, Media::LANDING_ARC_MATERIAL, Ogre::RenderOperation::OT_POINT_LIST);
    // path always holds at least the launch point, which becomes the first dot.
    mArc->position(landing.path.front());
    int dots = 1;
    // sinceDot is how far the last dot lies behind the end of the segment just walked.
    float sinceDot = 0;
    for (size_t i = 1; i < landing.path.size() && dots < MAX_DOTS; ++i) {
        const Ogre::Vector3& start = landing.path[i - 1];
        const Ogre::Vector3 segment = landing.path[i] - start;
        const float length = segment.length();
        // Samples that coincide give no direction and are skipped.
        if (length <= 0)
            continue;
        // The first dot in this segment falls where the spacing since the last dot runs out.
        float at = DOT_SPACING - sinceDot;
        for (; at <= length && dots < MAX_DOTS; at += DOT_SPACING, ++dots)
            mArc->position(start + segment * (at / length));
        // With length 5 and sinceDot 0, dots fall at 2 and 4; at ends at 6, and sinceDot becomes
        // 1, so the next segment's first dot is at 1. A segment too short for a dot adds its whole
        // length: sinceDot 1 and length 0.5 leave at at 1 and sinceDot at 1.5.
        sinceDot = length - (at - DOT_SPACING);
    }
    mArc->end();
}
