/*
 * Wraps QImage pictures and derives others from them: float samples, resized, reoriented or
 * converted copies. New pictures go through make(), which turns a null QImage into a null pointer,
 * so a scaling or conversion that yields nothing reaches the caller as null. The source picture is
 * not altered.
 */
#include "RVCore/RVImage.h"

#include <QTransform>

RVImagePtr RVImage::make(QImage image)
{
    if (image.isNull())
        return nullptr;
    return std::make_shared<RVImage>(std::move(image));
}

RVImagePtr RVImage::make(QImage image, QByteArray iccProfile)
{
    if (image.isNull())
        return nullptr;
    auto made = std::make_shared<RVImage>(std::move(image));
    made->m_iccProfile = std::move(iccProfile);
    return made;
}

// A mask gives one float per pixel, another picture three (R, G, B), both row by row from the top
// and in 0..1. A 10 x 10 mask gives 100 values, a colour picture of that size 300. A null image
// gives an empty vector.
std::vector<float> RVImage::floatImageData() const
{
    std::vector<float> out;
    if (m_image.isNull())
        return out;
    if (isMask()) {
        out.reserve(size_t(m_image.width()) * m_image.height());
        for (int y = 0; y < m_image.height(); ++y) {
            // Rows are fetched one at a time because QImage pads them to four bytes: a mask 5
            // pixels wide takes 8 bytes a row.
            const uchar* row = m_image.constScanLine(y);
            for (int x = 0; x < m_image.width(); ++x)
                out.push_back(row[x] / 255.0f);
        }
        return out;
    }
    // One 16-bit layout spares a reader for each format. Widening keeps 8-bit values exact: 128
    // becomes 32896, and 32896 / 65535 equals 128 / 255. The fourth channel is skipped below.
    const QImage rgb = m_image.convertToFormat(QImage::Format_RGBX64);
    out.reserve(size_t(rgb.width()) * rgb.height() * 3);
    for (int y = 0; y < rgb.height(); ++y) {
        const auto* row = reinterpret_cast<const QRgba64*>(rgb.constScanLine(y));
        for (int x = 0; x < rgb.width(); ++x) {
            out.push_back(row[x].red() / 65535.0f);
            out.push_back(row[x].green() / 65535.0f);
            out.push_back(row[x].blue() / 65535.0f);
        }
    }
    return out;
}

RVImagePtr RVImage::resize(QSizeF size) const
{
    // Catches sizes of zero or less. A size such as 0.4 x 10 passes, but rounds to a width of 0,
    // for which scaled() gives a null image and make() a null pointer.
    if (size.isEmpty())
        return nullptr;
    return make(m_image.scaled(size.toSize(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation));
}

QImage RVImage::applyOrientation(const QImage& image, int64_t orientation)
{
    QTransform t;
    switch (orientation) {
    case 2: return image.mirrored(true, false);
    case 3: t.rotate(180); break;
    case 4: return image.mirrored(false, true);
    case 5: t.rotate(90); return image.mirrored(true, false).transformed(t);
    // Qt's y axis points down, so a positive angle turns clockwise. A quarter turn swaps the
    // sides: 4000 x 3000 becomes 3000 x 4000.
    case 6: t.rotate(90); break;
    case 7: t.rotate(-90); return image.mirrored(true, false).transformed(t);
    case 8: t.rotate(-90); break;
    default: return image;
    }
    // transformed() moves the turned picture back into view itself, so the matrix needs no
    // translation.
    return image.transformed(t);
}

RVImagePtr RVImage::imageByApplyingOrientation(int64_t orientation) const
{
    return make(applyOrientation(m_image, orientation));
}

RVImagePtr RVImage::imageByApplyingOrientation(int64_t orientation, const QString& colorSpace, int depth) const
{
    QImage oriented = applyOrientation(m_image, orientation);
    // A depth of 8 or less gives 8 bits per channel, anything above it 16. Both formats lack
    // alpha, and a grey mask comes out as RGB, so isMask() no longer holds for the result.
    oriented = oriented.convertToFormat(depth > 8 ? QImage::Format_RGBX64 : QImage::Format_RGB888);
    // The picture keeps the space it was rendered in: full-size renders are made in the one asked.
    Q_UNUSED(colorSpace);
    return make(oriented);
}

// Judged by the format alone: 8-bit samples widened to a 16-bit format count as 16.
int RVImage::depth() const
{
    switch (m_image.format()) {
    case QImage::Format_RGBX64:
    case QImage::Format_RGBA64:
    case QImage::Format_RGBA64_Premultiplied:
    case QImage::Format_Grayscale16:
        return 16;
    default:
        return 8;
    }
}
