/*
 * Builds one barrel target: an entity with the barrel mesh, a node under the scene root, and a
 * cylinder collision shape sized from the mesh's bounding box, all joined through a rigid body.
 * The material follows the kind and the mark. `setMarked` swaps it later, while the subclasses
 * only fix the kind. A new barrel always starts unmarked.
 */
#include "Barrel.h"

#include "CollisionsShape.h"
#include "DynamicsRigidBody.h"
#include "DynamicsWorld.h"
#include "MediaNames.h"

#include <OgreEntity.h>
#include <OgreResourceGroupManager.h>
#include <OgreSceneManager.h>
#include <OgreSceneNode.h>
#include <OgreStringConverter.h>

namespace {
const Ogre::String& RESOURCE_GROUP = Ogre::ResourceGroupManager::AUTODETECT_RESOURCE_GROUP_NAME;

// Ordinary barrels have no mark: the others' marks are what sets them apart.
const char* materialFor(int kind, bool marked)
{
    // `BARREL_ORDINARY`, and any kind value not listed, get rust whatever `marked` says.
    switch (kind) {
    case BARREL_WALL:
        return marked ? Media::HEAVY_MARKED_MATERIAL : Media::METAL_MATERIAL;
    case BARREL_BONUS:
        return marked ? Media::BONUS_MARKED_MATERIAL : Media::GRASS_MATERIAL;
    default:
        return Media::RUST_MATERIAL;
    }
}
}

Barrel::Barrel(Ogre::SceneManager* sceneManager, Dynamics::DynamicsWorld* world, int index, Ogre::Vector3 position,
               int kind)
    : mKind(kind), mMarked(false)
{
    const Ogre::String number = Ogre::StringConverter::toString(index);
    // The entity and body names carry `index`, so each barrel in a scene needs its own index;
    // `LevelBuilder` counts them up.
    mEntity = sceneManager->createEntity("Box" + number, Media::BARREL_MESH, RESOURCE_GROUP);
    mEntity->setCastShadows(true);
    // Half the mesh's bounding size, scaled by `SHAPE_SHRINK`, gives the cylinder's half extents.
    const Ogre::Vector3 half = mEntity->getBoundingBox().getSize() / 2 * SHAPE_SHRINK;
    // `mMarked` is still false here, so this is always the unmarked material. `LevelBuilder::add`
    // applies the mark afterwards.
    mEntity->setMaterialName(materialFor(mKind, mMarked), RESOURCE_GROUP);

    Ogre::SceneNode* node =
        sceneManager->getRootSceneNode()->createChildSceneNode(Ogre::Vector3::ZERO, Ogre::Quaternion::IDENTITY);
    node->attachObject(mEntity);

    mCollisionShape = new Collisions::CylinderCollisionShape(half, Ogre::Vector3::UNIT_Y);
    mBody = new Dynamics::RigidBody("defaultBoxRigid" + number, world, 0, 0);
    // Wall barrels weigh 9 against 3 for the rest.
    const float mass = mKind == BARREL_WALL ? 9 : 3;
    // The half turn stands the mesh on its head; the cylinder's axis stays on y.
    mBody->attachDynamicShape(node, mCollisionShape, 0.6f, 1.6f, mass, position, HALF_TURN);
    mRemoved = false;
}

Barrel::~Barrel()
{
    releaseParts(mCollisionShape);
}

void Barrel::setMarked(bool marked)
{
    mMarked = marked;
    // The material is set again on every call, even when the mark has not changed. Ordinary
    // barrels get rust back either way.
    mEntity->setMaterialName(materialFor(mKind, mMarked), RESOURCE_GROUP);
}

// Only fixes the kind; everything else is `Barrel`'s.
BonusBarrel::BonusBarrel(Ogre::SceneManager* sceneManager, Dynamics::DynamicsWorld* world, int index,
                         Ogre::Vector3 position)
    : Barrel(sceneManager, world, index, position, BARREL_BONUS)
{
}

BonusBarrel::~BonusBarrel() = default;

// Only fixes the kind; everything else is `Barrel`'s.
WallBarrel::WallBarrel(Ogre::SceneManager* sceneManager, Dynamics::DynamicsWorld* world, int index,
                       Ogre::Vector3 position)
    : Barrel(sceneManager, world, index, position, BARREL_WALL)
{
}

WallBarrel::~WallBarrel() = default;
