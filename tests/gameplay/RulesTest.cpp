// The referee: bodies placed against the floor plane or each other, then one rules call at a time.
#include "GameplayFixture.h"

#include "BodyPlacement.h"
#include "DynamicsRigidBody.h"
#include "LevelBuilder.h"

#include <OgreEntity.h>
#include <OgreSceneManager.h>

#include <BulletCollision/CollisionShapes/btCollisionShape.h>
#include <BulletCollision/NarrowPhaseCollision/btManifoldPoint.h>
#include <BulletDynamics/Dynamics/btRigidBody.h>

#include <CEGUI/Window.h>

#include <sys/stat.h>

namespace {
// Far from the platform and the level's own barrels.
const Ogre::Vector3 AWAY(60, 0, 0);
// Depth by which a body is sunk into the floor or into another body, so that their contact has a
// distance below zero. The contact callback counts zero or less as a hit and anything above as
// none.
const float OVERLAP = 0.05f;


enum class BarrelAt
{
    Floor, // sunk a little into the floor plane
    Air    // well above it
};

enum class BallAt
{
    None,
    NewestAgainstBarrel,
    OlderAgainstBarrel, // a newer ball is elsewhere
    Floor
};

// One row of the table: the setup (barrel kind and place, ball place, charge step before) and what
// a single updateRules call must do. That is whether the barrel goes, the seconds added to
// mLevelTimeLimit, the charge step after, and whether the ball goes. The name becomes the test's
// name.
struct RuleCase
{
    const char* name;
    int kind;
    BarrelAt barrelAt;
    BallAt ballAt;
    float chargeStepBefore;
    bool barrelRemoved;
    float secondsAdded;
    float chargeStepAfter;
    bool ballRemoved;
};

// Lets the test framework print a failing case by its name rather than as raw bytes.
std::ostream& operator<<(std::ostream& out, const RuleCase& c)
{
    return out << c.name;
}
}

class RulesTest : public GameplayTest
{
protected:
    // A barrel of the given kind; sunk into the floor by OVERLAP, or hanging in the air.
    Barrel* placeBarrel(int kind, BarrelAt where, const Ogre::Vector3& at = AWAY)
    {
        TestGame& g = game();
        // Indices start at 1000 and rise with the list's size, e.g. 1006 after newGame's six
        // barrels.
        const int index = 1000 + static_cast<int>(g.mBarrels.size());
        Barrel* barrel = nullptr;
        if (kind == BARREL_BONUS)
            barrel = new BonusBarrel(g.mSceneManager, g.mPhysicsWorld, index, at);
        else if (kind == BARREL_WALL)
            barrel = new WallBarrel(g.mSceneManager, g.mPhysicsWorld, index, at);
        else
            barrel = new Barrel(g.mSceneManager, g.mPhysicsWorld, index, at, kind);
        // The body's centre is placed half its height above `at`. Sinking it by OVERLAP puts its
        // bottom 0.05 below the floor plane, while Air lifts the bottom 20 above it.
        const float height = halfExtent(barrel).y;
        moveBody(barrel, at + Ogre::Vector3(0, where == BarrelAt::Floor ? height - OVERLAP : height + 20, 0));
        // Only barrels in mBarrels are seen by the rules. Adding one here does not change
        // mBarrelsPlaced, which stays at the level's six.
        g.mBarrels.push_back(barrel);
        return barrel;
    }

    // A ball fired like the player's (but at rest), put at a chosen place; it becomes the newest.
    Ball* placeBall(const Ogre::Vector3& at)
    {
        TestGame& g = game();
        // Takes the next ball index, as a fired ball would.
        Ball* ball = new Ball(harness().camera(), g.mSceneManager, g.mPhysicsWorld, g.mNextBallIndex++, 0);
        moveBody(ball, at);
        // The front of mBalls is the newest ball. The rows with an older ball show that only the
        // front one's contacts give bonus seconds or halve the charge step.
        g.mBalls.push_front(ball);
        return ball;
    }

    // Just overlapping the barrel's side.
    Ball* placeBallAgainst(const Barrel* barrel)
    {
        // The ball is first built at the barrel's centre only so its own size can be read. It is
        // then moved out along x by the sum of both half-widths less OVERLAP, so the two sides
        // overlap by 0.05.
        const btVector3 centre = barrel->rigidBody()->bulletObject()->getWorldTransform().getOrigin();
        Ball* ball = placeBall(Ogre::Vector3(centre.x(), centre.y(), centre.z()));
        const float reach = halfExtent(barrel).x + halfExtent(ball).x - OVERLAP;
        moveBody(ball, Ogre::Vector3(centre.x() + reach, centre.y(), centre.z()));
        return ball;
    }

    Ball* placeBallOnFloor(const Ogre::Vector3& at)
    {
        Ball* ball = placeBall(at);
        // The same floor sinking as for a barrel, so the ball's bottom is 0.05 below the plane.
        moveBody(ball, at + Ogre::Vector3(0, halfExtent(ball).y - OVERLAP, 0));
        return ball;
    }

    // Removal is checked by name in the scene manager. The names are taken before updateRules so
    // the check never touches the objects afterwards.
    bool inScene(const std::string& entity) { return game().mSceneManager->hasEntity(entity); }
};

class RuleCaseTest : public RulesTest, public ::testing::WithParamInterface<RuleCase>
{
};

TEST_P(RuleCaseTest, OneRulesCall)
{
    const RuleCase& c = GetParam();
    newGame();
    TestGame& g = game();
    // Set before the call so the wall rows can show halving: 1 becomes 0.5, and 0.5 stays 0.5.
    g.mChargeStep = c.chargeStepBefore;
    Barrel* barrel = placeBarrel(c.kind, c.barrelAt);
    const std::string barrelName = barrel->entity()->getName();
    Ball* ball = nullptr;
    switch (c.ballAt) {
    case BallAt::None:
        break;
    case BallAt::NewestAgainstBarrel:
        ball = placeBallAgainst(barrel);
        break;
    case BallAt::OlderAgainstBarrel:
        ball = placeBallAgainst(barrel);
        // A second ball, 50 up and 40 across from the barrel, becomes the newest. That leaves the
        // ball touching the barrel as the older one.
        placeBall(AWAY + Ogre::Vector3(0, 50, 40));
        break;
    case BallAt::Floor:
        // Kept 30 along z from the barrel so that only its floor contact counts.
        ball = placeBallOnFloor(AWAY + Ogre::Vector3(0, 0, 30));
        break;
    }
    const std::string ballName = ball ? ball->entity()->getName() : "";
    const size_t barrels = g.mBarrels.size();
    const size_t balls = g.mBalls.size();
    // The limit before the call, so secondsAdded can be checked as a difference.
    const float limit = g.mLevelTimeLimit;

    g.updateRules();

    EXPECT_EQ(barrels - (c.barrelRemoved ? 1 : 0), g.mBarrels.size());
    EXPECT_EQ(!c.barrelRemoved, inScene(barrelName));
    EXPECT_FLOAT_EQ(limit + c.secondsAdded, g.mLevelTimeLimit);
    EXPECT_FLOAT_EQ(c.chargeStepAfter, g.mChargeStep);
    EXPECT_EQ(balls - (c.ballRemoved ? 1 : 0), g.mBalls.size());
    if (ball) {
        EXPECT_EQ(!c.ballRemoved, inScene(ballName));
    }
    // After any case the call leaves both removal queues empty and the contact flag unset, and the
    // barrels-placed count is still the six from newGame.
    EXPECT_TRUE(g.mRemovedBarrels.empty());
    EXPECT_TRUE(g.mRemovedBalls.empty());
    EXPECT_FALSE(g.mContactCallback.mHit);
    EXPECT_EQ(6, g.mBarrelsPlaced);
}

// Each row reads: name, kind, barrel place, ball place, step before, barrel removed, seconds
// added, step after, ball removed.
INSTANTIATE_TEST_SUITE_P(
    Cases, RuleCaseTest,
    ::testing::Values(
        RuleCase{"OrdinaryOnFloorIsRemoved", BARREL_ORDINARY, BarrelAt::Floor, BallAt::None, 1, true, 0, 1, false},
        RuleCase{"BarrelAboveFloorStays", BARREL_ORDINARY, BarrelAt::Air, BallAt::None, 1, false, 0, 1, false},
        RuleCase{"OrdinaryHitByBallChangesNothing", BARREL_ORDINARY, BarrelAt::Air, BallAt::NewestAgainstBarrel, 1,
                 false, 0, 1, false},
        RuleCase{"BonusHitByNewestBallAddsTwoSeconds", BARREL_BONUS, BarrelAt::Air, BallAt::NewestAgainstBarrel, 1,
                 false, 2, 1, false},
        RuleCase{"BonusHitByOlderBallChangesNothing", BARREL_BONUS, BarrelAt::Air, BallAt::OlderAgainstBarrel, 1, false,
                 0, 1, false},
        RuleCase{"BonusOnFloorIsRemovedToo", BARREL_BONUS, BarrelAt::Floor, BallAt::None, 1, true, 0, 1, false},
        RuleCase{"WallHitByNewestBallHalvesTheStep", BARREL_WALL, BarrelAt::Air, BallAt::NewestAgainstBarrel, 1, false,
                 0, 0.5f, false},
        RuleCase{"WallHitKeepsTheStepAtItsFloor", BARREL_WALL, BarrelAt::Air, BallAt::NewestAgainstBarrel, 0.5f, false,
                 0, 0.5f, false},
        RuleCase{"WallHitByOlderBallChangesNothing", BARREL_WALL, BarrelAt::Air, BallAt::OlderAgainstBarrel, 1, false,
                 0, 1, false},
        RuleCase{"BallOnFloorIsRemoved", BARREL_ORDINARY, BarrelAt::Air, BallAt::Floor, 1, false, 0, 1, true}),
    [](const ::testing::TestParamInfo<RuleCase>& info) { return std::string(info.param.name); });

// A fresh callback for each distance. The hit flag is set for zero or negative distances only, and
// the call returns 1 in every case.
TEST(ContactCallback, CountsTouchingAndPenetratingPointsOnly)
{
    const struct
    {
        float distance;
        bool hit;
    } cases[] = {{-0.3f, true}, {0, true}, {0.001f, false}, {0.5f, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.distance);
        Game::MyContactResultCallback callback;
        btManifoldPoint point(btVector3(0, 0, 0), btVector3(0, 0, 0), btVector3(0, 1, 0), c.distance);
        EXPECT_EQ(1, callback.addSingleResult(point, nullptr, 0, 0, nullptr, 0, 0));
        EXPECT_EQ(c.hit, callback.mHit);
    }
}

// The score is barrels placed minus shots fired: 6 − 0 = 6 at start, and 6 − 8 = −2 after eight
// shots that push nothing off.
TEST_F(RulesTest, ScoreIsBarrelsPlacedMinusShots)
{
    newGame();
    TestGame& g = game();
    ASSERT_EQ(6u, g.mBarrels.size());
    EXPECT_EQ(6, g.mBarrelsPlaced);
    harness().frame(FRAME);
    EXPECT_EQ("Level: 1   Score: 6", g.mInfoWindow->getText());
    EXPECT_EQ("High Score: 0", g.mHighScoreWindow->getText());
    // The limit is 31. After one frame the time left is just under 31, which the display truncates
    // to "30".
    EXPECT_EQ("30", g.mTimeWindow->getText());

    // Eight shots with nothing pushed off.
    for (int shot = 0; shot < 8; ++shot)
        holdKey(OIS::KC_SPACE, 1);
    EXPECT_EQ(8, g.mShotsFired);
    EXPECT_EQ(6u, g.mBarrels.size());
    EXPECT_EQ("Level: 1   Score: -2", g.mInfoWindow->getText());
}

// The limit is 31, so the time left is 31 − elapsed: 30.9 shows "30", and 0.5 shows "0" with play
// going on. 0 is over, −0.9 shows "0" (truncated toward zero) and is over, and −2.5 shows "−2".
TEST_F(RulesTest, TimeLeftIsTruncatedTowardZero)
{
    newGame();
    TestGame& g = game();
    const struct
    {
        float elapsed;
        const char* text;
        bool over;
    } cases[] = {{0.1f, "30", false}, {30.5f, "0", false}, {31.0f, "0", true}, {31.9f, "0", true}, {33.5f, "-2", true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.elapsed);
        // Cleared each time so every elapsed value is judged alone.
        g.mGameOver = false;
        g.mLevelElapsed = c.elapsed;
        g.updateRules();
        EXPECT_EQ(c.text, g.mTimeWindow->getText());
        EXPECT_EQ(c.over, g.mGameOver);
    }
}

// Time runs out exactly at the limit, and that call advances nothing. The sunk barrel stays, and
// the score of 6 does not beat −5 yet is not made the best.
TEST_F(RulesTest, TimeUpCallRemovesNoBarrelAndRaisesNothing)
{
    newGame();
    TestGame& g = game();
    Barrel* barrel = placeBarrel(BARREL_ORDINARY, BarrelAt::Floor);
    placeBallOnFloor(AWAY + Ogre::Vector3(0, 0, 30));
    Ball* flying = placeBall(AWAY + Ogre::Vector3(0, 50, -30));
    g.mHighScore = -5;
    g.mLevelElapsed = g.mLevelTimeLimit;

    g.updateRules();
    EXPECT_TRUE(g.mGameOver);
    // The level's six barrels plus the sunk one.
    EXPECT_EQ(7u, g.mBarrels.size());
    EXPECT_FALSE(barrel->isRemoved());
    EXPECT_EQ(1, g.mLevel);
    EXPECT_EQ(-5, g.mHighScore);
    EXPECT_EQ("High Score: -5", g.mHighScoreWindow->getText());
    // The balls are still checked in that call.
    ASSERT_EQ(1u, g.mBalls.size());
    EXPECT_TRUE(log().has("Time up on level 1 with score 6"));

    // Game over: the texts freeze while the world goes on.
    const CEGUI::String info = g.mInfoWindow->getText();
    // If the texts were still updated, 40 shots would turn the score into −34.
    g.mShotsFired = 40;
    harness().frames(3, FRAME);
    EXPECT_EQ(info, g.mInfoWindow->getText());
    // The flying ball started 50 up, so a lower height shows the physics still runs after game
    // over.
    EXPECT_LT(flying->rigidBody()->bulletBody()->getWorldTransform().getOrigin().y(), 50);
}

TEST_F(RulesTest, ClearingTheLastBarrelRaisesTheBestScoreAndBuildsTheNextLevel)
{
    newGame();
    TestGame& g = game();
    // Empties the level so a single placed barrel is the last one. The score is then 6 placed − 1
    // shot = 5, above the best of 3.
    g.clearLevel();
    g.clearRemovedObjects();
    placeBarrel(BARREL_ORDINARY, BarrelAt::Floor);
    g.mShotsFired = 1;
    g.mHighScore = 3;
    g.mLevelElapsed = 10;

    // The call that pushes the last barrel off only removes it.
    g.updateRules();
    EXPECT_TRUE(g.mBarrels.empty());
    EXPECT_EQ(1, g.mLevel);
    EXPECT_EQ(3, g.mHighScore);

    // Only this second call sees no barrels left. It raises the best to 5, builds level 2 with a
    // limit of 36 and a reset clock, and adds the new barrels to mBarrelsPlaced.
    g.updateRules();
    EXPECT_EQ(5, g.mHighScore);
    EXPECT_EQ("High Score: 5", g.mHighScoreWindow->getText());
    EXPECT_EQ("Level: 1   Score: 5", g.mInfoWindow->getText());
    EXPECT_EQ(2, g.mLevel);
    EXPECT_FALSE(g.mBarrels.empty());
    EXPECT_EQ(6 + static_cast<int>(g.mBarrels.size()), g.mBarrelsPlaced);
    EXPECT_EQ(36, g.mLevelTimeLimit);
    EXPECT_EQ(0, g.mLevelElapsed);
    EXPECT_FALSE(g.mGameOver);
    EXPECT_TRUE(log().has("Level 1 cleared with score 5"));
    EXPECT_TRUE(log().has("Best score raised to 5"));
    EXPECT_TRUE(
        log().has("Level 2 built with " + std::to_string(g.mBarrels.size()) + " barrels and a time limit of 36 s"));

    // A score that does not beat the best leaves it.
    g.clearLevel();
    g.clearRemovedObjects();
    // With 100 shots the score falls far below 5, so clearing level 2 leaves the best as it is.
    g.mShotsFired = 100;
    g.updateRules();
    EXPECT_EQ(5, g.mHighScore);
    EXPECT_EQ(3, g.mLevel);
}

// Equal to the best is no new best: nothing is raised, logged or written.
TEST_F(RulesTest, ClearingALevelWithTheBestScoreLeavesTheBestAndItsFile)
{
    writeFile("high.score", "5");
    newGame();
    TestGame& g = game();
    ASSERT_EQ(5, g.mHighScore);
    struct stat before;
    // The file's inode and modification time are kept so the test can show it was not written
    // again.
    ASSERT_EQ(0, stat("high.score", &before));
    g.clearLevel();
    g.clearRemovedObjects();
    // 6 placed − 1 shot = 5, equal to the stored best.
    g.mShotsFired = 1;

    g.updateRules();
    EXPECT_EQ(2, g.mLevel);
    EXPECT_TRUE(log().has("Level 1 cleared with score 5"));
    EXPECT_EQ(5, g.mHighScore);
    for (const std::string& line : log().lines)
        EXPECT_NE(0u, line.rfind("Best score", 0)) << line;
    struct stat after;
    ASSERT_EQ(0, stat("high.score", &after));
    EXPECT_EQ(before.st_ino, after.st_ino);
    EXPECT_EQ(before.st_mtim.tv_sec, after.st_mtim.tv_sec);
    EXPECT_EQ(before.st_mtim.tv_nsec, after.st_mtim.tv_nsec);
    EXPECT_EQ("5", readFile("high.score"));
}

TEST_F(RulesTest, NewestBallRestingOnABonusBarrelAddsTwoSecondsEveryCall)
{
    newGame();
    TestGame& g = game();
    placeBallAgainst(placeBarrel(BARREL_BONUS, BarrelAt::Air));
    for (int call = 0; call < 3; ++call)
        g.updateRules();
    // The ball stays against the barrel, so each of the three calls adds 2 to the starting 31,
    // giving 37.
    EXPECT_FLOAT_EQ(31 + 6, g.mLevelTimeLimit);
}

TEST_F(RulesTest, ClearingLevelFourEndsTheGameOnTheNextCall)
{
    newGame();
    TestGame& g = game();
    g.mLevel = 4;
    g.clearLevel();
    g.clearRemovedObjects();
    const int placed = g.mBarrelsPlaced;

    // Clearing level 4 moves to level 5, builds no barrels and sets the limit to 0, but does not
    // yet end the game.
    g.updateRules();
    EXPECT_EQ(5, g.mLevel);
    EXPECT_TRUE(g.mBarrels.empty());
    EXPECT_EQ(0, g.mLevelTimeLimit);
    EXPECT_EQ(placed, g.mBarrelsPlaced);
    EXPECT_FALSE(g.mGameOver);

    // With no barrels and a limit of 0, the next call ends the game on level 5, keeping the score
    // of 6.
    g.updateRules();
    EXPECT_TRUE(g.mGameOver);
    EXPECT_EQ(5, g.mLevel);
    EXPECT_EQ("Level: 5   Score: 6", g.mInfoWindow->getText());
}

// The level clock: relaxed gives half as long again, none never runs out; the heads-up display says
// which is on, and each keeps its best score in its own file while high.score stays the designed
// game's. The clock chosen counts from the next New.
TEST_F(RulesTest, EachLevelClockHasItsTimeAndItsOwnBestScore)
{
    writeFile("high.score", "4");
    writeFile("high-relaxed.score", "2");
    newGame();
    TestGame& g = game();
    EXPECT_EQ(31, g.mLevelTimeLimit);
    EXPECT_FALSE(g.mClockWindow->isVisible());
    // Relaxed gives 31 × 1.5 = 46.5. None shows "-" and never ends the game, and the designed
    // clock shows no label. Each clock reads its best from its own file at New: 2, none (0), and
    // 4.
    const struct
    {
        int clock;
        float limit;      // level 1's
        const char* time; // shown at the limit
        bool over;        // at the limit
        const char* label;
        const char* file;
        int best; // as read at New
    } cases[] = {
        {CLOCK_RELAXED, 46.5f, "0", true, "Relaxed clock", "high-relaxed.score", 2},
        {CLOCK_NONE, 31, "-", false, "No time limit", "high-untimed.score", 0},
        {CLOCK_AS_DESIGNED, 31, "0", true, "", "high.score", 4},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        Settings settings = g.mSettings;
        settings.timeLimits = c.clock;
        g.changeSettings(settings);
        // changeSettings stores the clock choice, but the running game keeps its mode until
        // newGame.
        EXPECT_NE(c.clock, g.mTimeLimits.mode()) << "not before the next New";
        newGame();
        EXPECT_EQ(c.limit, g.mLevelTimeLimit);
        EXPECT_EQ(c.best, g.mHighScore);
        EXPECT_EQ(*c.label != '\0', g.mClockWindow->isVisible());
        EXPECT_EQ(c.label, g.mClockWindow->getText());
        g.mLevelElapsed = 1000;
        g.updateRules();
        EXPECT_EQ(c.over, g.mGameOver);
        if (!c.over) {
            EXPECT_EQ(c.time, g.mTimeWindow->getText());
        }

        // A cleared level raises this clock's best alone.
        g.mGameOver = false;
        g.clearLevel();
        g.clearRemovedObjects();
        g.mShotsFired = 0;
        // Set to 0 so the cleared level's score of 6 is a new best whatever was read at New.
        g.mHighScore = 0;
        g.updateRules();
        ASSERT_EQ(6, g.mHighScore);
        // Writes the best to the file of the clock in use, so after the loop each of the three
        // files holds "6".
        g.saveHighScore();
        EXPECT_EQ("6", readFile(c.file));
    }
    EXPECT_EQ("6", readFile("high.score"));
    EXPECT_EQ("6", readFile("high-relaxed.score"));
    EXPECT_EQ("6", readFile("high-untimed.score"));
}
