#pragma once
// Measures of a screenshot: how much of it, and where, shows pixels of a kind.
#include <QImage>
#include <QRect>

#include <cstdlib>
#include <string>

namespace screenshots {

// Whether every channel of p lies within `tolerance` of q's.
inline bool near(QRgb p, QRgb q, int tolerance)
{
    return std::abs(qRed(p) - qRed(q)) <= tolerance && std::abs(qGreen(p) - qGreen(q)) <= tolerance
        && std::abs(qBlue(p) - qBlue(q)) <= tolerance;
}

// The mean colour of a box of the image; black for a box outside it.
inline QRgb meanColour(const QImage& image, const QRect& box)
{
    const QImage area = image.copy(box).convertToFormat(QImage::Format_RGB32);
    if (area.isNull() || area.width() * area.height() == 0)
        return qRgb(0, 0, 0);
    qint64 r = 0, g = 0, b = 0;
    for (int y = 0; y < area.height(); ++y)
        for (int x = 0; x < area.width(); ++x) {
            const QRgb p = area.pixel(x, y);
            r += qRed(p);
            g += qGreen(p);
            b += qBlue(p);
        }
    const qint64 n = qint64(area.width()) * area.height();
    return qRgb(int(r / n), int(g / n), int(b / n));
}

// The mean colour difference (0..255) of two shots over an area; -1 when the area is empty or the
// shots differ in size there.
inline double differenceIn(const QImage& a, const QImage& b, const QRect& area)
{
    const QImage x = a.copy(area).convertToFormat(QImage::Format_RGB32);
    const QImage y = b.copy(area).convertToFormat(QImage::Format_RGB32);
    if (x.size() != y.size() || x.isNull())
        return -1;
    double sum = 0;
    for (int j = 0; j < x.height(); ++j)
        for (int i = 0; i < x.width(); ++i) {
            const QRgb p = x.pixel(i, j), q = y.pixel(i, j);
            sum += std::abs(qRed(p) - qRed(q)) + std::abs(qGreen(p) - qGreen(q)) + std::abs(qBlue(p) - qBlue(q));
        }
    return sum / (3.0 * x.width() * x.height());
}

inline std::string describe(QRgb p)
{
    return "rgb(" + std::to_string(qRed(p)) + ", " + std::to_string(qGreen(p)) + ", " + std::to_string(qBlue(p)) + ")";
}

// The harbour photo's sky and its shore (the bottom 30 %) as mean colours of the picture's box.
struct SkyAndShore {
    QRgb sky, shore;
};

inline SkyAndShore skyAndShoreOf(const QImage& image, const QRect& picture)
{
    const QRect sky(picture.left() + picture.width() / 3, picture.top() + picture.height() / 4, picture.width() / 3,
                    picture.height() / 8);
    const QRect shore(picture.left() + picture.width() / 3, picture.top() + picture.height() * 82 / 100,
                      picture.width() / 3, picture.height() / 10);
    return {meanColour(image, sky), meanColour(image, shore)};
}

// The share of the image's pixels that `match` accepts.
template <class Match>
double shareOf(const QImage& image, Match match)
{
    if (image.isNull())
        return 0;
    const QImage rgb = image.convertToFormat(QImage::Format_RGB32);
    qint64 hits = 0;
    for (int y = 0; y < rgb.height(); ++y) {
        const auto* row = reinterpret_cast<const QRgb*>(rgb.constScanLine(y));
        for (int x = 0; x < rgb.width(); ++x)
            hits += match(row[x]) ? 1 : 0;
    }
    return double(hits) / double(qint64(rgb.width()) * rgb.height());
}

// The smallest rectangle holding every pixel `match` accepts.
template <class Match>
QRect boxOf(const QImage& image, Match match)
{
    QRect box;
    const QImage rgb = image.convertToFormat(QImage::Format_RGB32);
    for (int y = 0; y < rgb.height(); ++y) {
        const auto* row = reinterpret_cast<const QRgb*>(rgb.constScanLine(y));
        for (int x = 0; x < rgb.width(); ++x)
            if (match(row[x]))
                box |= QRect(x, y, 1, 1);
    }
    return box;
}

// The box of the topmost solid area of pixels `match` accepts: the first run of rows in which at
// least `share` of the pixels match, and within those rows the columns that match in half of them.
// Scattered matches (anti-aliased text of the window's chrome) do not widen it, and an area lower
// down (thumbnails of the same picture) is not joined to it.
template <class Match>
QRect solidBoxOf(const QImage& image, Match match, double share = 0.25)
{
    const QImage rgb = image.convertToFormat(QImage::Format_RGB32);
    if (rgb.isNull())
        return {};
    auto matches = [&](int x, int y) { return match(reinterpret_cast<const QRgb*>(rgb.constScanLine(y))[x]); };
    int top = -1, bottom = -1;
    for (int y = 0; y < rgb.height(); ++y) {
        int count = 0;
        for (int x = 0; x < rgb.width(); ++x)
            count += matches(x, y) ? 1 : 0;
        if (count >= share * rgb.width()) {
            if (top < 0)
                top = y;
            bottom = y;
        } else if (top >= 0) {
            break;
        }
    }
    if (top < 0)
        return {};
    int left = -1, right = -1;
    for (int x = 0; x < rgb.width(); ++x) {
        int count = 0;
        for (int y = top; y <= bottom; ++y)
            count += matches(x, y) ? 1 : 0;
        if (2 * count >= bottom - top + 1) {
            if (left < 0)
                left = x;
            right = x;
        }
    }
    if (left < 0)
        return {};
    return QRect(QPoint(left, top), QPoint(right, bottom));
}

// The mean brightness (0..255) of the image inside `box`.
inline double meanBrightness(const QImage& image, const QRect& box)
{
    const QImage rgb = image.convertToFormat(QImage::Format_RGB32);
    const QRect inside = box.intersected(rgb.rect());
    double sum = 0;
    qint64 count = 0;
    for (int y = inside.top(); y <= inside.bottom(); ++y)
        for (int x = inside.left(); x <= inside.right(); ++x) {
            const QRgb p = rgb.pixel(x, y);
            sum += (qRed(p) + qGreen(p) + qBlue(p)) / 3.0;
            ++count;
        }
    return count ? sum / double(count) : 0;
}

// The mean brightness (0..255) of the middle of the canvas of `window`.
inline double canvasBrightness(const QImage& shot, const QRect& window)
{
    return meanBrightness(shot, QRect(window.x() + window.width() * 25 / 100, window.y() + window.height() * 35 / 100,
                                      window.width() * 25 / 100, window.height() * 25 / 100));
}

inline bool isRed(QRgb p) { return qRed(p) > 150 && qGreen(p) < 90 && qBlue(p) < 90; }
inline bool isBlue(QRgb p) { return qBlue(p) > 150 && qRed(p) < 90 && qGreen(p) < 120; }
// The "Open Image" button of the open-image screen.
inline bool isTeal(QRgb p) { return qRed(p) < 60 && qGreen(p) > 100 && qBlue(p) > 100; }

} // namespace screenshots
