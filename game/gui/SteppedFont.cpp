#include "SteppedFont.h"

#include <CEGUI/BasicImage.h>
#include <CEGUI/FontGlyph.h>
#include <CEGUI/FontManager.h>
#include <CEGUI/FreeTypeFont.h>
#include <CEGUI/PropertyHelper.h>
#include <CEGUI/Renderer.h>
#include <CEGUI/System.h>
#include <CEGUI/Texture.h>

#include <algorithm>
#include <cmath>
#include <vector>

namespace {
// The factor the library itself would scale by, in its auto-scaling modes; a font scaled on both
// axes apart (ASM_Both) is stood in for by the vertical factor.
float scaleFor(CEGUI::AutoScaledMode mode, const CEGUI::Sizef& display, const CEGUI::Sizef& native)
{
    const float horizontal = display.d_width / native.d_width;
    const float vertical = display.d_height / native.d_height;
    switch (mode) {
    case CEGUI::ASM_Disabled:
        return 1;
    case CEGUI::ASM_Horizontal:
        return horizontal;
    case CEGUI::ASM_Min:
        return std::min(horizontal, vertical);
    case CEGUI::ASM_Max:
        return std::max(horizontal, vertical);
    default:
        return vertical;
    }
}

// The library draws a font's glyphs a page of 256 code points at a time, all in one call, when one
// of them is first asked for. Its rasteriser (protected, reached through member pointers, which a
// derived class may form) draws any range of code points into textures of its own, so a page can be
// drawn in pieces and then marked as drawn.
struct GlyphPage : CEGUI::Font
{
    static void draw(const CEGUI::Font& font, CEGUI::utf32 first, CEGUI::utf32 last)
    {
        (font.*(&GlyphPage::rasterise))(first, last);
    }
    static void markFirstDrawn(CEGUI::Font& font) { (font.*(&GlyphPage::d_glyphPageLoaded))[0] |= 1u; }
    static bool firstDrawn(const CEGUI::Font& font) { return (font.*(&GlyphPage::d_glyphPageLoaded))[0] & 1u; }
};

// The rasteriser sizes a texture for the glyphs it is given by their heights alone: a glyph drawn
// with few others, wider than they are tall together (a large 'w' alone, or '='), lands in a texture
// narrower than itself, its rows wrapping into garbage. Such a glyph is drawn again, alone in a
// texture of its own as large as it needs; the rasteriser's image and texture stay with the font.
struct GlyphImages : CEGUI::FreeTypeFont
{
    struct Area : CEGUI::BasicImage
    {
        static bool outside(const CEGUI::BasicImage& image)
        {
            const CEGUI::Rectf& area = image.*(&Area::d_area);
            const CEGUI::Sizef texture = (image.*(&Area::d_texture))->getSize();
            return area.right() > texture.d_width || area.bottom() > texture.d_height;
        }
    };

    static void redrawCut(CEGUI::FreeTypeFont& font, CEGUI::utf32 first, CEGUI::utf32 last)
    {
        for (CEGUI::utf32 code = first; code <= last; ++code) {
            const CEGUI::FontGlyph* glyph = (font.*(&GlyphImages::findFontGlyph))(code);
            const auto* image = glyph ? static_cast<const CEGUI::BasicImage*>(glyph->getImage()) : nullptr;
            if (image && Area::outside(*image))
                redraw(font, code, const_cast<CEGUI::FontGlyph&>(*glyph));
        }
    }

    static void redraw(CEGUI::FreeTypeFont& font, CEGUI::utf32 code, CEGUI::FontGlyph& glyph)
    {
        const FT_Face face = font.*(&GlyphImages::d_fontFace);
        const FT_Int32 target = font.isAntiAliased() ? FT_LOAD_TARGET_NORMAL : FT_LOAD_TARGET_MONO;
        if (FT_Load_Char(face, code, FT_LOAD_RENDER | FT_LOAD_FORCE_AUTOHINT | target))
            return;
        const unsigned int width = face->glyph->bitmap.width, height = face->glyph->bitmap.rows;
        const unsigned int across = width + 2 * PAD, down = height + 2 * PAD;
        std::vector<CEGUI::argb_t> pixels(across * down, 0);
        (font.*(&GlyphImages::drawGlyphToBuffer))(pixels.data() + PAD * across + PAD, across);
        const CEGUI::String name =
            "SteppedFont/" + font.getName() + "/" + CEGUI::PropertyHelper<unsigned int>::toString(code);
        CEGUI::Texture& texture = CEGUI::System::getSingleton().getRenderer()->createTexture(name);
        texture.loadFromMemory(pixels.data(), CEGUI::Sizef(static_cast<float>(across), static_cast<float>(down)),
                               CEGUI::Texture::PF_RGBA);
        const CEGUI::Rectf area(PAD, PAD, static_cast<float>(PAD + width), static_cast<float>(PAD + height));
        // The pen's offset as the rasteriser gives it, from 26.6 fixed point.
        const CEGUI::Vector2f offset(static_cast<float>(face->glyph->metrics.horiBearingX) / 64,
                                     -static_cast<float>(face->glyph->metrics.horiBearingY) / 64);
        auto* image =
            new CEGUI::BasicImage(name, &texture, area, offset, CEGUI::ASM_Disabled, font.getNativeResolution());
        // Freed with the font's own.
        (font.*(&GlyphImages::d_glyphTextures)).push_back(&texture);
        (font.*(&GlyphImages::d_glyphImages)).push_back(image);
        glyph.setImage(image);
    }

    // Pixels left clear around a glyph.
    static constexpr unsigned int PAD = 2;
};
}

SteppedFont::SteppedFont(const CEGUI::String& baseName) : mBaseName(baseName)
{
    auto& base = static_cast<CEGUI::FreeTypeFont&>(CEGUI::FontManager::getSingleton().get(baseName));
    mFileName = base.getFileName();
    mPointSize = base.getPointSize();
    mAntiAliased = base.isAntiAliased();
    mMode = base.getAutoScaled();
    mNativeResolution = base.getNativeResolution();
    // Left scaling, the base font would be rebuilt at every display size, although nothing draws with it.
    base.setAutoScaled(CEGUI::ASM_Disabled);
}

CEGUI::Font& SteppedFont::fit(const CEGUI::Sizef& displaySize)
{
    mAsked = stepFor(displaySize);
    if (mSteps.empty()) {
        Step& first = begin(mAsked);
        while (!finished(mAsked))
            drawPiece(first);
    }
    int nearest = mAsked;
    for (int away = 0; !finished(nearest); ++away) {
        if (finished(mAsked - away))
            nearest = mAsked - away;
        else if (finished(mAsked + away))
            nearest = mAsked + away;
    }
    return *mSteps.at(nearest).font;
}

bool SteppedFont::make(bool ahead, const CEGUI::Sizef& smallest, const CEGUI::Sizef& largest)
{
    int next = 0;
    if (!wanted(ahead, smallest, largest, next))
        return false;
    drawPiece(begin(next));
    return next == mAsked && finished(mAsked);
}

bool SteppedFont::wants(bool ahead, const CEGUI::Sizef& smallest, const CEGUI::Sizef& largest) const
{
    int next = 0;
    return wanted(ahead, smallest, largest, next);
}

bool SteppedFont::made(const CEGUI::Sizef& displaySize) const
{
    return finished(stepFor(displaySize));
}

bool SteppedFont::wanted(bool ahead, const CEGUI::Sizef& smallest, const CEGUI::Sizef& largest, int& step) const
{
    if (mSteps.empty())
        return false;
    // The step below first: it costs half as much.
    for (int candidate : {mAsked, mAsked - 1, mAsked + 1}) {
        if (candidate != mAsked && (!ahead || candidate < stepFor(smallest) || candidate > stepFor(largest)))
            continue;
        if (candidate >= MIN_STEP && candidate <= MAX_STEP && !finished(candidate)) {
            step = candidate;
            return true;
        }
    }
    return false;
}

SteppedFont::Step& SteppedFont::begin(int step)
{
    const auto found = mSteps.find(step);
    if (found != mSteps.end())
        return found->second;
    const CEGUI::String name = mBaseName + "@" + CEGUI::PropertyHelper<int>::toString(step);
    CEGUI::FontManager& fonts = CEGUI::FontManager::getSingleton();
    // One made by an earlier stepped font in this GUI is taken as it is.
    CEGUI::Font& font = fonts.isDefined(name) ? fonts.get(name)
                                              : fonts.createFreeTypeFont(name, mPointSize * stepScale(step), mAntiAliased,
                                                                         mFileName, "", CEGUI::ASM_Disabled, mNativeResolution);
    return mSteps.emplace(step, Step{&font, GlyphPage::firstDrawn(font) ? PAGE_END : 0}).first->second;
}

bool SteppedFont::finished(int step) const
{
    const auto found = mSteps.find(step);
    return found != mSteps.end() && found->second.next >= PAGE_END;
}

void SteppedFont::drawPiece(Step& step)
{
    // As many code points as the piece's area holds glyphs of a line's height, at least one.
    const float spacing = std::max(1.0f, step.font->getLineSpacing());
    const int glyphs = std::max(1, static_cast<int>(PIECE_PIXELS / (spacing * spacing)));
    const unsigned int first = step.next;
    unsigned int last = first;
    for (int counted = 0; last + 1 < PAGE_END; ++last) {
        if (step.font->isCodepointAvailable(last) && ++counted == glyphs)
            break;
    }
    GlyphPage::draw(*step.font, first, last);
    // The rasteriser draws on past the piece while its texture has room.
    GlyphImages::redrawCut(static_cast<CEGUI::FreeTypeFont&>(*step.font), first, PAGE_END - 1);
    step.next = last + 1;
    if (step.next >= PAGE_END)
        GlyphPage::markFirstDrawn(*step.font);
}

int SteppedFont::stepFor(const CEGUI::Sizef& displaySize) const
{
    return std::clamp(step(scaleFor(mMode, displaySize, mNativeResolution)) + mTextSteps, MIN_STEP, MAX_STEP);
}

int SteppedFont::step(float scale)
{
    if (!(scale > 0))
        return MIN_STEP;
    const long nearest = std::lround(std::log2(scale) * STEPS_PER_OCTAVE);
    return static_cast<int>(std::clamp<long>(nearest, MIN_STEP, MAX_STEP));
}

float SteppedFont::stepScale(int step)
{
    return std::exp2(static_cast<float>(step) / STEPS_PER_OCTAVE);
}
