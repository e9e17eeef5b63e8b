#include "TimeLimits.h"

#include "HighScoreFile.h"

namespace {
const double RELAXED_FACTOR = 1.5;
}

TimeLimits::TimeLimits(int mode) : mMode(mode == CLOCK_RELAXED || mode == CLOCK_NONE ? mode : CLOCK_AS_DESIGNED) {}

double TimeLimits::limit(double designedSeconds) const
{
    return mMode == CLOCK_RELAXED ? designedSeconds * RELAXED_FACTOR : designedSeconds;
}

const char* TimeLimits::bestScoreFile() const
{
    switch (mMode) {
    case CLOCK_RELAXED:
        return "high-relaxed.score";
    case CLOCK_NONE:
        return "high-untimed.score";
    default:
        return HighScoreFile::NAME;
    }
}

const char* TimeLimits::label() const
{
    switch (mMode) {
    case CLOCK_RELAXED:
        return "Relaxed clock";
    case CLOCK_NONE:
        return "No time limit";
    default:
        return "";
    }
}
