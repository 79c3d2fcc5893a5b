#pragma once
// The crop overlay of crop mode: the crop as a rectangle relative to the uncropped image (0…1 on
// both axes, y up), a rotation, an aspect ratio and a guides type. It is drawn by its delegate (the
// image view) through drawGrid(): the outside dimmed, a frame and the guides.
#include "../Layers/RVLayer.h"
#include "../RVCropSide.h"

#include "RVClasses/RVTCropDescription.h"
#include "RVCore/PSRect.h"
#include "RVFoundation/RVScheduler.h"

#include <QSizeF>

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

class RVOriginalImageLayer;

class RVCropLayer : public RVLayer {
public:
    static std::shared_ptr<RVCropLayer> layer() { return std::make_shared<RVCropLayer>(); }

    QRectF relativeRect() const { return m_relativeRect; }
    double rotation() const { return m_rotation; }
    QSizeF aspectRatio() const { return m_aspectRatio; }
    void setAspectRatio(const QSizeF& ratio) { m_aspectRatio = ratio; }
    uint64_t guidesType() const { return m_guidesType; }   // 0 thirds, 1 golden ratio
    void setGuidesType(uint64_t type);
    bool isAdjustingRotation() const { return m_isAdjustingRotation; }
    void setIsAdjustingRotation(bool adjusting);
    // The side under the pointer, or the one being dragged (RVCropSide bits, in this layer's space).
    RVCropSideType activeSide() const { return m_activeSide; }
    void setActiveSide(RVCropSideType side) { m_activeSide = side; }
    QPointF startDragLocation() const { return m_startDragLocation; }
    void setStartDragLocation(QPointF p) { m_startDragLocation = p; }
    QPointF prevDragLocation() const { return m_prevDragLocation; }
    void setPrevDragLocation(QPointF p) { m_prevDragLocation = p; }

    // Takes the rectangle and rotation of `rect` (pixels of an image of `imageSize`), its size
    // clipped to `maxSize` unless that is zero, and its ratio unless this overlay's ratio is the
    // image's own, turned or free.
    void updateSessionRect(const PSRect& rect, const QSizeF& imageSize, const QSizeF& maxSize);
    void updateSessionRect(const PSRect& rect, const QSizeF& imageSize) { updateSessionRect(rect, imageSize, QSizeF()); }
    // The state the next drag starts from.
    void saveRotationAndRelativeRect();
    // The saved crop in pixels of `imageBounds` as a working rectangle, with the saved rotation.
    std::shared_ptr<PSRect> sessionRectWithBounds(const QRectF& imageBounds) const;

    // One drag step to `point` (rotating-layer space) by the active side: moves, resizes or turns
    // the crop saved at the drag's start, kept inside the image and at least the minimum crop size.
    // Returns what the crop would become and keeps it for applyCurrentDescription(); the overlay
    // itself does not change until then.
    RVTCropDescription dragForLocation(QPointF point, const RVOriginalImageLayer& original);
    // Takes the rectangle and angle of the last drag step.
    void applyCurrentDescription();
    // The crop description of a relative rectangle over `imageBounds` (origin up, size down).
    RVTCropDescription cropDescriptionForRelativeRect(const QRectF& relativeRect, double rotation,
                                                      const QRectF& imageBounds) const;

    QRectF savedRelativeRect() const { return m_savedRelativeRect; }
    double savedRotation() const { return m_savedRotation; }
    std::shared_ptr<PSRect> workingRect() const { return m_workingRect; }
    void setWorkingRect(std::shared_ptr<PSRect> rect) { m_workingRect = std::move(rect); }

    // The crop rectangle in the rotating layer: the relative rectangle over the uncropped layer's
    // original bounds at its fit scale, centred in the rotating layer (origin rounded).
    QRectF boundsInOriginalImageLayer(const RVOriginalImageLayer& original) const;
    // The dimmed outside, the frame with marching dashes, the guides (a 40-point grid while the
    // angle is dragged) and the thumbs on the edges and corners. Each drawing advances the dashes
    // and asks for the next one 0.05 s later.
    void drawGrid(QPainter& painter, const RVOriginalImageLayer& original) const;
    double dashPhase() const { return m_dashPhase; }
    // Drawing stops: no further redraw is asked for.
    void stopMarching() { m_redraw.cancel(); }

    static constexpr double kOutsideAlpha = 0.52;
    static constexpr double kDashInterval = 0.05;
    static constexpr double kNarrowGridStep = 40;
    // The guides' fractions of the frame: 3/8 and 5/8 for type 1, thirds otherwise.
    static std::vector<double> guideFractions(uint64_t guidesType);
    // The fine grid's lines between `minimum` and `maximum` (exclusive): 20 points either side of
    // `middle`, then every 40 points outward; none through the middle itself.
    static std::vector<double> narrowGridLines(double minimum, double middle, double maximum);
    // A thumb's length along a side of the frame's line rectangle: a quarter of what exceeds 20
    // points, between 6 and 16.
    static double thumbLength(double side);
    static QColor frameThumbColor() { return Qt::white; }
    static QColor frameLineColor() { return QColor::fromRgbF(1, 1, 1, 0.75); }
    static QColor frameLineShadowColor() { return QColor::fromRgbF(0, 0, 0, 0.5); }
    static QColor innerGridLineColor() { return QColor::fromRgbF(1, 1, 1, 0.42); }
    static QColor innerGridLineShadowColor() { return QColor::fromRgbF(0, 0, 0, 0.25); }

    // The PSRect form of a crop description's ratio.
    static PSAspectRatio psAspectRatio(const QSizeF& ratio);

private:
    QRectF m_relativeRect{0, 0, 1, 1};
    double m_rotation = 0;
    QSizeF m_aspectRatio;
    uint64_t m_guidesType = 0;
    bool m_isAdjustingRotation = false;
    RVCropSideType m_activeSide = RVCropSideNone;
    QPointF m_startDragLocation;
    QPointF m_prevDragLocation;
    QRectF m_savedRelativeRect{0, 0, 1, 1};
    double m_savedRotation = 0;
    std::shared_ptr<PSRect> m_workingRect;
    QSizeF m_originalSize;
    std::optional<double> m_pendingSavedRotation;   // the angle step of the last drag, until applied
    mutable double m_dashPhase = 0;
    mutable RVOneShotTimer m_redraw;
};
