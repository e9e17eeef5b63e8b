#include "ChargeTrigger.h"

void ChargeTrigger::setMode(Mode mode)
{
    mMode = mode;
    mLatched = false;
}

bool ChargeTrigger::charging(bool held, bool pressedAgain)
{
    const bool pressed = held && (!mWasHeld || pressedAgain);
    mWasHeld = held;
    if (mMode == Mode::Hold)
        return held;
    if (pressed)
        mLatched = !mLatched;
    return mLatched;
}

void ChargeTrigger::cancel()
{
    // The control may still be down: only a new press starts another charge.
    mLatched = false;
}
