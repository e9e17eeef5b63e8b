// The GUI's texts as large as the player reads them: the heads-up display's smallest glyphs measured
// on the screen.
#include "GameplayFixture.h"

#include <OgreColourValue.h>
#include <OgreImage.h>
#include <OgreRenderWindow.h>

#include <CEGUI/Window.h>

#include <algorithm>
#include <cmath>
#include <iostream>
#include <string>

class TextSizeTest : public GameplayTest
{
protected:
    ~TextSizeTest() override
    {
        if (mResized)
            resizeTo(RenderWindow::WIDTH, RenderWindow::HEIGHT);
    }

    // The window at a size of the window system's, as a player drags it to, with the GUI laid out for
    // it and its font made.
    void resizeTo(unsigned int width, unsigned int height)
    {
        TestGame& g = game();
        mResized = true;
        g.setWindowedSize(width, height);
        g.mRenderWindow->windowMovedOrResized();
        g.windowResized(g.mRenderWindow);
        // The GUI learns the size once it has settled, then its font step is drawn a piece a frame.
        harness().frames(3, 0.1f);
        harness().frames(200, FRAME);
        // The first frame drawn into a resized window comes out blank.
        harness().render();
    }

    // How tall the first glyph of a window's text is drawn, in pixels: the rows of the first run of
    // columns where the picture with the text differs from the one with it see-through.
    int firstGlyphHeight(CEGUI::Window* window)
    {
        harness().render();
        const Ogre::Image with = RenderWindow::instance().capture();
        const CEGUI::String colour = window->getProperty(TEXT_COLOUR);
        window->setProperty(TEXT_COLOUR, "00FFFFFF");
        harness().render();
        const Ogre::Image without = RenderWindow::instance().capture();
        window->setProperty(TEXT_COLOUR, colour);

        const CEGUI::Rectf area = window->getUnclippedOuterRect().get();
        const auto inked = [&](int x, int y) {
            const Ogre::ColourValue a = with.getColourAt(x, y, 0), b = without.getColourAt(x, y, 0);
            return std::abs(a.r + a.g + a.b - b.r - b.g - b.b) > INK;
        };
        int top = -1, bottom = -1;
        bool inRun = false;
        for (int x = static_cast<int>(area.left()); x < static_cast<int>(area.right()); ++x) {
            bool column = false;
            for (int y = static_cast<int>(area.top()); y < static_cast<int>(area.bottom()); ++y) {
                if (!inked(x, y))
                    continue;
                column = true;
                top = top < 0 ? y : std::min(top, y);
                bottom = std::max(bottom, y);
            }
            if (inRun && !column)
                break;
            inRun = column;
        }
        return top < 0 ? 0 : bottom - top + 1;
    }

    static constexpr const char* TEXT_COLOUR = "NormalTextColour";
    // A pixel at least half covered by a white glyph, over whatever lies behind.
    static constexpr float INK = 1.5f;
    bool mResized = false;
};

// At 1280 x 800 the heads-up display's capitals (each box's first glyph) are at least 9 pixels tall.
TEST_F(TextSizeTest, TheHeadsUpCapitalsAreAtLeastNinePixelsTall)
{
    newGame();
    resizeTo(1280, 800);
    TestGame& g = game();
    for (CEGUI::Window* window : {g.mHelpHintWindow, g.mInfoWindow, g.mHighScoreWindow}) {
        const int height = firstGlyphHeight(window);
        std::cout << window->getName() << " \"" << window->getText() << "\": first glyph " << height << " px\n";
        EXPECT_GE(height, 9) << window->getText();
    }
}
