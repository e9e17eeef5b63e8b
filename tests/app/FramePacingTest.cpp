// The game's own frame loop, counted over real time: a few frames a second in the menu left alone,
// the display's rate in play. The bounds are the pacer's: frames can come slower on a busy machine,
// never faster.
#include "TestCore.h"

#include "DesktopWindow.h"
#include "FramePacer.h"
#include "Game.h"
#include "ShellFrameListener.h"

#include <CEGUI/EventArgs.h>
#include <OgreFrameListener.h>
#include <OgreRoot.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <string>
#include <utility>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

// Counts the frames the loop starts: in the menu for a span from the first frame after which the
// game idles, then in play for a span from a new game on; then it ends the loop.
class FrameCounter : public Ogre::FrameListener
{
public:
    static constexpr std::chrono::seconds SPAN{2};

    bool frameStarted(const Ogre::FrameEvent&) override
    {
        const Clock::time_point now = Clock::now();
        if (mPhase == Phase::WaitingForIdle) {
            // Idle comes after a second without input; a loop that never gets there ends the test.
            if (!mGame->isIdle())
                return now - mLoopStart < std::chrono::seconds(20);
            mPhase = Phase::Menu;
            mSpanStart = now;
        }
        if (mPhase == Phase::Menu) {
            if (now - mSpanStart < SPAN) {
                ++menuFrames;
                menuStayedIdle = menuStayedIdle && mGame->isIdle();
                return true;
            }
            CEGUI::EventArgs click;
            mGame->onNewGame(click);
            mPhase = Phase::Playing;
            mSpanStart = now;
        }
        if (now - mSpanStart >= SPAN)
            return false;
        ++playFrames;
        playStayedAwake = playStayedAwake && !mGame->isIdle();
        return true;
    }

    void watch(Game* game)
    {
        mGame = game;
        mLoopStart = Clock::now();
    }

    int menuFrames = 0;
    int playFrames = 0;
    bool menuStayedIdle = true;
    bool playStayedAwake = true;

private:
    enum class Phase
    {
        WaitingForIdle,
        Menu,
        Playing
    };
    Phase mPhase = Phase::WaitingForIdle;
    Game* mGame = nullptr;
    Clock::time_point mLoopStart;
    Clock::time_point mSpanStart;
};

class CountedCore : public TestCore
{
public:
    FrameCounter mCounter;
    int displayRate = 0;

protected:
    void installFrameListener() override
    {
        TestCore::installFrameListener();
        mCounter.watch(static_cast<Game*>(mInstalledListener));
        mEngineRoot->addFrameListener(&mCounter);
        displayRate = displayRefreshRate(nativeDisplay());
    }
};

} // namespace

TEST(FramePacing, AFewFramesASecondInTheMenuLeftAloneAndTheDisplaysRateInPlay)
{
    const ScratchRunDir scratch;
    CountedCore core;
    core.run();
    const FrameCounter& counted = core.mCounter;
    ASSERT_TRUE(counted.menuStayedIdle) << "something woke the menu: the count below is no idle one";
    EXPECT_TRUE(counted.playStayedAwake);

    // The first frame of a span may follow the one before it at once; after it, every frame waits a
    // whole period of the pacer from the one before.
    const auto most = [](int framesPerSecond) {
        return static_cast<int>(FrameCounter::SPAN.count()) * framesPerSecond + 2;
    };
    EXPECT_LE(counted.menuFrames, most(FramePacer::IDLE_RATE));
    // However busy the machine, the menu is still drawn.
    EXPECT_GE(counted.menuFrames, 2);

    const int rate = core.displayRate > 0 ? core.displayRate : FramePacer::DEFAULT_RATE;
    EXPECT_LE(counted.playFrames, most(rate));
    // In play the loop is not held back to the idle pace: at least twice as many frames come.
    EXPECT_GE(counted.playFrames, 2 * most(FramePacer::IDLE_RATE)) << "at " << rate << " frames a second";
}

namespace {

using Moment = std::pair<char, Clock::time_point>;

// The shell's listener, noting each read of the devices ('r').
class ReadRecorder : public ShellFrameListener
{
public:
    ReadRecorder(Ogre::RenderWindow* window, Ogre::Camera* camera, std::vector<Moment>& moments)
        : ShellFrameListener(window, camera, false, false, false), mMoments(moments)
    {
    }
    bool pollKeyboard(const Ogre::FrameEvent& evt) override
    {
        mMoments.emplace_back('r', Clock::now());
        return ShellFrameListener::pollKeyboard(evt);
    }

private:
    std::vector<Moment>& mMoments;
};

// Notes each frame's start ('s') and end ('e'), and ends the loop after FRAMES frames.
class FrameRecorder : public Ogre::FrameListener
{
public:
    static const int FRAMES = 40;
    explicit FrameRecorder(std::vector<Moment>& moments) : mMoments(moments) {}
    bool frameStarted(const Ogre::FrameEvent&) override
    {
        mMoments.emplace_back('s', Clock::now());
        return ++mFrames <= FRAMES;
    }
    bool frameEnded(const Ogre::FrameEvent&) override
    {
        mMoments.emplace_back('e', Clock::now());
        return true;
    }

private:
    std::vector<Moment>& mMoments;
    int mFrames = 0;
};

class RecordedShell : public ShellApplication
{
public:
    std::vector<Moment> moments;
    FrameRecorder frames{moments};
    int displayRate = 0;

protected:
    void buildScene() override {}
    void installFrameListener() override
    {
        mInstalledListener = new ReadRecorder(mRenderWindow, mPlayerCamera, moments);
        mEngineRoot->addFrameListener(mInstalledListener);
        mEngineRoot->addFrameListener(&frames);
        displayRate = displayRefreshRate(nativeDisplay());
    }
};

} // namespace

// Through the real loop: each frame's devices are read once, after the pacer's sleep that followed
// the frame before (a whole period after the read before it) and before the frame starts, so that
// the frame shows what they said; never again within the frame.
TEST(FramePacing, DevicesAreReadAfterThePacersSleepAndBeforeTheFrame)
{
    const ScratchRunDir scratch;
    HiddenWindowApp<RecordedShell> shell;
    shell.run();
    std::string order;
    for (const Moment& moment : shell.moments)
        order += moment.first;
    ASSERT_GE(order.size(), 3u * FrameRecorder::FRAMES);
    // The last frame ends the loop from its start.
    std::string expected;
    for (int frame = 0; frame < FrameRecorder::FRAMES; ++frame)
        expected += "rse";
    EXPECT_EQ(expected + "rs", order.substr(0, expected.size() + 2));

    // The sleep lies between a frame's end and the next read, not between the read and its frame:
    // the read comes right before its frame starts, well within a period, and the sleep before it.
    const FramePacer pacer(shell.displayRate);
    const auto period = pacer.period(false);
    std::vector<Clock::duration> readToStart, endToRead;
    for (std::size_t i = 3; i + 1 < shell.moments.size(); ++i) {
        if (shell.moments[i].first != 'r')
            continue;
        readToStart.push_back(shell.moments[i + 1].second - shell.moments[i].second);
        endToRead.push_back(shell.moments[i].second - shell.moments[i - 1].second);
    }
    const auto median = [](std::vector<Clock::duration> spans) {
        std::nth_element(spans.begin(), spans.begin() + spans.size() / 2, spans.end());
        return spans[spans.size() / 2];
    };
    using Ms = std::chrono::duration<double, std::milli>;
    EXPECT_LT(Ms(median(readToStart)).count(), Ms(period).count() / 4);
    EXPECT_GT(Ms(median(endToRead)).count(), Ms(period).count() / 4) << "the pacer's sleep";
}
