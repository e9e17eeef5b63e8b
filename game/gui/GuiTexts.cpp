/*
 * Converts UTF-8 to the GUI library's strings and keeps each fixed text with its window, so that
 * translateAgain() looks up every English text in the current catalogue again and sets it as the
 * window's text or tooltip.
 */
#include "GuiTexts.h"

#include <CEGUI/Window.h>

#include "Translation.h"

CEGUI::String guiString(const std::string& utf8)
{
    return CEGUI::String(reinterpret_cast<const CEGUI::utf8*>(utf8.c_str()));
}

void showPlainText(CEGUI::Window& window)
{
    window.setTextParsingEnabled(false);
    // Recurses so that windows nested at any depth lose markup parsing too.
    for (std::size_t child = 0; child < window.getChildCount(); ++child)
        showPlainText(*window.getChildAtIdx(child));
}

void GuiTexts::set(CEGUI::Window* window, const char* english)
{
    mTexts.push_back({window, english, false});
    show(mTexts.back());
}

void GuiTexts::setTooltip(CEGUI::Window* window, const char* english)
{
    mTexts.push_back({window, english, true});
    show(mTexts.back());
}

void GuiTexts::translateAgain() const
{
    for (const Text& text : mTexts)
        show(text);
}

void GuiTexts::show(const Text& text) const
{
    if (text.tooltip)
        text.window->setTooltipText(guiString(_(text.english)));
    else
        text.window->setText(guiString(_(text.english)));
}
