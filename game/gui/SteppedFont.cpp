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
    // A glyph as it is, not drawn on the way as the library's public lookup would.
    static const CEGUI::FontGlyph* find(const CEGUI::Font& font, CEGUI::utf32 code)
    {
        return (font.*(&GlyphPage::findFontGlyph))(code);
    }
    // The library's mark of a page drawn, one bit a page.
    static void markDrawn(CEGUI::Font& font, unsigned int page)
    {
        (font.*(&GlyphPage::d_glyphPageLoaded))[page / BITS] |= 1u << (page % BITS);
    }
    static bool drawn(const CEGUI::Font& font, unsigned int page)
    {
        return (font.*(&GlyphPage::d_glyphPageLoaded))[page / BITS] & 1u << (page % BITS);
    }
    // Whether the font has code points that far: its marks end there.
    static bool reaches(const CEGUI::Font& font, unsigned int page)
    {
        return page * SteppedFont::PAGE <= font.*(&GlyphPage::d_maxCodepoint);
    }
    static const unsigned int BITS = 8 * sizeof(CEGUI::uint);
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

// The first page of mPages that `font` has not drawn whole; none when past the last.
const unsigned int* pageToDraw(const std::vector<unsigned int>& pages, const CEGUI::Font& font)
{
    for (const unsigned int& page : pages) {
        if (GlyphPage::reaches(font, page) && !GlyphPage::drawn(font, page))
            return &page;
    }
    return nullptr;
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

bool SteppedFont::drawnWhole(const CEGUI::Font& font, CEGUI::utf32 code)
{
    const CEGUI::FontGlyph* glyph = GlyphPage::find(font, code);
    const auto* image = glyph ? static_cast<const CEGUI::BasicImage*>(glyph->getImage()) : nullptr;
    return image && !GlyphImages::Area::outside(*image);
}

void SteppedFont::drawAlso(const std::u32string& letters)
{
    std::vector<unsigned int> pages{0};
    for (const char32_t letter : letters) {
        const unsigned int page = static_cast<unsigned int>(letter) / PAGE;
        if (page != pages.back())
            pages.push_back(page);
    }
    mPages = pages;
}

CEGUI::Font& SteppedFont::fit(const CEGUI::Sizef& displaySize)
{
    mAsked = stepFor(displaySize);
    // With no step made (at the start, or for new letters), the size's own is made at once.
    bool any = false;
    for (const auto& step : mSteps)
        any = any || finished(step.first);
    if (!any) {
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
    return mSteps.emplace(step, Step{&font, 0}).first->second;
}

bool SteppedFont::finished(int step) const
{
    const auto found = mSteps.find(step);
    return found != mSteps.end() && !pageToDraw(mPages, *found->second.font);
}

void SteppedFont::drawPiece(Step& step)
{
    const unsigned int* page = pageToDraw(mPages, *step.font);
    if (!page)
        return;
    const unsigned int start = *page * PAGE, end = start + PAGE;
    if (step.next < start || step.next >= end)
        step.next = start;
    // As many code points as the piece's area holds glyphs of a line's height, at least one.
    const float spacing = std::max(1.0f, step.font->getLineSpacing());
    const int glyphs = std::max(1, static_cast<int>(PIECE_PIXELS / (spacing * spacing)));
    const unsigned int first = step.next;
    unsigned int last = first;
    for (int counted = 0; last + 1 < end; ++last) {
        if (step.font->isCodepointAvailable(last) && ++counted == glyphs)
            break;
    }
    GlyphPage::draw(*step.font, first, last);
    // The rasteriser draws on past the piece while its texture has room.
    GlyphImages::redrawCut(static_cast<CEGUI::FreeTypeFont&>(*step.font), first, end - 1);
    step.next = last + 1;
    if (step.next >= end)
        GlyphPage::markDrawn(*step.font, *page);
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
