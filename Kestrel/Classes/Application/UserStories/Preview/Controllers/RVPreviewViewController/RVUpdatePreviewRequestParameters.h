#pragma once
// The region and size of one render request.
#include <QPointF>
#include <QRectF>
#include <QSizeF>

struct RVUpdatePreviewRequestParameters {
    QRectF roi;                 // image pixels, each component truncated toward zero
    QSizeF size;                // pixels to render
    QPointF sizeScale{1, 1};    // wanted size / rendered size, per axis

    // Equal within 0.001 in each of the six numbers.
    bool matches(const QRectF& rect, const QSizeF& renderedSize) const;
};

// Low-resolution sizes stay between 200 pixels on the shorter side and 1700 on the longer one.
QSizeF RVProperLowResSize(QSizeF size, double minSideLength = 200, double maxSideLength = 1700);
