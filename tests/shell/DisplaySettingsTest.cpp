// The display settings over the real GL render system: its own lists, the options a choice sets, and
// which saved settings can start a window without asking.
#include "DisplaySettings.h"
#include "VideoMode.h"

#include "RenderWindow.h"

#include <OgreRenderSystem.h>
#include <OgreRoot.h>

#include <gtest/gtest.h>

#include <algorithm>

namespace {

class DisplaySettingsTest : public ::testing::Test
{
protected:
    DisplaySettingsTest() : mRenderer(*RenderWindow::instance().root()->getRenderSystem())
    {
        for (const char* name : NAMES)
            mSaved.push_back(option(name));
    }
    ~DisplaySettingsTest() override
    {
        for (std::size_t i = 0; i < mSaved.size(); ++i)
            mRenderer.setConfigOption(NAMES[i], mSaved[i]);
    }

    std::string option(const char* name) const { return mRenderer.getConfigOptions().at(name).currentValue; }
    // The screen's own mode, the first the render system lists.
    std::string screenMode() const
    {
        return mRenderer.getConfigOptions().at(DisplayOption::VIDEO_MODE).possibleValues.front();
    }

    static constexpr const char* NAMES[] = {DisplayOption::VIDEO_MODE, DisplayOption::FULL_SCREEN,
                                            DisplayOption::VERTICAL_SYNC, DisplayOption::ANTI_ALIASING};
    Ogre::RenderSystem& mRenderer;
    std::vector<std::string> mSaved;
};

} // namespace

// The dialog's list, and a window size of the player's own beside it, smallest first, never twice.
TEST_F(DisplaySettingsTest, TheListsAreTheRenderSystemsWithTheChosenModeAdded)
{
    mRenderer.setConfigOption(DisplayOption::VIDEO_MODE, "640 x  480 @ 32-bpp");
    DisplaySettings display(mRenderer);
    const std::vector<std::string> modes = display.videoModes();
    ASSERT_EQ(2u, modes.size());
    EXPECT_EQ("640 x  480 @ 32-bpp", modes.front());
    EXPECT_EQ(screenMode(), modes.back());

    // The size the window started with stays on offer after another was chosen, to go back to.
    mRenderer.setConfigOption(DisplayOption::VIDEO_MODE, screenMode());
    EXPECT_EQ(modes, display.videoModes());
    // A window started at a listed size is offered the list alone.
    EXPECT_EQ(std::vector<std::string>{screenMode()}, DisplaySettings(mRenderer).videoModes());

    const std::vector<std::string> levels = display.antiAliasingLevels();
    ASSERT_FALSE(levels.empty());
    EXPECT_EQ("0", levels.front());
    EXPECT_TRUE(std::is_sorted(levels.begin(), levels.end(),
                               [](const std::string& a, const std::string& b) { return std::stoi(a) < std::stoi(b); }));
}

// A choice is the engine's options, as its dialog and ogre.cfg have them; only anti-aliasing, which
// a window takes when it is made, waits for the next start.
TEST_F(DisplaySettingsTest, AChoiceSetsTheEnginesOptions)
{
    mRenderer.setConfigOption(DisplayOption::ANTI_ALIASING, "0");
    DisplaySettings display(mRenderer);
    const std::string most = display.antiAliasingLevels().back();
    ASSERT_NE("0", most) << "the renderer offers no anti-aliasing";

    DisplayChoice choice = display.chosen();
    choice.videoMode = screenMode();
    choice.verticalSync = false;
    display.choose(choice);
    EXPECT_EQ(screenMode(), option(DisplayOption::VIDEO_MODE));
    EXPECT_EQ("No", option(DisplayOption::VERTICAL_SYNC));
    EXPECT_FALSE(display.waitsForRestart());
    EXPECT_EQ(choice, display.chosen());

    choice.antiAliasing = most;
    choice.verticalSync = true;
    display.choose(choice);
    EXPECT_EQ(most, option(DisplayOption::ANTI_ALIASING));
    EXPECT_EQ("Yes", option(DisplayOption::VERTICAL_SYNC));
    EXPECT_TRUE(display.waitsForRestart());

    display.chooseFullScreen(true);
    EXPECT_EQ("Yes", option(DisplayOption::FULL_SCREEN));
    display.chooseFullScreen(false);
    EXPECT_EQ("No", option(DisplayOption::FULL_SCREEN));
}

// A saved mode larger than the screen gives way, before the dialog shows, to the largest listed one
// that fits; one that fits, or is no size at all, stays.
TEST_F(DisplaySettingsTest, AModeLargerThanTheScreenGivesWayToTheLargestThatFits)
{
    unsigned int width = 0, height = 0;
    ASSERT_TRUE(videoModeSize(screenMode(), width, height));
    const struct
    {
        std::string mode;
        bool changed;
    } cases[] = {
        {std::to_string(width + 1) + " x " + std::to_string(height), true},
        {"9000 x 9000 @ 32-bpp", true},
        {"800 x  600 @ 32-bpp", false},
        {"big", false},
    };
    for (const auto& c : cases) {
        mRenderer.setConfigOption(DisplayOption::VIDEO_MODE, c.mode);
        EXPECT_EQ(c.changed, fitVideoMode(mRenderer, width, height)) << c.mode;
        EXPECT_EQ(c.changed ? screenMode() : c.mode, option(DisplayOption::VIDEO_MODE)) << c.mode;
    }
}

// Saved settings start a window without the dialog only when the screen can hold it.
TEST_F(DisplaySettingsTest, SavedSettingsThatCannotStartAWindowSayWhy)
{
    const struct
    {
        const char* mode;
        unsigned int screenWidth, screenHeight;
        const char* problem; // empty: usable
    } cases[] = {
        {"800 x  600 @ 32-bpp", 1024, 768, ""},
        {"1024 x 768", 1024, 768, ""},
        {"1280 x 1024", 1024, 768, "the video mode \"1280 x 1024\" is larger than the screen (1024 x 768)"},
        {"800 x 900", 1024, 768, "is larger than the screen"},
        {"big", 1024, 768, "the video mode \"big\" is no size"},
        {"0 x 600", 1024, 768, "is no size"},
    };
    for (const auto& c : cases) {
        mRenderer.setConfigOption(DisplayOption::VIDEO_MODE, c.mode);
        const std::string problem = displayProblem(mRenderer, c.screenWidth, c.screenHeight);
        if (*c.problem == '\0')
            EXPECT_EQ("", problem) << c.mode;
        else
            EXPECT_NE(std::string::npos, problem.find(c.problem)) << c.mode << ": " << problem;
    }
}
