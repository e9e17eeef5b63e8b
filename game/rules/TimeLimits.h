// The level clock the player chose: as designed, half as long again, or none at all. Each has its own
// best score, so that one made with more time never stands beside the designed game's.
#pragma once

#include "Settings.h"

class TimeLimits
{
public:
    // A LevelClock.
    explicit TimeLimits(int mode = CLOCK_AS_DESIGNED);

    int mode() const { return mMode; }
    // The seconds a level allows, from those its layout gives.
    double limit(double designedSeconds) const;
    // Whether a level ends when its time is up.
    bool runsOut() const { return mMode != CLOCK_NONE; }
    // The file that keeps this clock's best score: high.score is the designed game's alone.
    const char* bestScoreFile() const;
    // What the heads-up display says of this clock; empty for the designed one.
    const char* label() const;

private:
    int mMode;
};
