// A GUI text shown whole in its box, as each look frames it: the checks of every test that measures texts.
#pragma once

#include "SettingsPanel.h"

#include <CEGUI/Font.h>
#include <CEGUI/FontGlyph.h>
#include <CEGUI/Image.h>
#include <CEGUI/System.h>
#include <CEGUI/Window.h>
#include <CEGUI/widgets/MultiLineEditbox.h>
#include <CEGUI/widgets/PushButton.h>
#include <CEGUI/widgets/Scrollbar.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <utility>

// How a look frames its text: the pixels it takes of a box's width and height. A button's text may
// run over its rounded ends, and the menu's large font has more line than its buttons: for them only
// the glyphs' ink must stay inside.
struct Frame
{
    float width, height;
    bool inkOnly;
};
// An edit box's frame is 3 pixels a side, its caret 4 after the text; a static text's 5 a side.
const Frame EDIT_BOX{10, 6, false};
const Frame STATIC_TEXT{10, 10, false};
const Frame LABEL{0, 0, false};
const Frame BUTTON{0, 0, true};

// The frame of a window's look, from its type.
inline const Frame& frameOf(const CEGUI::Window& window)
{
    const CEGUI::String& type = window.getType();
    if (type == "TaharezLook/Label")
        return LABEL;
    if (type == "TaharezLook/StaticText")
        return STATIC_TEXT;
    if (type == "TaharezLook/Editbox" || type == "TaharezLook/MultiLineEditbox")
        return EDIT_BOX;
    return BUTTON;
}

// The rows a line of `text` inks, from the top of its line: the highest glyph's top, the lowest's bottom.
inline std::pair<float, float> inkRows(const CEGUI::Font& font, const CEGUI::String& text)
{
    float top = font.getBaseline(), bottom = top;
    for (const CEGUI::utf32 c : text) {
        const CEGUI::FontGlyph* glyph = font.getGlyphData(c);
        if (!glyph || !glyph->getImage())
            continue;
        const float y = font.getBaseline() + glyph->getImage()->getRenderedOffset().d_y;
        top = std::min(top, y);
        bottom = std::max(bottom, y + glyph->getImage()->getRenderedSize().d_height);
    }
    return {top, bottom};
}

// `text` shown whole in `window`, and the window inside the GUI's: a line within the box less its
// frame (its glyphs within the box, centred as the look centres them), or all of a multi-line box's
// lines without a scroll bar.
inline void expectShownWhole(CEGUI::Window* window, const Frame& frame, const CEGUI::String& text)
{
    SCOPED_TRACE(window->getName() + " \"" + text + "\"");
    window->setText(text);
    const CEGUI::Font* font = window->getFont();
    ASSERT_TRUE(font);
    const CEGUI::Sizef box = window->getPixelSize();
    if (auto* lines = dynamic_cast<CEGUI::MultiLineEditbox*>(window)) {
        EXPECT_FALSE(lines->getVertScrollbar()->isVisible());
        EXPECT_LE(static_cast<float>(lines->getFormattedLines().size()) * font->getLineSpacing(),
                  lines->getTextRenderArea().getHeight());
    } else {
        EXPECT_LE(font->getTextExtent(text) + frame.width, box.d_width);
        if (frame.inkOnly) {
            // A pixel less than half inked beyond an edge looks the same.
            const std::pair<float, float> ink = inkRows(*font, text);
            const float lineTop = (box.d_height - font->getLineSpacing()) / 2;
            EXPECT_GE(lineTop + ink.first, -0.5f);
            EXPECT_LE(lineTop + ink.second, box.d_height + 0.5f);
        } else {
            EXPECT_LE(font->getFontHeight() + frame.height, box.d_height);
        }
    }
    const CEGUI::Rectf area = window->getUnclippedOuterRect().get();
    const CEGUI::Sizef screen = CEGUI::System::getSingleton().getRenderer()->getDisplaySize();
    EXPECT_TRUE(area.left() >= 0 && area.top() >= 0 && area.right() <= screen.d_width &&
                area.bottom() <= screen.d_height)
        << "leaves the window";
}

// The settings panel's page, as its tab's click shows it.
inline void showSettingsPage(SettingsPanel& panel, int page)
{
    CEGUI::Window* tab = panel.tab(page);
    CEGUI::WindowEventArgs args(tab);
    tab->fireEvent(CEGUI::PushButton::EventClicked, args, CEGUI::PushButton::EventNamespace);
}
