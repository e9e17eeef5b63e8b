// The engine's display options that the player changes in the game, as the render system offers
// them: what its dialog shows, and what ogre.cfg keeps through the engine's own configuration.
#pragma once

#include <string>
#include <vector>

namespace Ogre {
class RenderSystem;
class Root;
}

// The render system's names of the options, as ogre.cfg and the dialog write them.
namespace DisplayOption {
const char* const VIDEO_MODE = "Video Mode";
const char* const FULL_SCREEN = "Full Screen";
const char* const VERTICAL_SYNC = "VSync";
const char* const ANTI_ALIASING = "FSAA";
}

// What the player chooses besides full screen, which the game's own settings keep with F11's.
struct DisplayChoice
{
    // As the render system writes it: "1024 x 768", at times with more after the size.
    std::string videoMode;
    bool verticalSync = true;
    // Samples a pixel: "0" for none.
    std::string antiAliasing = "0";

    bool operator==(const DisplayChoice& other) const;
    bool operator!=(const DisplayChoice& other) const { return !(*this == other); }
};

class DisplaySettings
{
public:
    // Over the render system the window was made with; what it holds now is what the window has.
    explicit DisplaySettings(Ogre::RenderSystem& renderer);

    // The render system's video modes, as its dialog lists them, with the one the window started with
    // and the chosen one added where the list lacks them (a window may have any size): a size left
    // can be chosen again. Smallest first.
    std::vector<std::string> videoModes() const;
    // The anti-aliasing levels it offers, fewest samples first.
    std::vector<std::string> antiAliasingLevels() const;

    DisplayChoice chosen() const;
    // Sets the options, for the next start and the dialog. Applying them to the running window is the
    // caller's: its size and vertical sync can change at once, its anti-aliasing cannot.
    void choose(const DisplayChoice& choice);
    void chooseFullScreen(bool fullScreen);
    // The anti-aliasing chosen differs from the one the window was made with.
    bool waitsForRestart() const;

    // ogre.cfg written by the engine: empty when done, else why not.
    std::string save(Ogre::Root& root);

private:
    Ogre::RenderSystem& mRenderer;
    std::string mStartedVideoMode;
    std::string mStartedAntiAliasing;
};

// Where the chosen video mode is larger than the screen, the largest of the render system's own that
// fits instead: what the dialog then offers first. True when it changed.
bool fitVideoMode(Ogre::RenderSystem& renderer, unsigned int screenWidth, unsigned int screenHeight);

// Why the display settings that the render system restored cannot start a window on a screen of that
// size (options it finds invalid, a video mode that is no size or larger than the screen); empty when
// they can.
std::string displayProblem(Ogre::RenderSystem& renderer, unsigned int screenWidth, unsigned int screenHeight);
