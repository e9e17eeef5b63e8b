// A GUI font that follows the window's size in steps, each step made once and kept.
#pragma once

#include <CEGUI/Font.h>
#include <CEGUI/Size.h>
#include <CEGUI/String.h>

#include <map>
#include <string>
#include <vector>

// The GUI library rebuilds a scaled font at every display size it is told of, and its Ogre renderer
// never frees the pixels of the glyph pages it replaces: megabytes lost at each new window size.
// So the scaling is done here instead. The base font is switched to a fixed size and stands in for
// fonts of fixed sizes, one for each half octave of scale, named "<base>@<step>", and then only
// reused. A step costs tens of MiB at the sizes of a 4K screen (its glyphs, their copy lost by the
// renderer, and the driver's; all the steps such a screen can need, some 170 MiB) and a few hundred
// milliseconds to draw. So the steps are coarse (the text is at most 19 % off the size the library's
// own scaling would give it, and always drawn at the size its glyphs were made at), made only when a
// size needs them or is next to one that did, and their glyphs drawn a piece a frame.
// The player's text size moves the steps too, by whole ones (1.25 and 1.5 times one step, twice two),
// so that the same fonts serve it and STEPS still bounds how many are made.
class SteppedFont
{
public:
    // Takes over the scaling of the loaded FreeType font `baseName`, with the mode and native
    // resolution it has now.
    explicit SteppedFont(const CEGUI::String& baseName);

    // Texts drawn `scale` times the design's size, to the nearest step. Taken by the next fit().
    void setTextScale(float scale) { mTextSteps = step(scale); }
    // How much larger than the design's the texts are drawn.
    float textScale() const { return stepScale(mTextSteps); }

    // The letters the texts are written in besides Latin-1's, whose pages of 256 code points every
    // step then draws too, the same way: those of another language. Each step made already is made
    // again with them, the one fit() gives at its next call at once.
    void drawAlso(const std::u32string& letters);

    // The font to draw with at this display size: the size's own step once it is made; until then
    // the nearest step made (the smaller of two as near), and the size's step is the one make()
    // works on. With no step made yet, the size's own is made at once.
    CEGUI::Font& fit(const CEGUI::Sizef& displaySize);

    // Draws one piece of the glyphs still wanted: first those of the step the last fit() asked for;
    // then, with `ahead`, those of the steps next to it that a display from `smallest` to `largest`
    // can need, so that a window dragged a little further finds its step made. A piece is at most
    // PIECE_PIXELS of glyphs. True when the step last asked for has just been finished: fit() now
    // gives it.
    bool make(bool ahead, const CEGUI::Sizef& smallest, const CEGUI::Sizef& largest);
    // Whether make() has anything left to draw, `ahead` or not.
    bool wants(bool ahead, const CEGUI::Sizef& smallest, const CEGUI::Sizef& largest) const;
    // Whether the step this display size needs is made.
    bool made(const CEGUI::Sizef& displaySize) const;
    // How many steps have been begun.
    int stepsBegun() const { return static_cast<int>(mSteps.size()); }

    // Scale steps: a step is half an octave, and the steps are bounded, so that a window taken
    // through every size makes at most STEPS fonts.
    static const int STEPS_PER_OCTAVE = 2;
    static constexpr int MIN_STEP = -4; // a quarter of the base size
    static constexpr int MAX_STEP = 10; // 32 times the base size
    static const int STEPS = MAX_STEP - MIN_STEP + 1;
    static int step(float scale);
    static float stepScale(int step);
    // Glyph area drawn in one piece: some milliseconds of a frame, whatever the step's size.
    static const int PIECE_PIXELS = 256 * 256;

    // Whether `font` has a glyph for `code` drawn already, and whole inside its texture.
    static bool drawnWhole(const CEGUI::Font& font, CEGUI::utf32 code);

    // Code points a page; the library draws a font's glyphs a page at a time.
    static const unsigned int PAGE = 256;

private:
    // A step's font, and where its drawing stands: the code point next drawn, in the first page of
    // mPages the font has not drawn whole.
    struct Step
    {
        CEGUI::Font* font;
        unsigned int next;
    };

    Step& begin(int step);
    bool finished(int step) const;
    void drawPiece(Step& step);
    // The step make() works on next; false when there is none.
    bool wanted(bool ahead, const CEGUI::Sizef& smallest, const CEGUI::Sizef& largest, int& step) const;
    int stepFor(const CEGUI::Sizef& displaySize) const;

    CEGUI::String mBaseName;
    CEGUI::String mFileName;
    float mPointSize;
    bool mAntiAliased;
    CEGUI::AutoScaledMode mMode;
    CEGUI::Sizef mNativeResolution;
    std::map<int, Step> mSteps;
    int mAsked = 0; // the step the last fit() needed
    int mTextSteps = 0;
    // The pages each step draws, in order: Latin-1's first.
    std::vector<unsigned int> mPages{0};
};
