// The GUI's texts as large as the player chose, whole in their boxes and the boxes in the window: the
// heads-up display's glyphs measured on the screen, every box's text against its box at each text
// size, in the smallest window laid out for and a common one; the size chosen on the panel acting at
// once, and read at start. Pictures at 200 % are left in the run folder.
#include "GameplayFixture.h"

#include "ControlTexts.h"
#include "MenuLayout.h"
#include "SettingsPanel.h"
#include "SteppedFont.h"
#include "TextChecks.h"

#include <OgreColourValue.h>
#include <OgreImage.h>
#include <OgreRenderWindow.h>

#include <CEGUI/Font.h>
#include <CEGUI/PropertyHelper.h>
#include <CEGUI/System.h>
#include <CEGUI/Window.h>
#include <CEGUI/widgets/ProgressBar.h>

#include <algorithm>
#include <cmath>
#include <iostream>
#include <string>

namespace {
const TextSize TEXT_SIZES[] = {TEXT_100, TEXT_125, TEXT_150, TEXT_200};
struct WindowSize
{
    unsigned int width, height;
};
const WindowSize WINDOW_SIZES[] = {{800, 600}, {1280, 800}};

std::string at(const WindowSize& window, TextSize size)
{
    return std::to_string(window.width) + " x " + std::to_string(window.height) + " at " +
           std::to_string(TEXT_SIZE_PERCENT[size]) + " %";
}

float pointSize(const CEGUI::Font& font)
{
    return CEGUI::PropertyHelper<float>::fromString(font.getProperty("PointSize"));
}
}

class TextSizeTest : public GameplayTest
{
protected:
    ~TextSizeTest() override
    {
        if (mResized)
            resizeTo(RenderWindow::WIDTH, RenderWindow::HEIGHT);
    }

    // The window at a size of the window system's, as a player drags it to, with the GUI laid out for
    // it and its fonts made.
    void resizeTo(unsigned int width, unsigned int height)
    {
        TestGame& g = game();
        mResized = true;
        g.setWindowedSize(width, height);
        g.mRenderWindow->windowMovedOrResized();
        g.windowResized(g.mRenderWindow);
        // The GUI learns the size once it has settled.
        harness().frames(3, 0.1f);
        settle();
        // The first frame drawn into a resized window comes out blank.
        harness().render();
    }

    // The text size chosen, as the panel chooses it, with its fonts made.
    void chooseTextSize(TextSize size)
    {
        Settings settings = game().mSettings;
        settings.textSize = size;
        game().changeSettings(settings);
        settle();
    }

    // Frames until the default font's step for the window is made, a piece a frame.
    void settle()
    {
        const CEGUI::Sizef display = CEGUI::System::getSingleton().getRenderer()->getDisplaySize();
        for (int frame = 0; frame < 2000 && !game().mGuiFont->made(display); ++frame)
            harness().frame(FRAME);
        harness().frame(FRAME);
        ASSERT_TRUE(game().mGuiFont->made(display));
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

    // A picture for the record: "text-size-200-<what>-<width>x<height>.png" in the run folder.
    void picture(const std::string& what, const WindowSize& window)
    {
        harness().screenshot((mRunDir / ("text-size-200-" + what + "-" + std::to_string(window.width) + "x" +
                                         std::to_string(window.height) + ".png"))
                                 .string());
    }

    static constexpr const char* TEXT_COLOUR = "NormalTextColour";
    // A pixel at least half covered by a white glyph, over whatever lies behind.
    static constexpr float INK = 1.5f;
    bool mResized = false;
};

// At 1280 x 800 the heads-up display's capitals (each line's first glyph) stand at least 9 pixels
// tall at 100 %, and taller at each larger text size.
TEST_F(TextSizeTest, TheHeadsUpCapitalsAreNinePixelsTallAndGrowWithTheTextSize)
{
    newGame();
    resizeTo(1280, 800);
    TestGame& g = game();
    int before = 0;
    for (const TextSize size : TEXT_SIZES) {
        chooseTextSize(size);
        int smallest = 1000;
        for (CEGUI::Window* window : {g.mHelpHintWindow, g.mInfoWindow, g.mHighScoreWindow}) {
            const int height = firstGlyphHeight(window);
            std::cout << TEXT_SIZE_PERCENT[size] << " %: \"" << window->getText() << "\" " << height << " px\n";
            smallest = std::min(smallest, height);
        }
        EXPECT_GE(smallest, size == TEXT_100 ? 9 : before + 1) << TEXT_SIZE_PERCENT[size] << " %";
        before = smallest;
    }
}

// The heads-up texts fit their boxes whole, with the longest each box shows, at each text size in the
// smallest window the game is laid out for and a common one: a clipped "Press F1 for instructions."
// read "instructior", the sound's notice "ind".
TEST_F(TextSizeTest, TheHeadsUpTextsFitTheirBoxes)
{
    newGame();
    holdKey(OIS::KC_M, 1);
    TestGame& g = game();
    ASSERT_TRUE(g.mSoundNotice);
    g.mHelpWindow->show();
    const struct
    {
        CEGUI::Window* window;
        std::string text;
        Frame frame;
    } texts[] = {
        {g.mHelpHintWindow, "Press F1 for instructions.", EDIT_BOX},
        {g.mHelpHintWindow, "Press right bumper for instructions.", EDIT_BOX},
        {g.mInfoWindow, "Level: 4   Score: -100", EDIT_BOX},
        {g.mHighScoreWindow, "High Score: 100", EDIT_BOX},
        {g.mClockWindow, "Relaxed clock", EDIT_BOX},
        {g.mClockWindow, "No time limit", EDIT_BOX},
        {g.mTimeWindow, "61", EDIT_BOX},
        {g.mSoundNotice, "Sound off", STATIC_TEXT},
        {g.mHelpWindow, ControlTexts::help("right trigger", true, false), EDIT_BOX},
        {g.mHelpWindow, ControlTexts::help("right trigger", true, true), EDIT_BOX},
        {g.mHelpWindow, ControlTexts::help("SPACE", false, false), EDIT_BOX},
    };
    for (const WindowSize& window : WINDOW_SIZES) {
        resizeTo(window.width, window.height);
        for (const TextSize size : TEXT_SIZES) {
            SCOPED_TRACE(at(window, size));
            chooseTextSize(size);
            for (const auto& t : texts)
                expectShownWhole(t.window, t.frame, t.text);
            // Nor does a box cover another.
            const CEGUI::Window* boxes[] = {g.mHelpHintWindow, g.mHelpWindow,      g.mTimeWindow,  g.mClockWindow,
                                            g.mInfoWindow,     g.mHighScoreWindow, g.mSoundNotice, g.mChargeBar};
            const auto area = [](const CEGUI::Window* box) { return box->getUnclippedOuterRect().get(); };
            for (const CEGUI::Window* a : boxes)
                for (const CEGUI::Window* b : boxes)
                    EXPECT_TRUE(a == b || area(a).getIntersection(area(b)).getWidth() == 0)
                        << a->getName() << " covers " << b->getName();
            if (size == TEXT_200)
                picture("play", window);
        }
    }
}

// The menu's and the settings panel's texts fit their boxes whole at each text size, the longest each
// box shows, and the boxes the window: the panel's texts as large as the window leaves room for.
TEST_F(TextSizeTest, TheMenuAndThePanelFitTheirTexts)
{
    TestGame& g = game();
    CEGUI::Window& panel = *g.mSettingsPanel->window();
    const struct
    {
        const char* name; // below the panel
        const char* text;
    } longest[] = {
        {"ChargingCaption", "Charging: tap to start, tap to fire"},
        {"TimeLimitsCaption", "Time limits: relaxed, 1.5 times"},
        {"PadLookSpeedCaption", "Pad look speed: 720 degrees a second"},
        {"AntiAliasingCaption", "Anti-aliasing: 16x (from the next start)"},
        {"VideoModeCaption", "Video mode: 1920 x 1080"},
        {"Control0", "Press a key or pad button"},
        {"Control0", "SPACE / right bumper"},
    };
    for (const WindowSize& window : WINDOW_SIZES) {
        resizeTo(window.width, window.height);
        for (const TextSize size : TEXT_SIZES) {
            SCOPED_TRACE(at(window, size));
            chooseTextSize(size);
            expectShownWhole(g.mMenuWindow->getChild("NewGame"), BUTTON, "New");
            expectShownWhole(g.mMenuWindow->getChild("QuitGame"), BUTTON, "Quit");
            expectShownWhole(g.mSettingsButton, BUTTON, "Settings");
            EXPECT_LE(g.mMenuWindow->getUnclippedOuterRect().get().bottom(),
                      g.mSettingsButton->getUnclippedOuterRect().get().top());
            if (size == TEXT_200)
                picture("menu", window);

            g.openSettings();
            for (std::size_t child = 0; child < panel.getChildCount(); ++child) {
                CEGUI::Window* shown = panel.getChildAtIdx(child);
                if (!shown->getText().empty())
                    expectShownWhole(shown, frameOf(*shown), shown->getText());
            }
            for (const auto& text : longest) {
                CEGUI::Window* shown = panel.getChild(text.name);
                expectShownWhole(shown, frameOf(*shown), text.text);
            }
            if (size == TEXT_200) {
                showSettingsPage(*g.mSettingsPanel, ACCESS_PAGE);
                picture("panel", window);
            }
            g.closeSettings();
        }
    }
}

// Chosen on the panel's Accessibility page, a text size acts at once on the panel's own texts and the
// heads-up lines, and on the large texts once their step is drawn, a piece a frame; it is kept.
TEST_F(TextSizeTest, TheSizeChosenOnThePanelActsAtOnceAndIsKept)
{
    newGame();
    TestGame& g = game();
    const float time = pointSize(*g.mTimeWindow->getFont());
    holdKey(OIS::KC_F2, 1);
    SettingsPanel& panel = *g.mSettingsPanel;
    ASSERT_TRUE(panel.isOpen());
    showSettingsPage(panel, ACCESS_PAGE);
    holdKey(OIS::KC_DOWN, 1); // the mark, on the page's first row
    for (int row = CHARGING_ROW; row < TEXT_SIZE_ROW; ++row)
        holdKey(OIS::KC_DOWN, 1);
    ASSERT_EQ(panel.control(TEXT_SIZE_ROW), panel.focus().current());
    holdKey(OIS::KC_RIGHT, 1);

    EXPECT_EQ(TEXT_125, g.mSettings.textSize);
    CEGUI::Window* caption = panel.window()->getChild("TextSizeCaption");
    EXPECT_EQ("Text size: 125 %", caption->getText());
    EXPECT_FLOAT_EQ(12.5f, pointSize(*caption->getFont()));
    for (CEGUI::Window* line : {g.mHelpHintWindow, g.mInfoWindow, g.mHighScoreWindow, g.mClockWindow})
        EXPECT_FLOAT_EQ(9 * 1.25f, pointSize(*line->getFont())) << line->getName();
    EXPECT_FLOAT_EQ(8 * 1.25f, pointSize(*g.mHelpWindow->getFont()));
    EXPECT_FLOAT_EQ(MENU_BOX.width * SteppedFont::stepScale(1), g.mMenuWindow->getWidth().d_scale)
        << "the menu grown with the step its buttons' text takes";
    settle();
    EXPECT_NEAR(time * SteppedFont::stepScale(1), pointSize(*g.mTimeWindow->getFont()), 0.01f)
        << "a step larger, once drawn";

    holdKey(OIS::KC_ESCAPE, 1);
    ASSERT_FALSE(panel.isOpen());
    g.finishSettingsSaves();
    EXPECT_EQ(TEXT_125, SettingsFile::read(SettingsFile::NAME, "").settings.textSize);
}

// The size settings.cfg keeps is the one a game starts with; the panel's texts are as large as the
// window leaves room for (150 % at 800 x 600).
TEST_F(TextSizeTest, TheFilesSizeActsFromTheStart)
{
    writeFile(SettingsFile::NAME, "text_size = 200\n");
    TestGame& g = game();
    ASSERT_EQ(TEXT_200, g.mSettings.textSize);
    EXPECT_FLOAT_EQ(18, pointSize(*g.mInfoWindow->getFont()));
    EXPECT_FLOAT_EQ(16, pointSize(*g.mHelpWindow->getFont()));
    EXPECT_FLOAT_EQ(20, pointSize(*g.mSettingsButton->getFont()));
    EXPECT_FLOAT_EQ(15, pointSize(*g.mSettingsPanel->window()->getChild("Title")->getFont()));
    EXPECT_FLOAT_EQ(2, g.mGuiFont->textScale());
}
