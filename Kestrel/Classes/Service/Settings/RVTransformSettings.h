#pragma once
// The free transform tool's state: the layer being placed, its transformed size and angle as the
// canvas measures them, and the aspect lock. The bar and the canvas frame talk through it: the
// bar posts kParamDidChange with "width", "height" or "angle" for the canvas to carry out, and
// the canvas writes the result back with setSize() and setAngle().
#include "RVCore/Protocols/RVCoreTypes.h"
#include "RVCore/Protocols/RVHistoryManagerProtocol.h"
#include "RVCore/Protocols/RVLayerProtocol.h"
#include "RVCore/Protocols/RVPlacedLayerProtocol.h"
#include "RVFoundation/RVNotificationCenter.h"
#include "RVServices/RVSLocalization.h"

#include <QPointF>
#include <QSizeF>
#include <QTransform>

#include <algorithm>
#include <cmath>
#include <utility>

// Bounds of the bar's width and height fields: 1..99999 each, or, locked, the bounds that let
// both sides keep the proportion within 1..99999.
struct RVTransformSizeLimits {
    int minWidth = 1, maxWidth = 99999, minHeight = 1, maxHeight = 99999;
    bool operator==(const RVTransformSizeLimits&) const = default;
};

// The geometry of a placement: T maps layer pixels (w x h, y up) into image pixels.
namespace RVLayerPlacement {
inline QSizeF measuredSize(const QTransform& t, QSizeF layer)
{
    return {std::hypot(t.m11(), t.m12()) * layer.width(), std::hypot(t.m21(), t.m22()) * layer.height()};
}
// The turn of a placement whose layer axes x and y go along `across` and `up`, with its mirror taken
// out first. A mirror of one axis and a half turn stand for each other (a left-right mirror is a
// top-bottom mirror turned by 180°): of the two readings the one within a quarter turn is taken,
// so that a mirror never reads as a turn.
struct RVAxesTurn {
    double degrees = 0;
    bool mirroredX = false;   // the layer's left and right swapped
    bool mirroredY = false;   // its top and bottom swapped
};
inline RVAxesTurn axesTurn(QPointF across, QPointF up)
{
    RVAxesTurn turn;
    turn.degrees = std::atan2(across.y(), across.x()) * 180 / M_PI;
    if (across.x() * up.y() - across.y() * up.x() >= 0)
        return turn;
    if (std::abs(turn.degrees) <= 90) {
        turn.mirroredY = true;
    } else {
        turn.mirroredX = true;
        turn.degrees += turn.degrees > 0 ? -180 : 180;
    }
    return turn;
}
inline RVAxesTurn axesTurn(const QTransform& t) { return axesTurn(QPointF(t.m11(), t.m12()), QPointF(t.m21(), t.m22())); }
inline double measuredAngle(const QTransform& t) { return axesTurn(t).degrees; }
// x becomes w - x before T.
inline QTransform mirroredHorizontally(const QTransform& t, QSizeF layer) { return QTransform(-1, 0, 0, 1, layer.width(), 0) * t; }
// y becomes h - y before T.
inline QTransform mirroredVertically(const QTransform& t, QSizeF layer) { return QTransform(1, 0, 0, -1, 0, layer.height()) * t; }
// A quarter turn counter-clockwise about the placed layer's centre.
inline QTransform turnedLeft(const QTransform& t, QSizeF layer)
{
    const QPointF m = t.map(QPointF(layer.width() / 2, layer.height() / 2));
    return t * QTransform::fromTranslate(-m.x(), -m.y()) * QTransform().rotate(90) * QTransform::fromTranslate(m.x(), m.y());
}
// The same centre and mirroring with a new size (image pixels) and angle (degrees).
inline QTransform resized(const QTransform& t, QSizeF layer, QSizeF size, double angle)
{
    if (layer.isEmpty() || size.isEmpty())
        return t;
    const QPointF c = t.map(QPointF(layer.width() / 2, layer.height() / 2));
    const RVAxesTurn turn = axesTurn(t);
    return QTransform::fromTranslate(-layer.width() / 2, -layer.height() / 2) *
           QTransform::fromScale((turn.mirroredX ? -1 : 1) * size.width() / layer.width(),
                                 (turn.mirroredY ? -1 : 1) * size.height() / layer.height()) *
           QTransform().rotate(angle) * QTransform::fromTranslate(c.x(), c.y());
}
// The angle the bar may ask for: within, not at, a half turn.
inline double clampedAngle(double degrees) { return std::clamp(degrees, -179.99999, 179.99999); }
inline RVTransformSizeLimits sizeLimits(QSizeF size, bool locked)
{
    RVTransformSizeLimits limits;
    if (!locked || size.isEmpty())
        return limits;
    const double k = size.width() / size.height();
    if (k >= 1) {
        limits.minWidth = int(std::ceil(k));
        limits.maxHeight = std::max(1, int(std::floor(99999 / k)));
    } else {
        limits.maxWidth = std::max(1, int(std::floor(99999 * k)));
        limits.minHeight = int(std::ceil(1 / k));
    }
    return limits;
}
} // namespace RVLayerPlacement

class RVTransformSettings {
public:
    static inline const QString kDidChange = QStringLiteral("RVTransformSettingsDidChangeNotification");
    // Same values as the preview's names for them.
    static inline const QString kLockStatusDidChange = QStringLiteral("RVTransformSettingsLockStatusDidChange");
    static inline const QString kParamDidChange = QStringLiteral("RVTransformVCDidChangeParam");
    static inline const QString kConfigurationDidFinish = QStringLiteral("kRVTransformModeConfigurationDidFinish");
    static inline const QString kApplyStepName = QStringLiteral("Free Transform: Apply");

    QSizeF size() const { return m_size; }
    void setSize(QSizeF size)
    {
        if (size == m_size)
            return;
        m_size = size;
        RVNotificationCenter::defaultCenter().post(kDidChange, this);
    }
    double angle() const { return m_angle; }
    void setAngle(double angle)
    {
        if (angle == m_angle)
            return;
        m_angle = angle;
        RVNotificationCenter::defaultCenter().post(kDidChange, this);
    }
    bool isLocked() const { return m_locked; }
    // Locking keeps the proportion the size has now.
    void setLocked(bool locked)
    {
        if (locked == m_locked)
            return;
        m_locked = locked;
        m_aspectRatio = m_size.height() != 0 ? m_size.width() / m_size.height() : 1;
        RVNotificationCenter::defaultCenter().post(kLockStatusDidChange, this);
    }
    double aspectRatio() const { return m_aspectRatio; }
    void setAspectRatio(double ratio) { m_aspectRatio = ratio; }

    RVLayerPtr transformLayer() const { return m_layer; }
    // The layer's placement and pixel size; the identity and empty without a placeable layer.
    QTransform layerTransform() const
    {
        const RVPlacedLayerProtocol* placed = RVPlacedLayer(m_layer);
        return placed ? placed->affineTransform() : QTransform();
    }
    QSizeF layerSize() const
    {
        const RVPlacedLayerProtocol* placed = RVPlacedLayer(m_layer);
        return placed ? placed->imageSize() : QSizeF();
    }
    void setTransformLayer(const RVLayerPtr& layer) { m_layer = layer; }

    // Places the layer: one step of the tool's own history (named by the engine), all of which
    // become one step named kApplyStepName when the tool is applied.
    void placeLayer(const QTransform& transform) const
    {
        if (RVPlacedLayerProtocol* placed = RVPlacedLayer(m_layer))
            placed->setAffineTransform(transform);
    }
    // A drag of the frame places the layer at every step of the pointer: one step in all.
    void beginDrag()
    {
        if (m_dragHistory || !m_layer)
            return;
        m_dragHistory = m_layer->historyManager();
        if (m_dragHistory)
            m_dragHistory->beginContinuousChange();
    }
    void endDrag()
    {
        if (const RVHistoryManagerPtr history = std::exchange(m_dragHistory, nullptr))
            history->endContinuousChange();
    }

    // Back to where a newly added image layer lies: over the whole picture, a file's picture
    // filling it.
    void resetPlacement() const
    {
        RVPlacedLayerProtocol* placed = RVPlacedLayer(m_layer);
        if (!placed)
            return;
        if (const RVHistoryManagerPtr history = m_layer->historyManager())
            history->registerHistoryWithActionName(RVSLocalization::localizedStringForKey(QStringLiteral("Reset")));
        if (placed->textureScaleMode() != RVTextureScaleModeNone)
            placed->setTextureScaleMode(RVTextureScaleModeFill);
        else
            placed->setAffineTransform(QTransform());
    }

    // Asks the canvas for a change: any of "width", "height" (whole pixels) and "angle" (degrees).
    void requestChange(const QVariantMap& change) { RVNotificationCenter::defaultCenter().post(kParamDidChange, this, change); }

private:
    QSizeF m_size;
    double m_angle = 0;
    bool m_locked = false;
    double m_aspectRatio = 0;
    RVLayerPtr m_layer;
    RVHistoryManagerPtr m_dragHistory;   // where the drag under way keeps its one step
};
