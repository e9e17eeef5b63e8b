// Tap to start, tap to fire, against holding: poll by poll.
#include "ChargeTrigger.h"

#include <gtest/gtest.h>

#include <string>

namespace {
// The charging state at each poll, for the control's state at each poll ('#' held, '.' not, '!' held
// by a new press after a release unseen between the polls).
std::string run(ChargeTrigger::Mode mode, const std::string& held, int cancelAt = -1)
{
    ChargeTrigger trigger;
    trigger.setMode(mode);
    std::string charging;
    for (std::size_t poll = 0; poll < held.size(); ++poll) {
        if (static_cast<int>(poll) == cancelAt)
            trigger.cancel();
        charging += trigger.charging(held[poll] != '.', held[poll] == '!') ? '#' : '.';
    }
    return charging;
}
}

TEST(ChargeTrigger, TapsStartAndEndAChargeAtThePollsAHoldWould)
{
    const auto hold = ChargeTrigger::Mode::Hold;
    const auto tap = ChargeTrigger::Mode::Tap;
    // Held from poll 1 to 4: charging at those polls, fired at 5.
    EXPECT_EQ(".####...", run(hold, ".####..."));
    // Taps at polls 1 and 5 (one poll each, as a tap between two polls counts): the same polls.
    EXPECT_EQ(".####...", run(tap, ".#...#.."));
    // Taps in polls running: down at both, the second a new press.
    EXPECT_EQ(".#......", run(tap, ".#!....."));
    EXPECT_EQ(".##.....", run(hold, ".#!....."));
    // Longer taps, and a held key that ends no charge by its release.
    EXPECT_EQ(".####...", run(tap, ".###.##."));
    EXPECT_EQ("..######", run(tap, "..######"));
    // Cancelled (pause, focus): no charge until a new press, even with the key still down.
    EXPECT_EQ(".##.....", run(tap, ".#......", 3));
    EXPECT_EQ(".##...##", run(tap, ".####.##", 3));
    // Holding is as designed: cancel changes nothing while the key is down.
    EXPECT_EQ(".####...", run(hold, ".####...", 3));
}

TEST(ChargeTrigger, ChangingTheModeDropsATappedCharge)
{
    ChargeTrigger trigger;
    trigger.setMode(ChargeTrigger::Mode::Tap);
    EXPECT_TRUE(trigger.charging(true));
    EXPECT_TRUE(trigger.charging(false));
    trigger.setMode(ChargeTrigger::Mode::Hold);
    EXPECT_FALSE(trigger.charging(false));
    trigger.setMode(ChargeTrigger::Mode::Tap);
    EXPECT_FALSE(trigger.charging(false));
}
