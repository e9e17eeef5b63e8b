// Barrels: the three kinds, their sizes from the mesh, and copies that keep the kind.
#include "Barrel.h"
#include "CollisionsShape.h"
#include "DynamicsRigidBody.h"
#include "WorldScene.h"

#include <OgreEntity.h>
#include <OgreMesh.h>
#include <OgreSceneManager.h>
#include <OgreSceneNode.h>
#include <OgreSubEntity.h>

#include <BulletCollision/CollisionShapes/btCylinderShape.h>
#include <BulletDynamics/Dynamics/btRigidBody.h>

#include <list>
#include <new>

namespace {
// Adds nothing to WorldScene; the tests get their own fixture name and use its scene manager,
// world, keep() and step().
class BarrelTest : public WorldScene
{
};

// Reads only sub-entity 0, so these checks rely on the barrel's material being on the mesh's first
// sub-mesh.
Ogre::String materialOf(const Barrel& barrel)
{
    return barrel.entity()->getSubEntity(0)->getMaterialName();
}

// Bullet keeps the inverse mass, so the mass is its reciprocal: an inverse of 1/3 gives 3, 1/9
// gives 9. A body with inverse mass 0 would give infinity here.
float massOf(const Barrel& barrel)
{
    return 1 / barrel.rigidBody()->bulletBody()->getInvMass();
}
}

TEST_F(BarrelTest, KindChoosesMaterialAndMass)
{
    // One row per constructor kind: what kind() must report, the material on sub-entity 0 and the
    // mass from the body.
    struct Case
    {
        int kind;
        const char* material;
        float mass;
    };
    // 7 is never used by the levels: it looks and weighs like an ordinary barrel but keeps its value.
    const Case cases[] = {{BARREL_ORDINARY, "RustyBarrel", 3},
                          {BARREL_BONUS, "Examples/GrassFloor", 3},
                          {BARREL_WALL, "Examples/BumpyMetal", 9},
                          {7, "RustyBarrel", 3}};
    // Each barrel gets its own index because the index goes into its entity and body names
    // ("Box4", "defaultBoxRigid4" below), and entity names must be unique within one scene
    // manager.
    int index = 0;
    for (const Case& c : cases) {
        // keep() hands back the pointer it is given, so the new barrel can be checked at once.
        Barrel* barrel = keep(new Barrel(sceneManager(), world(), index++, Ogre::Vector3(0, 10, 0), c.kind));
        EXPECT_EQ(c.kind, barrel->kind());
        EXPECT_EQ(c.material, materialOf(*barrel)) << c.kind;
        EXPECT_FLOAT_EQ(c.mass, massOf(*barrel)) << c.kind;
    }
    // The subclasses take no kind argument; these checks hold them to the same kind, material and
    // mass as Barrel given the matching kind.
    BonusBarrel* bonus = keep(new BonusBarrel(sceneManager(), world(), index++, Ogre::Vector3(0, 10, 0)));
    WallBarrel* wall = keep(new WallBarrel(sceneManager(), world(), index++, Ogre::Vector3(0, 10, 0)));
    EXPECT_EQ(BARREL_BONUS, bonus->kind());
    EXPECT_EQ("Examples/GrassFloor", materialOf(*bonus));
    EXPECT_EQ(BARREL_WALL, wall->kind());
    EXPECT_FLOAT_EQ(9, massOf(*wall));
}

TEST_F(BarrelTest, MarkingsDressBonusAndHeavyBarrelsAndComeOffAgain)
{
    // Ordinary barrels name the same material twice, so marking must leave them unchanged, while
    // the other two kinds switch material and switch back.
    const struct
    {
        int kind;
        const char* plain;
        const char* marked;
    } cases[] = {{BARREL_ORDINARY, "RustyBarrel", "RustyBarrel"},
                 {BARREL_BONUS, "Examples/GrassFloor", "Barrels/BonusMarked"},
                 {BARREL_WALL, "Examples/BumpyMetal", "Barrels/HeavyMarked"}};
    int index = 0;
    for (const auto& c : cases) {
        // Every failure inside this pass of the loop is reported with the kind it happened on.
        SCOPED_TRACE(c.kind);
        Barrel* barrel = keep(new Barrel(sceneManager(), world(), index++, Ogre::Vector3(0, 10, 0), c.kind));
        EXPECT_FALSE(barrel->marked());
        barrel->setMarked(true);
        EXPECT_TRUE(barrel->marked());
        EXPECT_EQ(c.marked, materialOf(*barrel));
        // Unmarking must restore the kind's own material, not keep the marked one and not fall
        // back to the ordinary one.
        barrel->setMarked(false);
        EXPECT_EQ(c.plain, materialOf(*barrel));
    }
}

TEST_F(BarrelTest, AHeavyBarrelMovesAndTurnsLessUnderTheSameBlow)
{
    // The same off-centre blow, in mid-air: a body three times heavier goes a third as fast and,
    // its inertia growing with its mass, turns a third as fast.
    Barrel* ordinary = keep(new Barrel(sceneManager(), world(), 0, Ogre::Vector3(-20, 30, 0), BARREL_ORDINARY));
    Barrel* heavy = keep(new Barrel(sceneManager(), world(), 1, Ogre::Vector3(20, 30, 0), BARREL_WALL));
    // The impulse is along +z at (0, 3, 0) from the centre, so it gives both linear and angular
    // velocity. Linear: 12 / 3 = 4 for the ordinary barrel and 12 / 9 ≈ 1.33 for the heavy one.
    for (Barrel* barrel : {ordinary, heavy})
        barrel->rigidBody()->bulletBody()->applyImpulse(btVector3(0, 0, 12), btVector3(0, 3, 0));
    step(1);

    const btRigidBody* light = ordinary->rigidBody()->bulletBody();
    const btRigidBody* heavier = heavy->rigidBody()->bulletBody();
    // ASSERT stops the test here, so the ratios below are never taken with a zero heavy velocity
    // as the divisor.
    ASSERT_GT(heavier->getLinearVelocity().z(), 0);
    ASSERT_GT(heavier->getAngularVelocity().length(), 0);
    // The ratio is read on z, the axis of the blow. For example, 4 / 1.333 = 3.
    EXPECT_NEAR(3, light->getLinearVelocity().z() / heavier->getLinearVelocity().z(), 1e-3);
    EXPECT_NEAR(3, light->getAngularVelocity().length() / heavier->getAngularVelocity().length(), 1e-3);
}

TEST_F(BarrelTest, StandsWhereToldAsAnUprightCylinderAtRest)
{
    const Ogre::Vector3 position(-7, 10, 0);
    Barrel* barrel = keep(new Barrel(sceneManager(), world(), 4, position, BARREL_ORDINARY));

    // Both names carry the index 4 handed to the constructor.
    EXPECT_TRUE(sceneManager()->hasEntity("Box4"));
    EXPECT_EQ("defaultBoxRigid4", barrel->rigidBody()->getName());
    EXPECT_EQ("Barrel.mesh", barrel->entity()->getMesh()->getName());
    EXPECT_TRUE(barrel->entity()->getCastShadows());

    Ogre::SceneNode* node = barrel->entity()->getParentSceneNode();
    EXPECT_EQ(position, node->getPosition());
    // Compared within 0.01 degrees rather than exactly, so rounding in the quaternion does not
    // fail the test.
    EXPECT_TRUE(node->getOrientation().equals(HALF_TURN, Ogre::Degree(0.01f)));
    EXPECT_EQ(Ogre::Vector3::UNIT_SCALE, node->getScale());

    btRigidBody* body = barrel->rigidBody()->bulletBody();
    EXPECT_FLOAT_EQ(0.6f, body->getRestitution());
    EXPECT_FLOAT_EQ(1.6f, body->getFriction());
    EXPECT_EQ(btVector3(0, 0, 0), body->getLinearVelocity());
    // Barrel.mesh: radius 2.5, height 8, so half extents (2.5, 4, 2.5) x 0.95 with unpadded bounds.
    auto* cylinder = dynamic_cast<btCylinderShape*>(barrel->collisionShape()->getBulletShape());
    ASSERT_NE(nullptr, cylinder);
    // Up axis 1 is y, so the cylinder stands upright along the world's vertical.
    EXPECT_EQ(1, cylinder->getUpAxis());
    // The margin is included, so these numbers are the full collision size: 2.5 × 0.95 = 2.375 and
    // 4 × 0.95 = 3.8.
    const btVector3 half = cylinder->getHalfExtentsWithMargin();
    EXPECT_NEAR(2.375f, half.x(), 1e-5f);
    EXPECT_NEAR(3.8f, half.y(), 1e-5f);
    EXPECT_NEAR(2.375f, half.z(), 1e-5f);
}

TEST_F(BarrelTest, WallBarrelCopiedAsPlainBarrelKeepsItsKindAndIsReleasedOnce)
{
    // Taken before the barrel exists, so the end of the test can show its body left the world
    // exactly once.
    const int bodiesBefore = bodiesInWorld();
    // The barrel lives in raw storage and its destructor is never called, so the only release left
    // is through the copy.
    alignas(WallBarrel) unsigned char storage[sizeof(WallBarrel)];
    Barrel* wall = new (storage) WallBarrel(sceneManager(), world(), 2, Ogre::Vector3(10, 10, 0));

    std::list<Barrel> removed;
    // The list stores a plain Barrel copied from the WallBarrel. The checks below show the copy
    // still reports the wall kind and shares the original's rigid body.
    removed.push_back(*wall);
    // After this the original is only hidden, as checked next; its resources are left for the copy
    // to release.
    wall->markRemoved();
    EXPECT_EQ(BARREL_WALL, removed.front().kind());
    EXPECT_EQ(wall->rigidBody(), removed.front().rigidBody());
    EXPECT_FALSE(wall->entity()->isVisible());

    // Destroying the copy must take the entity, the body and the world's registration with it, and
    // nothing may remain to be released twice.
    removed.clear();
    EXPECT_FALSE(sceneManager()->hasEntity("Box2"));
    EXPECT_EQ(bodiesBefore, bodiesInWorld());
    EXPECT_TRUE(world()->registeredObjects().empty());
}
