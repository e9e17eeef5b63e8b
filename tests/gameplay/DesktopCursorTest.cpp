// The desktop's cursor over the game's window, read back from the X server. The pointer is moved, which
// every test reading the real pointer on the same display would see: this runs alone.
#include "GameplayFixture.h"

#include <OgreRenderWindow.h>

#include <CEGUI/Window.h>

// After GoogleTest's headers, which Xlib's macros (None, Bool) would rename names in.
#include <X11/Xlib.h>
#include <X11/extensions/Xfixes.h>
#include <unistd.h>

// Over the menu the GUI draws the only arrow: the desktop's cursor, read back from the X server with
// the window shown and the pointer over it, has not one visible pixel. (Screenshots leave cursors out.)
TEST_F(GameplayTest, TheDesktopCursorIsInvisibleOverTheMenu)
{
    harness();
    ASSERT_TRUE(game().mMenuWindow->isVisible());
    Display* display = nullptr;
    ::Window window = 0;
    game().mRenderWindow->getCustomAttribute("XDISPLAY", &display);
    game().mRenderWindow->getCustomAttribute("WINDOW", &window);
    int eventBase = 0, errorBase = 0;
    ASSERT_TRUE(XFixesQueryExtension(display, &eventBase, &errorBase)) << "the display has no XFixes";
    XMapRaised(display, window);
    XSync(display, False);
    const auto visiblePixels = [display, window] {
        XWarpPointer(display, 0, window, 0, 0, 0, 0, 20, 20);
        XSync(display, False);
        XFixesCursorImage* image = XFixesGetCursorImage(display);
        if (!image)
            return -1;
        int visible = 0;
        for (int i = 0; i < image->width * image->height; ++i)
            visible += ((image->pixels[i] >> 24) & 0xff) != 0;
        XFree(image);
        return visible;
    };
    // The window maps in its own time: wait for the pointer to be inside it.
    for (int tries = 0; tries < 100; ++tries) {
        ::Window root = 0, child = 0;
        int rootX = 0, rootY = 0, x = 0, y = 0;
        unsigned int mask = 0;
        if (XQueryPointer(display, window, &root, &child, &rootX, &rootY, &x, &y, &mask) && x == 20 && y == 20)
            break;
        XWarpPointer(display, 0, window, 0, 0, 0, 0, 20, 20);
        XSync(display, False);
        usleep(20000);
    }
    EXPECT_EQ(0, visiblePixels());

    // Shown again, as a listener that draws no cursor of its own asks, the desktop's arrow is back:
    // the probe sees cursors at all.
    game().setDesktopCursorHidden(false);
    EXPECT_GT(visiblePixels(), 0);
    XUnmapWindow(display, window);
    XSync(display, False);
}
