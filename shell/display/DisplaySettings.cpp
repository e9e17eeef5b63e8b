/*
 * Reads and writes the render system's display options (video mode, vertical sync, anti-aliasing,
 * full screen) through the engine's option map, and checks the video mode against the screen.
 * DisplaySettings keeps the video mode and anti-aliasing as they were when it was built: the
 * started mode stays offered in the mode list, and a changed anti-aliasing level counts as waiting
 * for a restart. Options the renderer lacks read as empty and are never set. fitVideoMode and
 * displayProblem work on a renderer directly, before or without a DisplaySettings.
 */
#include "DisplaySettings.h"

#include "VideoMode.h"

#include <OgreException.h>
#include <OgreRenderSystem.h>
#include <OgreRoot.h>

#include <algorithm>
#include <cstdlib>

namespace {

const char* const YES = "Yes";
const char* const NO = "No";

// Null when the render system has no option of that name.
const Ogre::ConfigOption* option(const Ogre::RenderSystem& renderer, const char* name)
{
    const Ogre::ConfigOptionMap& options = renderer.getConfigOptions();
    const auto found = options.find(name);
    return found == options.end() ? nullptr : &found->second;
}

// A missing option and an empty value both come back as an empty string.
std::string current(const Ogre::RenderSystem& renderer, const char* name)
{
    const Ogre::ConfigOption* found = option(renderer, name);
    return found ? found->currentValue : std::string();
}

// Options the render system does not have (another one than the GL system) are left alone.
void set(Ogre::RenderSystem& renderer, const char* name, const std::string& value)
{
    if (option(renderer, name) && current(renderer, name) != value)
        renderer.setConfigOption(name, value);
}

// A mode videoModeSize cannot read counts as area 0; a mode of 1920 by 1080 gives 2073600, widened
// first so the product cannot overflow.
unsigned long long area(const std::string& mode)
{
    unsigned int width = 0, height = 0;
    videoModeSize(mode, width, height);
    return static_cast<unsigned long long>(width) * height;
}

} // namespace

// Full screen is not compared, so two choices differing only in it are equal.
bool DisplayChoice::operator==(const DisplayChoice& other) const
{
    return videoMode == other.videoMode && verticalSync == other.verticalSync && antiAliasing == other.antiAliasing;
}

DisplaySettings::DisplaySettings(Ogre::RenderSystem& renderer)
    : mRenderer(renderer), mStartedVideoMode(current(renderer, DisplayOption::VIDEO_MODE)),
      mStartedAntiAliasing(current(renderer, DisplayOption::ANTI_ALIASING))
{
}

// The renderer's possible modes, plus the started and current modes when no listed mode has their
// width and height, sorted smallest area first; modes of equal area keep the renderer's order.
std::vector<std::string> DisplaySettings::videoModes() const
{
    std::vector<std::string> modes;
    if (const Ogre::ConfigOption* found = option(mRenderer, DisplayOption::VIDEO_MODE))
        modes.assign(found->possibleValues.begin(), found->possibleValues.end());
    // A mode that is no size is never added.
    const auto add = [&modes](const std::string& mode) {
        unsigned int width = 0, height = 0;
        if (!videoModeSize(mode, width, height))
            return;
        const bool listed = std::any_of(modes.begin(), modes.end(), [&](const std::string& other) {
            unsigned int w = 0, h = 0;
            return videoModeSize(other, w, h) && w == width && h == height;
        });
        if (!listed)
            modes.push_back(mode);
    };
    add(mStartedVideoMode);
    add(current(mRenderer, DisplayOption::VIDEO_MODE));
    std::stable_sort(modes.begin(), modes.end(),
                     [](const std::string& a, const std::string& b) { return area(a) < area(b); });
    return modes;
}

// Sorted by the leading integer rather than as text, so "2" comes before "16"; a level with no
// leading digits counts as 0.
std::vector<std::string> DisplaySettings::antiAliasingLevels() const
{
    std::vector<std::string> levels;
    if (const Ogre::ConfigOption* found = option(mRenderer, DisplayOption::ANTI_ALIASING))
        levels.assign(found->possibleValues.begin(), found->possibleValues.end());
    std::stable_sort(levels.begin(), levels.end(), [](const std::string& a, const std::string& b) {
        return std::strtol(a.c_str(), nullptr, 10) < std::strtol(b.c_str(), nullptr, 10);
    });
    return levels;
}

DisplayChoice DisplaySettings::chosen() const
{
    DisplayChoice choice;
    choice.videoMode = current(mRenderer, DisplayOption::VIDEO_MODE);
    // Any value other than NO, including the empty one of a missing option, reads as sync on.
    choice.verticalSync = current(mRenderer, DisplayOption::VERTICAL_SYNC) != NO;
    const std::string samples = current(mRenderer, DisplayOption::ANTI_ALIASING);
    // A missing or empty anti-aliasing value reads as "0".
    choice.antiAliasing = samples.empty() ? "0" : samples;
    return choice;
}

void DisplaySettings::choose(const DisplayChoice& choice)
{
    set(mRenderer, DisplayOption::VIDEO_MODE, choice.videoMode);
    set(mRenderer, DisplayOption::VERTICAL_SYNC, choice.verticalSync ? YES : NO);
    set(mRenderer, DisplayOption::ANTI_ALIASING, choice.antiAliasing);
}

void DisplaySettings::chooseFullScreen(bool fullScreen)
{
    set(mRenderer, DisplayOption::FULL_SCREEN, fullScreen ? YES : NO);
}

// Only anti-aliasing is compared; a changed video mode does not count as waiting.
bool DisplaySettings::waitsForRestart() const
{
    return current(mRenderer, DisplayOption::ANTI_ALIASING) != mStartedAntiAliasing;
}

// Returns an empty string on success, otherwise the engine's description of why the configuration
// could not be saved.
std::string DisplaySettings::save(Ogre::Root& root)
{
    try {
        root.saveConfig();
    } catch (const Ogre::Exception& e) {
        return e.getDescription();
    }
    return std::string();
}

// Acts only when the current mode is readable and wider or taller than the screen; it then takes
// the largest listed mode that fits both ways. For a 1366 by 768 screen and a current 1920 by 1080
// mode, a listed 1280 by 720 beats 1024 by 768. Returns true only when the mode was changed.
bool fitVideoMode(Ogre::RenderSystem& renderer, unsigned int screenWidth, unsigned int screenHeight)
{
    const Ogre::ConfigOption* mode = option(renderer, DisplayOption::VIDEO_MODE);
    unsigned int width = 0, height = 0;
    // A mode that is no size is left for the start-up's own check to report.
    if (!mode || !videoModeSize(mode->currentValue, width, height) || (width <= screenWidth && height <= screenHeight))
        return false;
    std::string best;
    for (const std::string& listed : mode->possibleValues) {
        unsigned int w = 0, h = 0;
        if (videoModeSize(listed, w, h) && w <= screenWidth && h <= screenHeight && area(listed) > area(best))
            best = listed;
    }
    // No listed mode fits, so the current one is left and the caller hears false.
    if (best.empty())
        return false;
    renderer.setConfigOption(DisplayOption::VIDEO_MODE, best);
    return true;
}

// An empty result means no problem; the renderer's own validation message comes first, and a
// renderer without a video mode option has nothing further to check.
std::string displayProblem(Ogre::RenderSystem& renderer, unsigned int screenWidth, unsigned int screenHeight)
{
    const Ogre::String invalid = renderer.validateConfigOptions();
    if (!invalid.empty())
        return invalid;
    if (!option(renderer, DisplayOption::VIDEO_MODE))
        return std::string();
    const std::string mode = current(renderer, DisplayOption::VIDEO_MODE);
    unsigned int width = 0, height = 0;
    if (!videoModeSize(mode, width, height))
        return "the video mode \"" + mode + "\" is no size";
    if (width > screenWidth || height > screenHeight)
        return "the video mode \"" + mode + "\" is larger than the screen (" + std::to_string(screenWidth) + " x " +
               std::to_string(screenHeight) + ")";
    return std::string();
}
