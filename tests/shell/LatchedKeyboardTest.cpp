// The keyboard as polls see it, made from the input library's key events: no tap lost, none doubled.
#include "LatchedKeyboard.h"
#include "ScriptedDevices.h"

#include <gtest/gtest.h>

namespace {

struct LatchCase
{
    const char* what;
    // Events and polls in order: p press, r release (both waiting for the next capture), t the waiting
    // events taken between frames, f focus changed, | a poll.
    const char* script;
    // What each poll saw of the key: N down by a press no poll saw before, D down still, . up.
    const char* seen;
};

std::string play(const char* script)
{
    ScriptedKeyboard events;
    LatchedKeyboard keyboard(&events);
    std::string seen;
    for (const char* step = script; *step; ++step) {
        switch (*step) {
        case 'p':
            events.queue(OIS::KC_SPACE, true);
            break;
        case 'r':
            events.queue(OIS::KC_SPACE, false);
            break;
        case 't':
            keyboard.pump();
            break;
        case 'f':
            keyboard.forget();
            break;
        case '|': {
            keyboard.capture();
            char states[256];
            keyboard.copyKeyStates(states);
            EXPECT_EQ(keyboard.isKeyDown(OIS::KC_SPACE), states[OIS::KC_SPACE] != 0);
            seen += !keyboard.isKeyDown(OIS::KC_SPACE)           ? '.'
                    : keyboard.isKeyNewlyDown(OIS::KC_SPACE) ? 'N'
                                                               : 'D';
            break;
        }
        }
    }
    return seen;
}

} // namespace

TEST(LatchedKeyboard, EveryPressIsSeenByOnePollAtLeastAndCountsOnce)
{
    const LatchCase cases[] = {
        {"tap between two polls", "pr|||", "N.."},
        {"held over three polls", "p|||r||", "NDD.."},
        {"auto-repeat while held", "p|p|pp|r|", "NDD."},
        {"two taps between two polls", "prpr||", "N."},
        {"taps in two polls running: down at both, each a new press", "pr|pr||", "NN."},
        {"tap taken while the frame loop waited", "prt||", "N."},
        {"press taken while waiting, released after the poll", "pt|r|", "N."},
        {"release of a key never seen down", "r||", ".."},
        {"held through a focus change, released elsewhere, pressed again", "p|f|r|p|", "N..N"},
        {"press no poll saw yet when the focus changed", "prf||", "N."},
        {"press taken while waiting, then the focus changed", "ptf|r|", "N."},
    };
    for (const LatchCase& c : cases)
        EXPECT_EQ(c.seen, play(c.script)) << c.what << ": " << c.script;
}

TEST(LatchedKeyboard, PumpSaysWhetherAnyEventCame)
{
    ScriptedKeyboard events;
    LatchedKeyboard keyboard(&events);
    EXPECT_FALSE(keyboard.pump());
    events.tap(OIS::KC_M);
    EXPECT_TRUE(keyboard.pump());
    EXPECT_FALSE(keyboard.pump());
    // Other keys are left alone.
    keyboard.capture();
    EXPECT_TRUE(keyboard.isKeyDown(OIS::KC_M));
    EXPECT_FALSE(keyboard.isKeyDown(OIS::KC_SPACE));
}
