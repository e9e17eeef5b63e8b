/*
 * Builds each level by placing barrels at fixed positions and returns the level's time limit.
 * `addRandomBarrel` picks a kind with two rolls, while `addWallBarrel` always adds a wall barrel.
 * Every barrel then passes through `add`, which applies the current marking, appends it to the
 * shared list and advances the index used to name the next one. Each level sets its own special
 * threshold before placing barrels.
 */
#include "LevelBuilder.h"

#include "Barrel.h"

#include <OgreMath.h>

#include <algorithm>

namespace {
const int FIRST_LEVEL = 1;
const int END_LEVEL = 5;
// Barrels in a row stand this far apart in x.
const int SPACING = 6;
}

LevelBuilder::LevelBuilder(Ogre::SceneManager* sceneManager, Dynamics::DynamicsWorld* world,
                           std::list<Barrel*>* barrelList)
    : mSceneManager(sceneManager), mWorld(world), mBarrelList(barrelList), mNextBarrelIndex(0), mSpecialThreshold(99),
      mMarkings(false)
{
}

float LevelBuilder::buildLevel(int n)
{
    // The clamp maps 0 to level 1 and 7 to level 5. Level 5 takes the default branch, which adds
    // no barrels and gives a time of 0.
    switch (std::clamp(n, FIRST_LEVEL, END_LEVEL)) {
    case 1:
        return buildLevel1();
    case 2:
        return buildLevel2();
    case 3:
        return buildLevel3();
    case 4:
        return buildLevel4();
    default:
        return 0;
    }
}

float LevelBuilder::buildLevel1()
{
    // A threshold of 99 makes the first barrel special only on a roll of 99 or more. Six ordinary
    // barrels in a row bring it down to 69.
    mSpecialThreshold = 99;
    for (int i = 0; i < 4; ++i)
        addRandomBarrel(Ogre::Vector3(SPACING * i - 7, 10, 0));
    for (int i = 0; i < 2; ++i)
        addRandomBarrel(Ogre::Vector3(SPACING * i - 4, 18, 0));
    return 31;
}

float LevelBuilder::buildLevel2()
{
    mSpecialThreshold = 99;
    buildPyramidRows();
    return 36;
}

float LevelBuilder::buildLevel3()
{
    // At 60, the first barrel is special for any roll of 60 or above, about two in five.
    mSpecialThreshold = 60;
    buildPyramidRows();
    for (int i = 0; i < 2; ++i)
        addRandomBarrel(Ogre::Vector3(SPACING * i + 1, 40, 0));
    return 41;
}

float LevelBuilder::buildLevel4()
{
    mSpecialThreshold = 60;
    for (int i = 0; i < 3; ++i)
        addRandomBarrel(Ogre::Vector3(SPACING * i - 20, 10, -5));
    addWallBarrel(Ogre::Vector3(-10, 10, 0));
    for (int i = 0; i < 3; ++i)
        addRandomBarrel(Ogre::Vector3(20 - SPACING * i, 10, -5));
    addWallBarrel(Ogre::Vector3(10, 10, 0));
    return 41;
}

void LevelBuilder::buildPyramidRows()
{
    // Rows of 6, 5, 4 and 3 barrels, 18 in all, rising in y from 10 to 32.
    for (int i = 0; i < 6; ++i)
        addRandomBarrel(Ogre::Vector3(SPACING * i - 12, 10, 0));
    for (int i = 0; i < 5; ++i)
        addRandomBarrel(Ogre::Vector3(SPACING * i - 9, 18, 0));
    for (int i = 0; i < 4; ++i)
        addRandomBarrel(Ogre::Vector3(SPACING * i - 5, 26, 0));
    for (int i = 0; i < 3; ++i)
        addRandomBarrel(Ogre::Vector3(SPACING * i - 2, 32, 0));
}

void LevelBuilder::setMarkings(bool on)
{
    mMarkings = on;
    // Reaches every barrel in the list, including any this builder did not make.
    for (Barrel* barrel : *mBarrelList)
        barrel->setMarked(on);
}

void LevelBuilder::addRandomBarrel(const Ogre::Vector3& position)
{
    const float roll = Ogre::Math::RangeRandom(0, 100);
    // Only ordinary barrels lower the threshold, 5 at a time. From 99, twenty ordinary barrels
    // bring it to -1, and after that every roll gives a special barrel.
    if (static_cast<float>(mSpecialThreshold) > roll) {
        add(new Barrel(mSceneManager, mWorld, mNextBarrelIndex, position, BARREL_ORDINARY));
        mSpecialThreshold -= 5;
    } else if (Ogre::Math::RangeRandom(0, 100) < 40) {
        add(new WallBarrel(mSceneManager, mWorld, mNextBarrelIndex, position));
    } else {
        add(new BonusBarrel(mSceneManager, mWorld, mNextBarrelIndex, position));
    }
}

void LevelBuilder::addWallBarrel(const Ogre::Vector3& position)
{
    add(new WallBarrel(mSceneManager, mWorld, mNextBarrelIndex, position));
}

void LevelBuilder::add(Barrel* barrel)
{
    // The barrel's constructor has already read `mNextBarrelIndex` for its names, so the increment
    // must come after construction. Otherwise two barrels would share a name or an index would be
    // skipped.
    barrel->setMarked(mMarkings);
    mBarrelList->push_back(barrel);
    ++mNextBarrelIndex;
}
