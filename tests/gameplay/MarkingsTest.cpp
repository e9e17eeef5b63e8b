// Barrel markings: the setting marks the barrels at once, and on rendered frames every kind stands
// apart from every other by WCAG's 3:1 for graphics, for normal vision and for each dichromacy.
#include "GameplayFixture.h"

#include "Barrel.h"
#include "ColourVision.h"
#include "LevelBuilder.h"

#include <OgreCamera.h>
#include <OgreEntity.h>
#include <OgreSceneNode.h>

#include <algorithm>
#include <cmath>
#include <iomanip>
#include <iostream>
#include <iterator>
#include <map>
#include <sstream>
#include <vector>

using ColourVision::LuminanceGrid;

namespace {
class MarkingsTest : public GameplayTest
{
protected:
    void setMarkings(bool on)
    {
        Settings settings = game().mSettings;
        settings.barrelMarkings = on;
        game().changeSettings(settings);
    }

    std::size_t markedBarrels()
    {
        return std::count_if(game().mBarrels.begin(), game().mBarrels.end(),
                             [](const Barrel* barrel) { return barrel->marked(); });
    }

    // The level's barrels gone as though shot off: the next rules call builds the next level.
    void clearLevel()
    {
        game().clearLevel();
        game().clearRemovedObjects();
        game().updateRules();
    }
};

// Rolls that make the next random barrel of each kind.
const std::map<int, std::vector<float>> ROLLS_FOR = {
    {BARREL_ORDINARY, {0}}, {BARREL_BONUS, {99.5f, 50}}, {BARREL_WALL, {99.5f, 10}}};
const char* const KIND_NAMES[] = {"", "ordinary", "bonus", "heavy"};

// WCAG 2's least contrast for graphics a player must make out.
const double TARGET = 3;
// The barrel's side is cut into cells about as large as the marks' strokes are thick on screen at
// the far row of level 4.
const int COLUMNS = 4, ROWS = 8;

// The part of the barrel's side that faces the camera squarely enough to show its marks whole:
// the middle of its width (the rest turns away) and most of its height.
LuminanceGrid::Area sideOnScreen(const Ogre::Camera& camera, const Barrel& barrel)
{
    const Ogre::AxisAlignedBox box = barrel.entity()->getWorldBoundingBox(true);
    const Ogre::Vector3 centre = box.getCenter(), half = box.getHalfSize();
    const Ogre::Matrix4 toScreen = camera.getProjectionMatrix() * camera.getViewMatrix();
    const auto pixel = [&](const Ogre::Vector3& at) {
        const Ogre::Vector3 ndc = toScreen * at;
        return Ogre::Vector2((ndc.x + 1) / 2 * RenderWindow::WIDTH, (1 - ndc.y) / 2 * RenderWindow::HEIGHT);
    };
    // Across, round the axis as the silhouette is; up and down, the side's edges nearest the camera.
    const float across = 0.6f, up = 0.84f;
    const float left = pixel(centre - Ogre::Vector3(half.x * across, 0, 0)).x;
    const float right = pixel(centre + Ogre::Vector3(half.x * across, 0, 0)).x;
    const float top = pixel(centre + Ogre::Vector3(0, half.y * up, half.z)).y;
    const float bottom = pixel(centre + Ogre::Vector3(0, -half.y * up, half.z)).y;
    return {int(std::lround(left)), int(std::lround(top)), int(std::lround(right)), int(std::lround(bottom))};
}

// The far row's two outer barrels as each vision sees them: [corner][vision], each kind's grid.
struct Sightings
{
    std::map<int, LuminanceGrid> at[2][std::size(ColourVision::VISIONS)];

    // Where two kinds differ most, at the corner where that is least.
    double between(std::size_t vision, int a, int b) const
    {
        return std::min(at[0][vision].at(a).contrastWith(at[0][vision].at(b)),
                        at[1][vision].at(a).contrastWith(at[1][vision].at(b)));
    }
    // How strongly a kind's pattern stands out on it, at the corner where that is least.
    double within(std::size_t vision, int kind) const
    {
        return std::min(at[0][vision].at(kind).patternContrast(), at[1][vision].at(kind).patternContrast());
    }
};
}

TEST_F(MarkingsTest, TheSettingMarksTheBarrelsStandingAndThoseOfLaterLevels)
{
    ScriptedRolls rolls{0, 99.5f, 50, 99.5f, 10}; // ordinary, bonus and wall barrels in turn
    writeFile(SettingsFile::NAME, "barrel_markings = on\n");
    newGame();
    EXPECT_EQ(6u, markedBarrels()) << "read from the file, the first level is marked";

    setMarkings(false);
    EXPECT_EQ(0u, markedBarrels());
    clearLevel();
    ASSERT_EQ(2, game().mLevel);
    EXPECT_EQ(0u, markedBarrels());

    setMarkings(true);
    EXPECT_EQ(18u, markedBarrels()) << "the barrels standing change at once";
    clearLevel();
    EXPECT_EQ(20u, markedBarrels()) << "and the next level's are made marked";
}

// Level 4 from the start camera, its far row's outer barrels measured where they stand: each kind
// in turn at each corner, so that every pair is compared under the same light at the same place.
TEST_F(MarkingsTest, MarkedKindsStandApartOnScreenForEveryColourVision)
{
    // The far row, left three then right three (outermost first); the front row's two wall
    // barrels take no rolls.
    const int arrangements[][6] = {
        {BARREL_ORDINARY, BARREL_BONUS, BARREL_WALL, BARREL_BONUS, BARREL_WALL, BARREL_ORDINARY},
        {BARREL_BONUS, BARREL_WALL, BARREL_ORDINARY, BARREL_WALL, BARREL_ORDINARY, BARREL_BONUS},
        {BARREL_WALL, BARREL_ORDINARY, BARREL_BONUS, BARREL_ORDINARY, BARREL_BONUS, BARREL_WALL},
    };
    Sightings seen[2]; // markings off, on
    newGame();
    TestGame& g = game();
    for (const auto& kinds : arrangements) {
        std::vector<float> percents;
        for (const int kind : kinds)
            percents.insert(percents.end(), ROLLS_FOR.at(kind).begin(), ROLLS_FOR.at(kind).end());
        g.clearLevel();
        g.clearRemovedObjects();
        setMarkings(false);
        {
            ScriptedRolls rolls(percents);
            g.mLevel = 4;
            g.mLevelTimeLimit = g.mLevelBuilder->buildLevel(4);
        }
        ASSERT_TRUE(harness().frames(120, FRAME));
        ASSERT_EQ(8u, g.mBarrels.size()) << "every barrel still standing";
        const auto byX = [](const Barrel* a, const Barrel* b) {
            return a->entity()->getParentSceneNode()->getPosition().x <
                   b->entity()->getParentSceneNode()->getPosition().x;
        };
        const Barrel* corners[] = {*std::min_element(g.mBarrels.begin(), g.mBarrels.end(), byX),
                                   *std::max_element(g.mBarrels.begin(), g.mBarrels.end(), byX)};
        ASSERT_EQ(kinds[0], corners[0]->kind());
        ASSERT_EQ(kinds[3], corners[1]->kind());
        for (const bool on : {false, true}) {
            setMarkings(on);
            harness().render();
            const Ogre::Image picture = RenderWindow::instance().capture();
            // For the docs: each kind whole somewhere, as the player sees them.
            if (&kinds == &arrangements[0])
                harness().screenshot((mRunDir / (on ? "markings-on.png" : "markings-off.png")).string());
            for (int corner = 0; corner < 2; ++corner) {
                const LuminanceGrid::Area area = sideOnScreen(*harness().camera(), *corners[corner]);
                for (std::size_t v = 0; v < std::size(ColourVision::VISIONS); ++v)
                    seen[on].at[corner][v].emplace(
                        corners[corner]->kind(), LuminanceGrid(picture, area, COLUMNS, ROWS, ColourVision::VISIONS[v]));
            }
        }
    }

    // The figures for the record, markings off as well; with them on, each must reach the target.
    const int pairs[][2] = {
        {BARREL_ORDINARY, BARREL_BONUS}, {BARREL_ORDINARY, BARREL_WALL}, {BARREL_BONUS, BARREL_WALL}};
    std::ostringstream table;
    table << std::fixed << std::setprecision(2);
    for (const bool on : {false, true})
        for (std::size_t v = 0; v < std::size(ColourVision::VISIONS); ++v) {
            const char* vision = ColourVision::name(ColourVision::VISIONS[v]);
            table << "markings " << std::left << std::setw(4) << (on ? "on" : "off") << std::setw(14) << vision;
            for (const auto& pair : pairs) {
                const double figure = seen[on].between(v, pair[0], pair[1]);
                table << "  " << KIND_NAMES[pair[0]] << "-" << KIND_NAMES[pair[1]] << " " << figure;
                if (on) {
                    EXPECT_GE(figure, TARGET)
                        << KIND_NAMES[pair[0]] << " and " << KIND_NAMES[pair[1]] << " barrels, " << vision;
                }
            }
            for (const int kind : {BARREL_BONUS, BARREL_WALL}) {
                const double figure = seen[on].within(v, kind);
                table << "  " << KIND_NAMES[kind] << " mark " << figure;
                if (on) {
                    EXPECT_GE(figure, TARGET) << "the " << KIND_NAMES[kind] << " barrel's mark, " << vision;
                }
            }
            table << "\n";
        }
    std::cout << table.str();
}
