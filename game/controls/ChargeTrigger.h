// Whether a shot charges, from whether its control is held: for as long as it is held (as designed),
// or, for players who cannot hold a key, from one press to the next. Both see the same polls, so a
// charge started and ended at the same polls is the same charge.
#pragma once

class ChargeTrigger
{
public:
    enum class Mode
    {
        Hold,
        Tap
    };

    void setMode(Mode mode);
    Mode mode() const { return mMode; }

    // One poll, with the control held or not (a press and release between two polls counts as held
    // at this one), and whether it was pressed anew since the last poll even though it shows held at
    // both (let go and pressed again between them): true while the shot charges.
    bool charging(bool held, bool pressedAgain = false);
    // A charge that a press started ends without a shot (pause, the focus gone, the menu); one held
    // ends when its control is let go.
    void cancel();

private:
    Mode mMode = Mode::Hold;
    bool mWasHeld = false;
    bool mLatched = false;
};
