// What a rendered picture looks like to players without full colour vision, and how far apart in
// luminance two parts of it are, as WCAG 2 measures contrast (3:1 is its minimum for graphics).
#pragma once

#include <cstddef>
#include <vector>

namespace Ogre {
class Image;
}

namespace ColourVision {

enum class Vision
{
    Normal,
    Protanopia,
    Deuteranopia,
    Tritanopia
};
const Vision VISIONS[] = {Vision::Normal, Vision::Protanopia, Vision::Deuteranopia, Vision::Tritanopia};
const char* name(Vision vision);

struct Linear
{
    double r, g, b;
};

// An sRGB channel (0 to 1) as linear light.
double toLinear(double srgb);
// Machado, Oliveira and Fernandes (2009), dichromacy (severity 1.0), applied in linear RGB and
// clipped to what a display can show.
Linear seenWith(Vision vision, const Linear& colour);
// WCAG 2's relative luminance of a linear colour.
double luminance(const Linear& colour);
// WCAG 2's contrast ratio of two relative luminances, either way round: 1 to 21.
double contrastRatio(double a, double b);

// A rectangle of a picture cut into columns × rows cells, each holding its pixels' mean relative
// luminance as seen with one vision.
class LuminanceGrid
{
public:
    struct Area
    {
        int left, top, right, bottom; // pixels; right and bottom lie just outside
    };

    LuminanceGrid(const Ogre::Image& picture, const Area& area, int columns, int rows, Vision vision);

    double at(int column, int row) const { return mCells[std::size_t(row) * mColumns + column]; }
    // Brightest cell against darkest: how strongly a pattern stands out within the area.
    double patternContrast() const;
    // The largest contrast between cells at the same place of two grids of one shape: where the
    // two areas differ most. Grids of different shapes cannot be compared (std::invalid_argument).
    double contrastWith(const LuminanceGrid& other) const;

private:
    int mColumns, mRows;
    std::vector<double> mCells;
};

} // namespace ColourVision
