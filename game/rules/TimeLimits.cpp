#include "TimeLimits.h"

#include "HighScoreFile.h"
#include "Translation.h"

namespace {
// Each LevelClock, in its order: how long a level lasts against its layout's time, the file of its
// best score, and what the heads-up display says of it (translated where it is shown).
struct Clock
{
    double factor;
    const char* bestScoreFile;
    const char* label;
};
const Clock CLOCKS[] = {
    {1.0, HighScoreFile::NAME, ""},
    {1.5, "high-relaxed.score", N_("Relaxed clock")},
    {1.0, "high-untimed.score", N_("No time limit")},
};
}

TimeLimits::TimeLimits(int mode) : mMode(mode == CLOCK_RELAXED || mode == CLOCK_NONE ? mode : CLOCK_AS_DESIGNED) {}

double TimeLimits::limit(double designedSeconds) const
{
    return designedSeconds * CLOCKS[mMode].factor;
}

const char* TimeLimits::bestScoreFile() const
{
    return CLOCKS[mMode].bestScoreFile;
}

const char* TimeLimits::label() const
{
    return CLOCKS[mMode].label;
}
