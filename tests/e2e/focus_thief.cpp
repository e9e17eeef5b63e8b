// focus_thief popup|grab MILLISECONDS [release KEYSYM]: what other programs do to the focused window
// without taking its focus. popup maps an override-redirect window over the top left of the screen,
// as notifications and tooltips are; grab holds the keyboard, as a global shortcut's program does.
// Either lasts MILLISECONDS; with release, the key KEYSYM goes up halfway through, so that its
// release goes to this program rather than to the focused window. Exit 0 when done, 1 when the grab
// was refused, 2 on bad arguments or no display.
#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <thread>

int main(int argc, char** argv)
{
    const bool popup = argc >= 3 && std::strcmp(argv[1], "popup") == 0;
    const bool grab = argc >= 3 && std::strcmp(argv[1], "grab") == 0;
    const bool release = argc == 5 && std::strcmp(argv[3], "release") == 0;
    if ((!popup && !grab) || (argc != 3 && !release)) {
        std::fprintf(stderr, "usage: focus_thief popup|grab MILLISECONDS [release KEYSYM]\n");
        return 2;
    }
    const std::chrono::milliseconds lasting(std::atoi(argv[2]));
    Display* display = XOpenDisplay(nullptr);
    if (!display)
        return 2;
    const Window root = DefaultRootWindow(display);
    Window window = 0;
    if (popup) {
        XSetWindowAttributes attributes = {};
        attributes.override_redirect = True;
        attributes.background_pixel = WhitePixel(display, DefaultScreen(display));
        window = XCreateWindow(display, root, 0, 0, 300, 120, 0, CopyFromParent, InputOutput, CopyFromParent,
                               CWOverrideRedirect | CWBackPixel, &attributes);
        XMapRaised(display, window);
    } else if (XGrabKeyboard(display, root, False, GrabModeAsync, GrabModeAsync, CurrentTime) != GrabSuccess) {
        XCloseDisplay(display);
        return 1;
    }
    XSync(display, False);
    std::this_thread::sleep_for(lasting / 2);
    if (release) {
        const KeyCode key = XKeysymToKeycode(display, XStringToKeysym(argv[4]));
        XTestFakeKeyEvent(display, key, False, CurrentTime);
        XSync(display, False);
    }
    std::this_thread::sleep_for(lasting - lasting / 2);
    if (popup)
        XDestroyWindow(display, window);
    else
        XUngrabKeyboard(display, CurrentTime);
    XSync(display, False);
    XCloseDisplay(display);
    return 0;
}
