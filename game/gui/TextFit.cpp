#include "TextFit.h"

#include <CEGUI/Font.h>
#include <CEGUI/FontGlyph.h>
#include <CEGUI/FontManager.h>
#include <CEGUI/Image.h>
#include <CEGUI/PropertyHelper.h>
#include <CEGUI/falagard/WidgetLookManager.h>
#include <CEGUI/widgets/MultiLineEditbox.h>

#include <algorithm>
#include <cmath>

namespace {
// Beyond the look's frame: room for an edit box's caret after the text (the look's is 4 pixels wide),
// should the box take the focus.
const float CARET_ROOM = 4;

// The frame the window's look draws around its text: the window less the area its text is drawn in,
// where the look names one.
CEGUI::Sizef frameOf(const CEGUI::Window& window)
{
    const CEGUI::WidgetLookFeel& look = CEGUI::WidgetLookManager::getSingleton().getWidgetLook(window.getLookNFeel());
    for (const char* area : {"TextArea", "WithFrameTextRenderArea"}) {
        if (look.isNamedAreaDefined(area)) {
            const CEGUI::Rectf text = look.getNamedArea(area).getArea().getPixelRect(window);
            return window.getPixelSize() - text.getSize();
        }
    }
    return CEGUI::Sizef(0, 0);
}

// Lays `window` out as `box` with `width` and `height` pixels, `left` pixels left of the box's own
// place and `top` pixels down.
CEGUI::Rectf place(CEGUI::Window& window, const GuiBox& box, float left, float top, float width, float height)
{
    const CEGUI::Sizef parent = window.getParentPixelSize();
    const float x = box.x * parent.d_width, y = box.y * parent.d_height;
    window.setArea(CEGUI::UDim(box.x, -left), CEGUI::UDim(box.y, std::max(0.0f, top - y)),
                   CEGUI::UDim(box.width, width - box.width * parent.d_width),
                   CEGUI::UDim(box.height, height - box.height * parent.d_height));
    return CEGUI::Rectf(CEGUI::Vector2f(x - left, std::max(y, top)), CEGUI::Sizef(width, height));
}
}

namespace TextFit {

CEGUI::Font& fontAt(const CEGUI::String& design, float scale)
{
    CEGUI::FontManager& fonts = CEGUI::FontManager::getSingleton();
    CEGUI::Font& base = fonts.get(design);
    if (scale == 1)
        return base;
    const float points = CEGUI::PropertyHelper<float>::fromString(base.getProperty("PointSize")) * scale;
    const CEGUI::String name = design + "@" + CEGUI::PropertyHelper<float>::toString(points) + "pt";
    if (fonts.isDefined(name))
        return fonts.get(name);
    return fonts.createFreeTypeFont(name, points,
                                    CEGUI::PropertyHelper<bool>::fromString(base.getProperty("Antialiased")),
                                    base.getFileName(), "", CEGUI::ASM_Disabled, base.getNativeResolution());
}

CEGUI::Rectf fitLine(CEGUI::Window& window, const GuiBox& box, Side side, float top)
{
    const CEGUI::Sizef parent = window.getParentPixelSize();
    const CEGUI::Sizef design(box.width * parent.d_width, box.height * parent.d_height);
    const CEGUI::Font* font = window.getFont();
    const CEGUI::Sizef frame = frameOf(window);
    float width = design.d_width, height = design.d_height;
    // Whole pixels, as the library lays windows out in.
    if (font) {
        width = std::max(width, std::ceil(font->getTextExtent(window.getText()) + frame.d_width + CARET_ROOM));
        height = std::max(height, std::ceil(font->getFontHeight() + frame.d_height));
    }
    const float grown = width - design.d_width;
    const float left = side == Side::LEFT ? 0 : side == Side::CENTRE ? grown / 2 : grown;
    return place(window, box, left, top, width, height);
}

float heightGrowth(const CEGUI::Window& window)
{
    const CEGUI::Font* font = window.getFont();
    const CEGUI::String& text = window.getText();
    const CEGUI::Sizef size = window.getPixelSize();
    if (!font || text.empty() || size.d_width <= 0 || size.d_height <= 0)
        return 1;
    // The ink's top and bottom, from the line's top.
    float top = font->getBaseline(), bottom = top;
    for (CEGUI::String::size_type i = 0; i < text.length(); ++i) {
        const CEGUI::FontGlyph* glyph = font->getGlyphData(text[i]);
        if (!glyph || !glyph->getImage())
            continue;
        const CEGUI::Image& image = *glyph->getImage();
        const float y = font->getBaseline() + image.getRenderedOffset().d_y;
        top = std::min(top, y);
        bottom = std::max(bottom, y + image.getRenderedSize().d_height);
    }
    // Centred, the line's top stands (height - line) / 2 below the box's. Half a pixel over either
    // edge looks the same; a box grown for more gets a pixel to spare, as the library lays windows out
    // in whole pixels.
    const float line = font->getLineSpacing();
    const float ink = std::max(2 * bottom - line, line - 2 * top);
    const float height = ink - 1 > size.d_height ? ink + 1 : 0;
    return std::max(1.0f, height / size.d_height);
}

float widthGrowth(const CEGUI::Window& window)
{
    const CEGUI::Font* font = window.getFont();
    const float width = window.getPixelSize().d_width;
    if (!font || window.getText().empty() || width <= 0)
        return 1;
    return std::max(1.0f, font->getTextExtent(window.getText()) / width);
}

CEGUI::Rectf fitLines(CEGUI::MultiLineEditbox& window, const GuiBox& box, float width, float top)
{
    const CEGUI::Sizef parent = window.getParentPixelSize();
    const CEGUI::Sizef design(box.width * parent.d_width, box.height * parent.d_height);
    width = std::max(width, design.d_width);
    CEGUI::Rectf area = place(window, box, 0, top, width, design.d_height);
    const CEGUI::Font* font = window.getFont();
    if (!font)
        return area;
    // The box wraps its lines again at each size; the second time without the scroll bar that too
    // short a box showed, whose room the lines then take.
    for (int pass = 0; pass < 2; ++pass) {
        // Not laid out again where its size stays, and its text may be new.
        window.formatText(true);
        const float frame = window.getPixelSize().d_height - window.getTextRenderArea().getHeight();
        const float lines = static_cast<float>(window.getFormattedLines().size()) * font->getLineSpacing();
        area = place(window, box, 0, top, width, std::max(design.d_height, std::ceil(lines + frame)));
    }
    return area;
}

} // namespace TextFit
