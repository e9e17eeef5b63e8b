/*
 * Turns pixels of an Ogre image into WCAG relative luminances as a dichromat would see them, then
 * compares them. Each pixel's sRGB channels go through toLinear, seenWith multiplies them by one
 * of three 3×3 matrices and clips the result, and luminance weights the channels. LuminanceGrid
 * averages these values over the cells of a rectangle. contrastRatio then compares cells within
 * one grid, or cells at the same place in two grids of one shape.
 */
#include "ColourVision.h"

#include <OgreColourValue.h>
#include <OgreImage.h>

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace ColourVision {

namespace {
using Matrix = double[3][3];

// The dichromat matrices of Machado, Oliveira and Fernandes, "A Physiologically-based Model for
// Simulation of Color Vision Deficiency", IEEE TVCG 15(6), 2009: its table for severity 1.0.
const Matrix PROTANOPIA = {
    {0.152286, 1.052583, -0.204868}, {0.114503, 0.786281, 0.099216}, {-0.003882, -0.048116, 1.051998}};
const Matrix DEUTERANOPIA = {
    {0.367322, 0.860646, -0.227968}, {0.280085, 0.672501, 0.047413}, {-0.011820, 0.042940, 0.968881}};
const Matrix TRITANOPIA = {
    {1.255528, -0.076749, -0.178779}, {-0.078411, 0.930809, 0.147602}, {0.004733, 0.691367, 0.303900}};

// The matrices have negative coefficients, so a product can fall outside 0 to 1. Pure green (0, 1,
// 0) under PROTANOPIA gives 1.052583 in red, which is clipped to 1.
double clip(double channel)
{
    return std::clamp(channel, 0.0, 1.0);
}

Linear times(const Matrix& m, const Linear& c)
{
    return {clip(m[0][0] * c.r + m[0][1] * c.g + m[0][2] * c.b), clip(m[1][0] * c.r + m[1][1] * c.g + m[1][2] * c.b),
            clip(m[2][0] * c.r + m[2][1] * c.g + m[2][2] * c.b)};
}
}

// Vision::Normal, and any value outside the enum, falls to the default.
const char* name(Vision vision)
{
    switch (vision) {
    case Vision::Protanopia:
        return "protanopia";
    case Vision::Deuteranopia:
        return "deuteranopia";
    case Vision::Tritanopia:
        return "tritanopia";
    default:
        return "normal vision";
    }
}

double toLinear(double srgb)
{
    // Below the knee the curve is a straight line: 0.04045 maps to about 0.00313.
    return srgb <= 0.04045 ? srgb / 12.92 : std::pow((srgb + 0.055) / 1.055, 2.4);
}

Linear seenWith(Vision vision, const Linear& colour)
{
    switch (vision) {
    case Vision::Protanopia:
        return times(PROTANOPIA, colour);
    case Vision::Deuteranopia:
        return times(DEUTERANOPIA, colour);
    case Vision::Tritanopia:
        return times(TRITANOPIA, colour);
    default:
        // Normal vision passes the colour through unchanged and unclipped.
        return colour;
    }
}

double luminance(const Linear& colour)
{
    return 0.2126 * colour.r + 0.7152 * colour.g + 0.0722 * colour.b;
}

double contrastRatio(double a, double b)
{
    // The 0.05 on both sides keeps black from dividing by zero. White (1) against black (0) gives
    // 1.05 / 0.05 = 21, and equal luminances give 1.
    return (std::max(a, b) + 0.05) / (std::min(a, b) + 0.05);
}

LuminanceGrid::LuminanceGrid(const Ogre::Image& picture, const Area& area, int columns, int rows, Vision vision)
    : mColumns(columns), mRows(rows), mCells(std::size_t(columns) * rows)
{
    const int width = area.right - area.left, height = area.bottom - area.top;
    // Each cell must get at least one pixel each way, which also keeps the divisor of the mean
    // above zero.
    if (columns < 1 || rows < 1 || width < columns || height < rows)
        throw std::invalid_argument("a grid needs at least one pixel a cell");
    for (int row = 0; row < rows; ++row)
        for (int column = 0; column < columns; ++column) {
            // Cells share the pixels out evenly, none left over at the edges.
            const int x0 = area.left + column * width / columns, x1 = area.left + (column + 1) * width / columns;
            const int y0 = area.top + row * height / rows, y1 = area.top + (row + 1) * height / rows;
            double sum = 0;
            for (int y = y0; y < y1; ++y)
                for (int x = x0; x < x1; ++x) {
                    // Reads depth slice 0; the alpha channel is ignored.
                    const Ogre::ColourValue c = picture.getColourAt(std::size_t(x), std::size_t(y), 0);
                    sum += luminance(seenWith(vision, {toLinear(c.r), toLinear(c.g), toLinear(c.b)}));
                }
            // Cells are stored row by row, matching the index that at() uses.
            mCells[std::size_t(row) * columns + column] = sum / ((x1 - x0) * (y1 - y0));
        }
}

double LuminanceGrid::patternContrast() const
{
    // The constructor guarantees at least one cell, so both iterators can be dereferenced.
    const auto [darkest, brightest] = std::minmax_element(mCells.begin(), mCells.end());
    return contrastRatio(*darkest, *brightest);
}

double LuminanceGrid::contrastWith(const LuminanceGrid& other) const
{
    if (mColumns != other.mColumns || mRows != other.mRows)
        throw std::invalid_argument("grids of different shapes");
    // Starting at 1, the least possible ratio, two identical grids report 1.
    double most = 1;
    for (std::size_t i = 0; i < mCells.size(); ++i)
        most = std::max(most, contrastRatio(mCells[i], other.mCells[i]));
    return most;
}

} // namespace ColourVision
