/*
 * Wraps a buffered keyboard: the constructor takes over its event callback, so each key event it
 * delivers lands in keyPressed or keyReleased and feeds the latch. capture brackets the underlying
 * capture with beginPoll and endPoll, and every state query answers from the latch as the last
 * poll left it. pump takes events between polls without moving the poll.
 */
#include "LatchedKeyboard.h"

LatchedKeyboard::LatchedKeyboard(OIS::Keyboard* events)
    : OIS::Keyboard(events->vendor(), false, events->getID(), nullptr), mEvents(events), mEventCame(false)
{
    // From here on the buffered keyboard's events come to this object; the destructor hands the
    // callback back.
    mEvents->setEventCallback(this);
}

LatchedKeyboard::~LatchedKeyboard()
{
    // Unhooked so the buffered keyboard keeps no pointer to a destroyed listener.
    mEvents->setEventCallback(nullptr);
}

void LatchedKeyboard::capture()
{
    mKeys.beginPoll();
    pump();
    mKeys.endPoll();
}

bool LatchedKeyboard::pump()
{
    // Cleared first so the result reports only events delivered during this capture.
    mEventCame = false;
    mEvents->capture();
    return mEventCame;
}

void LatchedKeyboard::forget()
{
    mKeys.forget();
}

void LatchedKeyboard::releaseUnheld(const std::function<bool(OIS::KeyCode)>& held)
{
    mKeys.releaseWhere([&held](std::size_t key) { return !held(static_cast<OIS::KeyCode>(key)); });
}

bool LatchedKeyboard::isKeyDown(OIS::KeyCode key) const
{
    return mKeys.down(key);
}

void LatchedKeyboard::copyKeyStates(char keys[256]) const
{
    for (int key = 0; key < 256; ++key)
        keys[key] = mKeys.down(key) ? 1 : 0;
}

const std::string& LatchedKeyboard::getAsString(OIS::KeyCode key)
{
    return mEvents->getAsString(key);
}

bool LatchedKeyboard::keyPressed(const OIS::KeyEvent& event)
{
    mKeys.press(event.key);
    mEventCame = true;
    return true;
}

bool LatchedKeyboard::keyReleased(const OIS::KeyEvent& event)
{
    mKeys.release(event.key);
    mEventCame = true;
    return true;
}
