/*
 * Keeps either the whole picture or an offscreen copy of it in use. A null rectangle stores the
 * picture and drops the offscreen; any other patches the offscreen, which is built from the stored
 * picture the first time a patch or a draw needs it. The current image is a cache: each patch
 * clears it, and it is rebuilt through the factory on request.
 */
#include "RVPreviewLayer.h"

#include "RVCore/Protocols/RVImageProtocol.h"
#include "RVFoundation/RVLog.h"

#include <QPainter>

namespace {
std::function<RVImagePtr(const QImage&)>& imageFactory()
{
    // One factory serves every layer; as a function-local static it exists before its first use,
    // even during static initialisation.
    static std::function<RVImagePtr(const QImage&)> factory;
    return factory;
}
} // namespace

void RVPreviewLayer::setImageFactory(std::function<RVImagePtr(const QImage&)> factory)
{
    imageFactory() = std::move(factory);
}

RVPreviewLayer::RVPreviewLayer()
{
    setNearestMagnification(true);
}

bool RVPreviewLayer::buildOffscreen(const RVImagePtr& image)
{
    if (!image)
        return false;
    const QImage bitmap = image->CGImage();
    if (bitmap.isNull()) {
        RV_LOG_ERROR(QStringLiteral("can't create CGLayer"));
        return false;
    }
    // Patching clears to transparent, so the copy needs an alpha channel whatever the picture's
    // format.
    m_offscreen = bitmap.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    return !m_offscreen.isNull();
}

void RVPreviewLayer::updateWithImage(const RVImagePtr& image, const QRectF& rect)
{
    if (rect.isNull()) {
        // The picture itself is the contents, drawn into the bounds at each frame: nothing is
        // copied or converted when it comes, and a new size needs no redraw.
        m_offscreen = QImage();
        m_contentImage = image;
        setContents(image ? image->CGImage() : QImage());
        m_currentImage = image;
        return;
    }

    m_currentImage = nullptr;
    if (m_offscreen.isNull() && !buildOffscreen(m_contentImage)) {
        RV_LOG_ERROR(QStringLiteral("cgLayer should be not NIL"));
        return;
    }
    const QImage tile = image ? image->CGImage() : QImage();
    // The rectangle counts from the bottom left; the offscreen rows run top first.
    const QRectF target(rect.x(), m_offscreen.height() - rect.y() - rect.height(), rect.width(), rect.height());
    {
        // With 100 rows, a rectangle at y 10 and 20 high covers rows 70 to 89.
        QPainter painter(&m_offscreen);
        // Clearing first makes a translucent tile replace the old pixels instead of blending with
        // them; a null tile leaves a transparent hole.
        painter.setCompositionMode(QPainter::CompositionMode_Clear);
        painter.fillRect(target, Qt::transparent);
        painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
        if (!tile.isNull())
            painter.drawImage(target, tile);
    }
    const QSizeF pixelSize = m_offscreen.size();
    QRectF redraw;
    if (bounds().size() == pixelSize)
        redraw = rect.translated(bounds().topLeft());
    else
        redraw = QRectF(rect.x() * bounds().width() / pixelSize.width(), rect.y() * bounds().height() / pixelSize.height(),
                        rect.width() * bounds().width() / pixelSize.width(), rect.height() * bounds().height() / pixelSize.height());
    setNeedsDisplayInRect(redraw);
    display();
}

void RVPreviewLayer::draw(QPainter& painter)
{
    if (m_offscreen.isNull() && !buildOffscreen(m_contentImage))
        return;
    painter.save();
    painter.setRenderHint(QPainter::SmoothPixmapTransform, false);
    painter.setRenderHint(QPainter::Antialiasing, false);
    // The painter is y up; draw the top-first rows upright.
    const QRectF b = bounds();
    // Together these map y to top + bottom − y, so the bounds land on themselves mirrored: from 10
    // to 60, 10 becomes 60.
    painter.translate(0, b.top() + b.bottom());
    painter.scale(1, -1);
    painter.drawImage(b, m_offscreen);
    painter.restore();
}

RVImagePtr RVPreviewLayer::currentImage()
{
    // Null when there is neither a cached image nor both an offscreen and a factory.
    if (!m_currentImage && !m_offscreen.isNull() && imageFactory())
        m_currentImage = imageFactory()(m_offscreen.copy());
    return m_currentImage;
}
