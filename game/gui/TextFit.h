// Texts at sizes of their own, in boxes that grow to hold them.
#pragma once

#include "MenuLayout.h"

#include <CEGUI/Rect.h>
#include <CEGUI/String.h>

namespace CEGUI {
class Font;
class MultiLineEditbox;
class Window;
}

namespace TextFit {

// The loaded font `design` drawn `scale` times as large, at a fixed size: itself at 1, otherwise a
// twin named "<design>@<points>pt", made on first use and kept. Only for fonts of a few points, not
// scaled with the window: a twin draws all its glyphs at its first use, in one frame.
CEGUI::Font& fontAt(const CEGUI::String& design, float scale);

// The side a box keeps when it grows wider than its design.
enum class Side
{
    LEFT,
    CENTRE,
    RIGHT
};

// Lays `window` out in `box` (fractions of its parent), widened from `side` and deepened downwards as
// far as its line of text needs, and lowered to `top` pixels where that is lower. At the design's
// size the offsets stay zero. Its area in its parent's pixels.
CEGUI::Rectf fitLine(CEGUI::Window& window, const GuiBox& box, Side side, float top = 0);

// How many times wider `window` must be to hold its line of text: 1 where it holds it already.
float widthGrowth(const CEGUI::Window& window);
// How many times taller `window` must be to hold the ink of its line's glyphs, centred as a label or
// a button centres it: the line of a large font may overhang (to within half a pixel).
float heightGrowth(const CEGUI::Window& window);

// Lays a box of wrapped lines out from `box`: at least `width` pixels wide, as deep as its lines need,
// and lowered to `top` pixels where that is lower.
CEGUI::Rectf fitLines(CEGUI::MultiLineEditbox& window, const GuiBox& box, float width, float top = 0);

} // namespace TextFit
