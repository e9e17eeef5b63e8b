// The GUI's fixed texts, kept by their English, so that a language chosen later shows in them at once.
#pragma once

#include <CEGUI/String.h>

#include <string>
#include <vector>

namespace CEGUI {
class Window;
}

// A text of ours, in UTF-8, as the GUI library's string. Its own conversion from std::string takes
// each byte for a character of its own: "ü" would show as "Ã¼", a Russian text as Latin-1 noise.
CEGUI::String guiString(const std::string& utf8);

// Shows every text of `window` and the windows within it as it is written: the library's markup
// would take a '[' (a key's name, a translation's bracket) for a tag, and drop text with it.
void showPlainText(CEGUI::Window& window);

class GuiTexts
{
public:
    // Shows `english` in `window` in the language chosen now, and again at each translateAgain().
    // The window must outlive this.
    void set(CEGUI::Window* window, const char* english);
    // The same for the window's tooltip.
    void setTooltip(CEGUI::Window* window, const char* english);
    // Every text set shown in the language chosen now.
    void translateAgain() const;

private:
    struct Text
    {
        CEGUI::Window* window;
        const char* english;
        bool tooltip;
    };
    void show(const Text& text) const;
    std::vector<Text> mTexts;
};
