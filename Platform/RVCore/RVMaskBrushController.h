#pragma once
// One layer's brush: strokes painted on its mask while the pointer moves, each stroke one undo step.
// Points are relative to the cropped image (origin bottom left, as the canvas reports them); the
// radius is relative to the cropped image's shorter side. While a stroke runs the visible region is
// rendered after each painted step and handed to the preview callback on the main thread.
#include "RVCore/Protocols/RVCoreTypes.h"

#include "RVFoundation/RVScheduler.h"

#include <QPointF>
#include <QRectF>
#include <QSizeF>
#include <QString>
#include <QTransform>

#include <functional>
#include <memory>
#include <optional>

namespace vesk { struct MaskBuffer; }

class RVMaskBrushController {
public:
    // Image, the region and size it was rendered for, and the changed rectangle (zero: all of it).
    using PreviewCallback = std::function<void(RVImagePtr, QRectF roi, QSizeF size, QRectF changed)>;
    using LowResMaskCallback = std::function<void(RVImagePtr, QRectF)>;

    explicit RVMaskBrushController(const RVLayerPtr& layer);
    ~RVMaskBrushController();

    RVLayerPtr layer() const { return m_layer.lock(); }
    void setRoi(const QRectF& roi) { m_roi = roi; }
    void setSize(const QSizeF& size) { m_size = size; }
    QRectF roi() const { return m_roi; }
    QSizeF size() const { return m_size; }
    bool eraseMode() const { return m_eraseMode; }
    void setEraseMode(bool erase) { m_eraseMode = erase; }
    bool strokeInProgress() const { return m_strokeOpen; }
    // The dodge-and-burn brush: each stroke moves the mask towards dark (0), light (255) or the
    // neutral middle (128) instead of painting or erasing. Plain is the mask brush.
    enum class BrushMode { Darken = 0, Lighten = 1, Neutral = 2, Plain = -1 };
    BrushMode brushMode() const { return m_brushMode; }
    void setBrushMode(BrushMode mode) { m_brushMode = mode; }
    // The name of each stroke's history step; empty: "<layer>: Brush Stroke".
    void setStrokeActionName(const QString& name) { m_strokeActionName = name; }

    void setUpdatePreviewCallback(PreviewCallback callback) { m_preview = std::move(callback); }
    void setUpdateMaskPreviewCallback(PreviewCallback callback) { m_maskPreview = std::move(callback); }
    void setLowResMaskCallback(LowResMaskCallback callback) { m_lowResMask = std::move(callback); }

    // Opens a stroke: one history step named "<layer>: Brush Stroke" from here to endStroke().
    void beginStrokeUpdatePreview(bool lowResPreview);
    void updateAtRelativePoint(QPointF point, double relativeBrushRadius, double opacity, double softness);
    void endStroke();
    // Ends the stroke and has the canvas render the layer again (feather and density apply there).
    void applyFeatherAndDensity();

    // Cropped-image relative point (bottom-left origin) to mask-relative (top-left origin); under a
    // crop turned by `cropRotation` the point lies on the turned picture, as the canvas shows it.
    static QPointF maskPointForRelativePoint(QPointF point, const QRectF& cropRect, QSizeF imageSize, double cropRotation = 0);

private:
    void paintPending();
    void renderRegion();
    RVImageProcessorProtocol* processor() const;
    // A placed layer's engine placement (layer pixels to upright image pixels) and pixel size;
    // none for a layer over the whole picture.
    std::optional<QTransform> placement() const;
    QSizeF placedLayerSize() const;

    std::weak_ptr<RVLayerProtocol> m_layer;
    std::shared_ptr<bool> m_alive = std::make_shared<bool>(true);
    QRectF m_roi;
    QSizeF m_size;
    bool m_eraseMode = false;
    BrushMode m_brushMode = BrushMode::Plain;
    QString m_strokeActionName;
    bool m_strokeOpen = false;
    bool m_lowRes = false;
    PreviewCallback m_preview;
    PreviewCallback m_maskPreview;
    LowResMaskCallback m_lowResMask;
    struct Stroke;
    std::unique_ptr<Stroke> m_stroke;
    RVTaskToken m_paintTask = 0;
};
