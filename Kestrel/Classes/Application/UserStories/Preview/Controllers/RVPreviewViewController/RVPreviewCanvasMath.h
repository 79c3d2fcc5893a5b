#pragma once
// The canvas's small conversions: zoom commands, the free-transform bar's typed sizes, gradient and
// sun positions between the displayed and the stored image, and the free-transform frame fitted to
// three corners.
#include "RVCore/RVRadialGradientMask.h"

#include <QPointF>
#include <QRectF>
#include <QSizeF>
#include <QTransform>
#include <QVariantMap>

#include <array>
#include <cstdint>
#include <optional>

// What a zoom command asks of the image view.
struct RVZoomCommand {
    enum Action { None, ZoomIn, ZoomOut, ActualSize, Fit, Percentage };
    Action action = None;
    bool animated = true;     // Fit
    double percent = 0;       // Percentage
};
// From the user info of kRVPreviewDidSelectedZoomNotification ("type", "animated", "percent").
RVZoomCommand RVZoomCommandForUserInfo(const QVariantMap& info);

// A width or height typed in the free-transform bar: the new size from the current one, the aspect
// ratio (width / height) and the lock. Locked, the other side follows, rounded half away from zero;
// a side that rounds to 0 becomes 1 and the typed side takes the ratio.
QSizeF RVTransformBarSize(QSizeF current, double aspectRatio, bool locked, std::optional<double> width,
                          std::optional<double> height);

// (angle in radians, x, y relative to the image) from the displayed image to the stored one for an
// EXIF orientation 1..8; any other orientation gives zeros.
using RVGradientValues = std::array<double, 3>;
RVGradientValues ConvertGradientValues(std::int64_t orientation, const RVGradientValues& values);

// Pixels of the cropped picture as the canvas shows it to pixels of the whole (oriented) image,
// both with y up: the crop frame stays upright and the image turns under it by `cropRotation`
// about the frame's centre. An empty crop is the whole image.
QTransform RVCroppedPictureToImage(const QRectF& cropRect, double cropRotation);

// Where a control lies on the picture: its pixels (from its bottom left corner, y up) to pixels of
// the oriented image (y up).
struct RVCanvasControlPlacement {
    QTransform controlToImage;
    QSizeF imageSize;
};

// A radial gradient as the control reports it over the displayed (cropped) picture, and the same
// gradient over the whole image: the crop's turn is added to the tilt, the centre is carried
// through the turned crop rectangle (y up, image pixels) and made relative to the image, and the
// radii, fractions of the shorter side, follow the shorter side from the crop to the image. An
// identity or empty crop leaves everything as it is.
RVRadialGradientGeometry RVRadialGradientOverImage(const RVRadialGradientGeometry& displayed, const QRectF& cropRect,
                                                   double cropRotation, QSizeF imageSize);
// The same for a control that shows any part of the picture, at any zoom: `controlToImage` takes
// its pixels (`controlSize` of them, y up) to the oriented image's.
RVRadialGradientGeometry RVRadialGradientOverImage(const RVRadialGradientGeometry& displayed,
                                                   const QTransform& controlToImage, QSizeF controlSize, QSizeF imageSize);

// The sun-rays filter's shifts (percentages) for a sun at a displayed relative position, and back.
struct RVSunShift {
    double horizontal = 0;
    double vertical = 0;
};
RVSunShift RVSunShiftForDisplayedPosition(std::int64_t orientation, QPointF position);
QPointF RVDisplayedPositionForSunShift(std::int64_t orientation, RVSunShift shift);

// A free-transform frame: centre and size relative to the canvas, angle in radians.
struct RVTransformFrame {
    QPointF center;
    QSizeF size;
    double angle = 0;
};
// The frame whose top-left, bottom-left and bottom-right corners land on the three given points
// (view coordinates, y up) of a view of `bounds`; nothing for an empty view or a degenerate frame.
std::optional<RVTransformFrame> RVTransformFrameFitToCorners(QPointF topLeft, QPointF bottomLeft, QPointF bottomRight,
                                                             QSizeF bounds);
