// The colour-vision simulation and contrast measure the markings test reads rendered frames with.
#include "ColourVision.h"

#include <OgreImage.h>

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <stdexcept>

using namespace ColourVision;

TEST(ColourVision, LinearLightAndContrastAsWcagDefinesThem)
{
    const struct
    {
        double srgb, linear;
    } channels[] = {{0, 0}, {0.04045, 0.04045 / 12.92}, {0.5, 0.2140}, {1, 1}};
    for (const auto& c : channels)
        EXPECT_NEAR(c.linear, toLinear(c.srgb), 1e-4) << c.srgb;
    EXPECT_DOUBLE_EQ(1, luminance({1, 1, 1}));
    EXPECT_DOUBLE_EQ(21, contrastRatio(1, 0));
    EXPECT_DOUBLE_EQ(21, contrastRatio(0, 1));
    EXPECT_DOUBLE_EQ(1, contrastRatio(0.3, 0.3));
    // Grey #777 on white: 4.48:1, just short of WCAG's 4.5 for text.
    const double grey = toLinear(0x77 / 255.0);
    EXPECT_NEAR(4.48, contrastRatio(1, luminance({grey, grey, grey})), 0.01);
}

TEST(ColourVision, DichromatsSeeGreysAsGreyAndRedAsTheirConeTypeDoes)
{
    for (const Vision vision : VISIONS) {
        SCOPED_TRACE(name(vision));
        for (const double level : {0.0, 0.2, 1.0}) {
            const Linear seen = seenWith(vision, {level, level, level});
            EXPECT_NEAR(level, seen.r, 1e-5);
            EXPECT_NEAR(level, seen.g, 1e-5);
            EXPECT_NEAR(level, seen.b, 1e-5);
        }
    }
    // Without long-wavelength cones red looks dark; without the middle ones it does not.
    const double red = luminance({1, 0, 0});
    EXPECT_LT(luminance(seenWith(Vision::Protanopia, {1, 0, 0})), 0.6 * red);
    EXPECT_GT(luminance(seenWith(Vision::Deuteranopia, {1, 0, 0})), red);
    // Red and green, far apart in hue, come out nearly the same colour to both; not to tritanopes.
    const auto hueGap = [](Vision vision) {
        const Linear red = seenWith(vision, {0.5, 0.1, 0.05}), green = seenWith(vision, {0.1, 0.35, 0.05});
        const double redShare = red.r / (red.r + red.g), greenShare = green.r / (green.r + green.g);
        return std::abs(redShare - greenShare);
    };
    EXPECT_LT(hueGap(Vision::Protanopia), 0.1);
    EXPECT_LT(hueGap(Vision::Deuteranopia), 0.1);
    EXPECT_GT(hueGap(Vision::Tritanopia), 0.5);
}

TEST(ColourVision, GridsFindThePatternWithinAnAreaAndWhereTwoAreasDiffer)
{
    // 4 x 2 pixels: black on the left, sRGB mid grey on the right.
    const std::uint8_t grey = 128;
    std::uint8_t pixels[2][4][3] = {};
    for (auto& row : pixels)
        for (int x = 2; x < 4; ++x)
            row[x][0] = row[x][1] = row[x][2] = grey;
    Ogre::Image picture;
    picture.loadDynamicImage(&pixels[0][0][0], 4, 2, Ogre::PF_BYTE_RGB);
    const double greyLight = toLinear(grey / 255.0);
    ASSERT_NEAR(0.2159, greyLight, 1e-4);

    const LuminanceGrid halves(picture, {0, 0, 4, 2}, 2, 1, Vision::Normal);
    EXPECT_DOUBLE_EQ(0, halves.at(0, 0));
    EXPECT_NEAR(greyLight, halves.at(1, 0), 1e-6);
    EXPECT_NEAR(contrastRatio(0, greyLight), halves.patternContrast(), 1e-6);
    EXPECT_DOUBLE_EQ(1, halves.contrastWith(halves));
    // One cell over both halves averages them in linear light, not in sRGB's steps.
    EXPECT_NEAR(greyLight / 2, LuminanceGrid(picture, {0, 0, 4, 2}, 1, 1, Vision::Normal).at(0, 0), 1e-6);
    // The left half alone, cut in two: an even area shows no pattern, and differs from the other
    // grid where their cells are black against grey.
    const LuminanceGrid black(picture, {0, 0, 2, 2}, 2, 1, Vision::Normal);
    EXPECT_DOUBLE_EQ(1, black.patternContrast());
    EXPECT_NEAR(contrastRatio(0, greyLight), black.contrastWith(halves), 1e-6);

    EXPECT_THROW(black.contrastWith(LuminanceGrid(picture, {0, 0, 4, 2}, 1, 1, Vision::Normal)), std::invalid_argument);
    EXPECT_THROW(LuminanceGrid(picture, {0, 0, 2, 2}, 3, 1, Vision::Normal), std::invalid_argument);
}
