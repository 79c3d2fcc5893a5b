#pragma once
// The histogram of a picture drawn as a bitmap: counts of 256 bins for luminance, red, green and
// blue, each scaled to its tallest bin (capped at a fortieth of the pixels) and drawn as bars
// rising from the bottom edge, a column of a bitmap narrower than 256 as high as the tallest of
// the bins it covers. Pure computation: callable on any thread.
#include "RVCore/Protocols/RVCoreTypes.h"

#include <QImage>
#include <QSize>

#include <array>
#include <cstdint>

struct RVHistogramCounts {
    enum Channel { Luminance = 0, Red = 1, Green = 2, Blue = 3 };
    std::array<std::array<std::uint32_t, 256>, 4> bins{};
    std::array<std::uint64_t, 4> maximum{};   // the tallest bin, at most the cap
};

class RVHistogram {
public:
    // Types: 0 colour, 1 red, 2 green, 3 blue, 4 luminance.
    enum Type : std::int8_t { Colour = 0, RedOnly = 1, GreenOnly = 2, BlueOnly = 3, LuminanceOnly = 4 };

    static int binOf(float value);
    static RVHistogramCounts count(const QImage& picture);
    // The bitmap of `pixels` size (a null image when the picture is missing or a size is empty);
    // transparent wherever no bar is lit.
    static QImage histogramImage(const RVImagePtr& picture, int type, bool curveStyle, QSize pixels);
    static QImage histogramImage(const RVHistogramCounts& counts, int type, bool curveStyle, QSize pixels);
};
