/*
 * Counts a picture's pixels into bins and paints the counts as bars. count sets a scale for each
 * channel along with the bins, and the overload that takes a picture goes through count to the one
 * that takes counts. Counts made once can thus be painted in several sizes and types.
 */
#include "RVCore/RVHistogram.h"

#include "RVCore/Protocols/RVImageProtocol.h"

#include <algorithm>
#include <cmath>

int RVHistogram::binOf(float value)
{
    if (!(value >= 0.0f))   // negative, or not a number
        return 0;
    // Truncates: 0.5 gives bin 127, and the last bin takes only values of 1 or more.
    return int(std::min(value, 1.0f) * 255.0f);
}

RVHistogramCounts RVHistogram::count(const QImage& picture)
{
    RVHistogramCounts counts;
    if (picture.isNull())
        return counts;
    // Premultiplied, as a picture drawn over nothing reads.
    const QImage pixels = picture.convertToFormat(QImage::Format_RGBA64_Premultiplied);
    for (int y = 0; y < pixels.height(); ++y) {
        const auto* row = reinterpret_cast<const QRgba64*>(pixels.constScanLine(y));
        for (int x = 0; x < pixels.width(); ++x) {
            const float r = row[x].red() / 65535.0f;
            const float g = row[x].green() / 65535.0f;
            const float b = row[x].blue() / 65535.0f;
            // The weights add up to 1, so the luminance stays within the range of the channels.
            const float l = 0.2126f * r + 0.7152f * g + 0.0722f * b;
            ++counts.bins[RVHistogramCounts::Luminance][binOf(l)];
            ++counts.bins[RVHistogramCounts::Red][binOf(r)];
            ++counts.bins[RVHistogramCounts::Green][binOf(g)];
            ++counts.bins[RVHistogramCounts::Blue][binOf(b)];
        }
    }
    // Under 40 pixels a fortieth is no pixel at all; one keeps such pictures drawn.
    const std::uint64_t cap = std::max<std::uint64_t>(1, std::uint64_t(picture.width()) * std::uint64_t(picture.height()) / 40);
    for (int k = 0; k < 4; ++k) {
        const std::uint32_t tallest = *std::max_element(counts.bins[k].begin(), counts.bins[k].end());
        counts.maximum[k] = std::min<std::uint64_t>(tallest, cap);
    }
    return counts;
}

QImage RVHistogram::histogramImage(const RVImagePtr& picture, int type, bool curveStyle, QSize pixels)
{
    if (!picture)
        return {};
    const QImage image = picture->CGImage();
    if (image.isNull())
        return {};
    return histogramImage(count(image), type, curveStyle, pixels);
}

QImage RVHistogram::histogramImage(const RVHistogramCounts& counts, int type, bool curveStyle, QSize pixels)
{
    const int wo = pixels.width();
    const int ho = pixels.height();
    if (wo <= 0 || ho <= 0)
        return {};
    QImage out(wo, ho, QImage::Format_RGBA8888_Premultiplied);
    if (out.isNull())
        return {};
    out.fill(Qt::transparent);
    for (int x = 0; x < wo; ++x) {
        // The bins the column covers (one when the bitmap is wider than 256): a narrow bitmap
        // leaves out none, each column drawn as high as the tallest of them.
        const int first = int(std::int64_t(x) * 256 / wo);
        const int end = std::max(first + 1, int(std::int64_t(x + 1) * 256 / wo));
        std::array<int, 4> top{};
        for (int k = 0; k < 4; ++k) {
            // Counts of a null picture have a maximum of 0; the channel stays dark and the
            // division below is avoided.
            if (counts.maximum[k] == 0) {
                top[k] = ho;
                continue;
            }
            const std::uint32_t count = *std::max_element(counts.bins[k].begin() + first, counts.bins[k].begin() + std::min(256, end));
            // With 100 rows, a maximum of 1000 and a count of 250 the bar is 25 rows high and
            // starts at row 75. The min cuts the bins that exceed the capped maximum.
            const int bar = std::min(ho, int((float(ho) / float(counts.maximum[k])) * float(count)));
            top[k] = ho - bar;
        }
        for (int y = 0; y < ho; ++y) {
            bool lit[4];
            for (int k = 0; k < 4; ++k)
                lit[k] = counts.maximum[k] != 0 && y >= top[k];
            const bool lf = lit[0], rf = lit[1], gf = lit[2], bf = lit[3];
            uchar r = 0, g = 0, b = 0;
            auto grey = [&](bool on, uchar level) {
                if (on)
                    r = g = b = level;
            };
            // The curve style paints one grey shape, for the colour type the union of the three
            // channels. Otherwise the channels are lit separately and overlapping bars mix, red
            // and green to yellow.
            if (curveStyle) {
                switch (type) {
                case RedOnly: grey(rf, 145); break;
                case GreenOnly: grey(gf, 145); break;
                case BlueOnly: grey(bf, 145); break;
                case LuminanceOnly: grey(lf, 145); break;
                default: grey(rf || gf || bf, 145); break;
                }
            } else {
                switch (type) {
                case RedOnly: r = rf ? 255 : 0; break;
                case GreenOnly: g = gf ? 255 : 0; break;
                case BlueOnly: b = bf ? 255 : 0; break;
                case LuminanceOnly: grey(lf, 190); break;
                default:
                    r = rf ? 255 : 0;
                    g = gf ? 255 : 0;
                    b = bf ? 255 : 0;
                    break;
                }
            }
            uchar* px = out.scanLine(y) + 4 * x;
            // Alpha is either 0 or 255, so the colours are valid premultiplied values as they are.
            const uchar a = (r || g || b) ? 255 : 0;
            px[0] = r;
            px[1] = g;
            px[2] = b;
            px[3] = a;
        }
    }
    return out;
}
