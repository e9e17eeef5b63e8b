/*
 * Thin wrappers over Xlib and RandR for the game's window: whether a display can be reached, its
 * screen size and refresh rate, focus and held keys, the pointer and its button events, the cursor
 * and pointer grab, and resizing or hiding the window. Handles come in as void* and unsigned long
 * and are cast to Display* and Window here, so callers need no X headers. Most calls do nothing,
 * or return false or 0, when the display or window is null. Most that change state flush the
 * connection so the server acts at once. Button events reach takeButtonEvents only after
 * watchButtons has selected them.
 */
#include "DesktopWindow.h"

#include <X11/Xlib.h>
#include <X11/extensions/Xrandr.h>

#include <cstdlib>

// `name` gets DISPLAY as set, or empty when unset, even when the open fails. Reachable means a
// connection opened; it is closed again at once.
bool displayReachable(std::string& name)
{
    const char* given = std::getenv("DISPLAY");
    name = given ? given : "";
    Display* display = XOpenDisplay(nullptr);
    if (!display)
        return false;
    XCloseDisplay(display);
    return true;
}

// Opens a connection of its own, so it can run before the engine's window exists.
bool defaultScreenSize(unsigned int& width, unsigned int& height)
{
    Display* display = XOpenDisplay(nullptr);
    if (!display)
        return false;
    screenSize(display, width, height);
    XCloseDisplay(display);
    return true;
}

bool hasInputFocus(void* display, unsigned long window)
{
    if (!display || !window)
        return false;
    Window focus = 0;
    int revertTo = 0;
    XGetInputFocus(static_cast<Display*>(display), &focus, &revertTo);
    return focus == static_cast<Window>(window);
}

bool keyHeld(void* display, const std::string& keysymName)
{
    // With no display, or a name with no keysym or keycode, the key counts as held.
    if (!display)
        return true;
    Display* x = static_cast<Display*>(display);
    const KeySym keysym = XStringToKeysym(keysymName.c_str());
    const KeyCode code = keysym == NoSymbol ? 0 : XKeysymToKeycode(x, keysym);
    if (code == 0)
        return true;
    char keys[32] = {};
    XQueryKeymap(x, keys);
    // The keymap has one bit per keycode, eight to a byte: keycode 38 is bit 6 of byte 4.
    return (keys[code / 8] >> (code % 8)) & 1;
}

bool queryPointer(void* display, unsigned long window, PointerState& state)
{
    if (!display || !window)
        return false;
    Display* x = static_cast<Display*>(display);
    Window root = 0, child = 0;
    int rootX = 0, rootY = 0;
    unsigned int buttons = 0;
    // state.x and state.y get the pointer's place relative to `window`. The root coordinates and
    // buttons are dropped. XQueryPointer fails when the pointer is on another screen.
    if (!XQueryPointer(x, static_cast<Window>(window), &root, &child, &rootX, &rootY, &state.x, &state.y, &buttons))
        return false;
    return true;
}

namespace {
// An invisible cursor: a one-pixel bitmap with an empty mask. The caller frees it.
Cursor blankCursor(Display* x, Window window)
{
    // A single zero byte is a 1x1 bitmap with its bit clear. Used as both source and mask, it
    // draws no pixel.
    const char nothing = 0;
    Pixmap blank = XCreateBitmapFromData(x, window, &nothing, 1, 1);
    XColor black = {};
    Cursor cursor = XCreatePixmapCursor(x, blank, blank, &black, &black, 0, 0);
    // The cursor keeps its own copy, so the pixmap can be freed at once.
    XFreePixmap(x, blank);
    return cursor;
}
}

void watchButtons(void* display, unsigned long window)
{
    if (!display || !window)
        return;
    Display* x = static_cast<Display*>(display);
    // The engine asks this connection for other events of the window; they must stay asked for.
    XWindowAttributes attributes;
    if (!XGetWindowAttributes(x, static_cast<Window>(window), &attributes))
        return;
    // XSelectInput replaces this client's mask, so the current one is read and widened rather than
    // set.
    XSelectInput(x, static_cast<Window>(window), attributes.your_event_mask | ButtonPressMask | ButtonReleaseMask);
    XFlush(x);
}

void takeButtonEvents(void* display, unsigned long window, const std::function<void(int button, bool down)>& seen)
{
    if (!display || !window)
        return;
    XEvent event;
    // Takes only this window's button events, leaving the engine's other events queued.
    while (XCheckWindowEvent(static_cast<Display*>(display), static_cast<Window>(window),
                             ButtonPressMask | ButtonReleaseMask, &event))
        seen(static_cast<int>(event.xbutton.button), event.type == ButtonPress);
}

void setCursorHidden(void* display, unsigned long window, bool hidden)
{
    if (!display || !window)
        return;
    Display* x = static_cast<Display*>(display);
    if (hidden) {
        Cursor cursor = blankCursor(x, static_cast<Window>(window));
        XDefineCursor(x, static_cast<Window>(window), cursor);
        // The window keeps the cursor it was given, so the handle can be freed right after.
        XFreeCursor(x, cursor);
    } else {
        XUndefineCursor(x, static_cast<Window>(window));
    }
    XFlush(x);
}

bool grabPointer(void* display, unsigned long window)
{
    if (!display || !window)
        return false;
    Display* x = static_cast<Display*>(display);
    Cursor cursor = blankCursor(x, static_cast<Window>(window));
    // Confines the pointer to the window and shows the blank cursor while the grab holds.
    const int result = XGrabPointer(x, static_cast<Window>(window), True, 0, GrabModeAsync, GrabModeAsync,
                                    static_cast<Window>(window), cursor, CurrentTime);
    XFreeCursor(x, cursor);
    XFlush(x);
    return result == GrabSuccess;
}

void releasePointer(void* display, unsigned long window)
{
    if (!display || !window)
        return;
    Display* x = static_cast<Display*>(display);
    XUngrabPointer(x, CurrentTime);
    XFlush(x);
}

void resizeWindow(void* display, unsigned long window, unsigned int width, unsigned int height)
{
    if (!display || !window || width == 0 || height == 0)
        return;
    // Zero sizes are refused, as X rejects a window with no width or height.
    XResizeWindow(static_cast<Display*>(display), window, width, height);
    XFlush(static_cast<Display*>(display));
}

void hideWindow(void* display, unsigned long window)
{
    if (!display || !window)
        return;
    XUnmapWindow(static_cast<Display*>(display), static_cast<Window>(window));
    // XSync, not XFlush: returns only once the server has handled the unmap.
    XSync(static_cast<Display*>(display), False);
}

void warpPointer(void* display, unsigned long window, int x, int y)
{
    if (!display || !window)
        return;
    XWarpPointer(static_cast<Display*>(display), None, static_cast<Window>(window), 0, 0, 0, 0, x, y);
    XFlush(static_cast<Display*>(display));
}

void movePointerBy(void* display, int dx, int dy)
{
    if (!display)
        return;
    // With no source or destination window, the pointer moves by dx, dy from where it is.
    XWarpPointer(static_cast<Display*>(display), None, None, 0, 0, 0, 0, dx, dy);
    XFlush(static_cast<Display*>(display));
}

int displayRefreshRate(void* display)
{
    if (!display)
        return 0;
    Display* x = static_cast<Display*>(display);
    int eventBase = 0, errorBase = 0;
    if (!XRRQueryExtension(x, &eventBase, &errorBase))
        return 0;
    // The rate of the root window's current mode. It is 0 when RandR is missing or gives no
    // configuration.
    XRRScreenConfiguration* config = XRRGetScreenInfo(x, DefaultRootWindow(x));
    if (!config)
        return 0;
    const int rate = XRRConfigCurrentRate(config);
    XRRFreeScreenConfigInfo(config);
    return rate;
}

// No null check: `display` must be open. The size is the default screen's, in pixels.
void screenSize(void* display, unsigned int& width, unsigned int& height)
{
    Display* x = static_cast<Display*>(display);
    width = static_cast<unsigned int>(DisplayWidth(x, DefaultScreen(x)));
    height = static_cast<unsigned int>(DisplayHeight(x, DefaultScreen(x)));
}
