#include "RVImageView.h"

#include "RVCropCursors.h"
#include "Views/RVControlCursors/RVControlCursors.h"
#include "RVImageViewScales.h"
#include "Layers/RVLayerHostWidget.h"
#include "Layers/RVLayerTransaction.h"
#include "RVImageViewLayers/PreviewLayers/RVOpenGLSupport.h"
#include "RVImageViewLayers/RVImagePrepareCGImageOperation.h"
#include "RVImageViewLayers/PreviewLayers/RVPreviewGLLayer.h"

#include "RVCore/Protocols/RVImageProtocol.h"
#include "RVFoundation/RVNotificationCenter.h"
#include "RVFoundation/RVScheduler.h"
#include "RVFoundation/RVStartupTrace.h"
#include "RVServices/RVSApplication.h"

#include <algorithm>
#include <utility>

#include <QAbstractSpinBox>
#include <QApplication>
#include <QInputDevice>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextEdit>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QTabletEvent>
#include <QPainter>
#include <QNativeGestureEvent>
#include <QWheelEvent>

#include <cmath>
#include <numbers>

namespace {
QTransform pureScale(double s) { return QTransform::fromScale(s, s); }
} // namespace

RVImageView::RVImageView(bool useOpenGL, QWidget* parent) : RVSMouseEventTrackingView(parent)
{
    setFocusPolicy(Qt::StrongFocus);
    setMouseTracking(true);
    m_usesOpenGL = useOpenGL && RVOpenGLSupport::canCreateCoreProfileContext();

    m_rootLayer = RVLayer::layer();
    m_rootLayer->setMasksToBounds(true);
    m_rootLayer->setAnchorPoint(QPointF(0, 0));
    m_rotatingLayer = RVLayer::layer();
    m_rootLayer->addSublayer(m_rotatingLayer);
    m_originalImageLayer = std::make_shared<RVOriginalImageLayer>();
    m_rotatingLayer->addSublayer(m_originalImageLayer);
    m_originalImageLayer->setHidden(true);
    m_croppedImageLayer = std::make_shared<RVCroppedImageLayer>();
    m_rotatingLayer->addSublayer(m_croppedImageLayer);
    // Added to the rotating layer in crop mode only; the view draws its grid.
    m_cropLayer = RVCropLayer::layer();
    m_cropLayer->setDelegate(this);

    if (m_usesOpenGL) {
        auto gl = std::make_shared<RVPreviewGLLayer>();
        gl->setPreviewDelegate(this);
        m_previewLayer = gl.get();
        m_previewLayerHolder = gl;
        auto mask = std::make_shared<RVPreviewGLLayer>();
        mask->setPreviewDelegate(this);
        m_maskPreviewLayer = mask.get();
        m_maskPreviewLayerHolder = mask;
        m_surface = new RVLayerGLHostWidget(m_rootLayer, this);
    } else {
        auto cpu = std::make_shared<RVPreviewLayer>();
        m_previewLayer = cpu.get();
        m_previewLayerHolder = cpu;
        auto mask = std::make_shared<RVPreviewLayer>();
        m_maskPreviewLayer = mask.get();
        m_maskPreviewLayerHolder = mask;
        m_surface = new RVLayerRasterHostWidget(m_rootLayer, this);
    }
    // The first paint with a picture is the start-up's end (the mark follows the window's flush).
    m_surface->installEventFilter(this);
    m_quickCompareLayer = std::make_shared<RVPreviewLayer>();
    m_lowResMaskPreviewLayer = std::make_shared<RVPreviewLayer>();
    m_croppedImageLayer->setAnimationKeysObserver([this] {
        if (!m_croppedImageLayer->isAnimating())
            animationDidStop();
    });
    layoutLayers();
    validateZoomAvailability();
    // A brush's size, softness or state changed: its cursor is drawn again.
    RVNotificationCenter::defaultCenter().addObserver(this, QStringLiteral("RVCursorDidChangeNotification"), nullptr,
                                                      [this](const RVNotification&) {
                                                          if (m_mode == Draw)
                                                              invalidateCursor();
                                                      });
}

RVImageView::~RVImageView()
{
    *m_alive = false;
    if (m_croppedLowResOperation)
        m_croppedLowResOperation->cancel();
    if (m_quickCompareOperation)
        m_quickCompareOperation->cancel();
    m_croppedImageLayer->setAnimationKeysObserver(nullptr);
    m_croppedImageLayer->removeAllAnimations();
}

double RVImageView::contentsScale() const
{
    return m_rootLayer->contentsScale();
}

QTransform RVImageView::orientationTransform(uint64_t orientation)
{
    const double half = std::numbers::pi / 2;
    switch (orientation) {
    case 2: return QTransform::fromScale(-1, 1);
    case 3: return QTransform::fromScale(-1, -1);
    case 4: return QTransform::fromScale(1, -1);
    // Layer space has y up: transposing (5) mirrors about y = -x, the transverse (7) about y = x.
    case 5: return QTransform::fromScale(1, -1) * QTransform().rotateRadians(-half);
    case 6: return QTransform().rotateRadians(-half);
    case 7: return QTransform::fromScale(1, -1) * QTransform().rotateRadians(half);
    case 8: return QTransform().rotateRadians(half);
    default: return QTransform();
    }
}

void RVImageView::layoutLayers()
{
    const QRectF oldRotating = m_rotatingLayer->bounds();
    RunNoAnimationBlock([&] {
        const QSizeF size = QSizeF(width(), height());
        m_rootLayer->setContentsScale(devicePixelRatioF());
        m_croppedImageLayer->setContentsScale(devicePixelRatioF());
        m_rootLayer->setBounds(QRectF(QPointF(0, 0), size));
        m_rootLayer->setPosition(QPointF(0, 0));
        // Quarter turns lay the rotating layer across the view.
        const bool transposed = m_orientation >= 5 && m_orientation <= 8;
        m_rotatingLayer->setBounds(QRectF(QPointF(0, 0), transposed ? size.transposed() : size));
        m_rotatingLayer->setTransform(orientationTransform(m_orientation));
        m_rotatingLayer->setPosition(QPointF(size.width() / 2, size.height() / 2));
        m_cropLayer->setContentsScale(devicePixelRatioF());
        if (m_cropLayer->superlayer())
            m_cropLayer->setFrame(m_rotatingLayer->bounds());
    });
    if (m_surface)
        m_surface->setGeometry(rect());
    if (oldRotating != m_rotatingLayer->bounds())
        rotatingBoundsDidChange(oldRotating, m_rotatingLayer->bounds());
}

void RVImageView::resizeEvent(QResizeEvent* event)
{
    RVSMouseEventTrackingView::resizeEvent(event);
    layoutLayers();
}

void RVImageView::rotatingBoundsDidChange(const QRectF& o0, const QRectF& n)
{
    const QRectF o = o0.isEmpty() ? n : o0;
    auto* layer = m_croppedImageLayer.get();
    if (layer->oBounds().isEmpty())
        return;
    auto stepK = [&] {
        if (o.width() > 0 && o.height() > 0) {
            const QPointF p = layer->position();
            layer->updatePosition(QPointF(n.width() * p.x() / o.width(), p.y() / o.height() * n.height()));
        }
        RunNoAnimationBlock([&] { layer->setPosition(layer->calculatedPosition()); });
    };
    if (m_isFit) {
        if (o.contains(layer->frame()))
            fitToContainerAnimated(false);
        else
            stepK();
    } else {
        stepK();
        if (n.contains(layer->frame()) && o.contains(layer->frame())) {
            if (auto* preview = previewLayerAsLayer())
                RunNoAnimationBlock([&] { preview->setFrame(layer->overlayerFrame()); });
        } else {
            regionDidChangeAdjustPreviewGeometry(true);
        }
    }
    RunNoAnimationBlock([&] { layer->setPosition(layer->calculatedPosition()); });
    adjustAvailableScales();
    if (m_delegate)
        m_delegate->imageViewDidUpdateRegion(this, croppedImageRegion(), contentsScale() * croppedImageScale());
}

// Configuration

void RVImageView::configureForOriginalImageWithSize(QSizeF size)
{
    RunNoAnimationBlock([&] { m_originalImageLayer->setOBounds(QRectF(QPointF(0, 0), size)); });
}

void RVImageView::configureForImage(const RVImagePtr& image, QSizeF size, const RVImagePtr& previewImage,
                                    const std::optional<RVTCropDescription>& cropDescription, bool display)
{
    if (!image)
        return;
    const std::optional<bool> answer = m_delegate ? m_delegate->imageViewShouldResetImageScale(this) : std::nullopt;
    if (cropDescription)
        setCropDescription(*cropDescription);
    const bool reset = answer.value_or(true);
    if (reset)
        m_croppedImageLayer->resetPreviuosParameters();
    m_previewImage = nullptr;
    m_croppedPreview = nullptr;
    auto* layer = m_croppedImageLayer.get();
    if (reset) {
        RunNoAnimationBlock([&] {
            layer->setOTransform(QTransform());
            layer->setOBounds(QRectF(QPointF(0, 0), size));
            layer->setPosition(m_rotatingLayer->bounds().center());
        });
        fitToContainerAnimated(false);
    }
    if (previewImage) {
        RunNoAnimationBlock([&] { layer->setContents(previewImage->CGImage()); });
        m_croppedPreview = previewImage;
    } else if (display || !layer->hasContents()) {
        layer->setDelegate(this);
        layer->setNeedsDisplay();
        layer->display();
        layer->setDelegate(nullptr);
    }
    adjustAvailableScales();
}

void RVImageView::configureForPreview(const RVImagePtr& image, QSizeF size, uint64_t orientation)
{
    auto* layer = m_croppedImageLayer.get();
    RunNoAnimationBlock([&] {
        layer->setOBounds(QRectF(QPointF(0, 0), size));
        setOrientation(orientation);
        layer->setPosition(m_rotatingLayer->bounds().center());
        layer->setContents(image ? image->CGImage() : QImage());
    });
    m_croppedPreview = image;
    layer->resetPreviuosParameters();
    fitToContainerAnimated(false);
}

void RVImageView::setOrientation(uint64_t orientation)
{
    if (orientation == m_orientation)
        return;
    m_orientation = orientation;
    layoutLayers();
    becomeSendingSyncView();
    sendSyncEvent();
}

void RVImageView::resetContent()
{
    RunNoAnimationBlock([&] {
        setPreviewImage(nullptr);
        m_originalImageLayer->setContents(QImage());
    });
}

void RVImageView::drawLayer(RVLayer* layer, QPainter& painter)
{
    if (layer == m_cropLayer.get()) {
        m_cropLayer->drawGrid(painter, *m_originalImageLayer);
        return;
    }
    auto* image = dynamic_cast<RVRestrictedBoundsLayer*>(layer);
    if (!image || !m_delegate)
        return;
    const double s = layer->contentsScale();
    const QRectF c = painter.clipBoundingRect().isEmpty() ? layer->bounds() : painter.clipBoundingRect();
    const QSizeF tileSize(std::round(c.width() * s), std::round(c.height() * s));
    const bool original = layer == m_originalImageLayer.get();
    painter.setRenderHint(QPainter::SmoothPixmapTransform, image->oTransform().m11() * s < 1);
    const RVImagePtr tile = m_delegate->imageViewTileForRect(this, image->convertRectToOriginal(c), tileSize, original);
    if (!tile)
        return;
    // The tile's rows run top first; the painter is y up.
    painter.save();
    painter.translate(0, c.top() + c.bottom());
    painter.scale(1, -1);
    painter.drawImage(c, tile->CGImage());
    painter.restore();
}

// Renders

void RVImageView::setPreviewImage(const RVImagePtr& image, const QRectF& rect)
{
    if (rect.isNull())
        m_previewImage = image;
    if (!m_previewImage) {
        hidePreviewLayer();
        return;
    }
    RunNoAnimationBlock([&] { m_previewLayer->updateWithImage(image, rect); });
    // A whole render is of the region now shown: a render moved with the hand gives way to it.
    if (rect.isNull() && m_overlaysMoved) {
        m_overlaysMoved = false;
        if (RVLayer* preview = previewLayerAsLayer(); preview && preview->superlayer())
            RunNoAnimationBlock([&] { adjustPreviewLayerGeometry(preview); });
        hideQuickCompareLayer();
        showQuickCompareLayer();
        validateMaskPreviewLayerVisibility();
        validateCroppedImageLayer();
    }
    const RVLayer* shown = previewLayerAsLayer();
    if (rect.isNull() && (!m_dragging || m_mode == Draw || (shown && shown->superlayer())))
        showPreviewLayer();
}

void RVImageView::setPreviewImageOfRegion(const RVImagePtr& image, const QRectF& region)
{
    if (!image || region.isEmpty())
        return;
    // The hand came to rest on the region: the render is of the region shown.
    if (region == croppedImageRegion()) {
        setPreviewImage(image);
        return;
    }
    RVLayer* preview = previewLayerAsLayer();
    if (!preview || !isDraggingImage() || m_croppedImageLayer->isAnimating() || m_transformedImageBackgroundLayer
        || m_compareVisible)
        return;
    // Where the region lies now: it moved with the image since it was asked for.
    const QRectF frame = m_croppedImageLayer->convertRectTo(m_croppedImageLayer->convertRectFromOriginal(region),
                                                           m_rotatingLayer.get());
    m_previewImage = image;
    RunNoAnimationBlock([&] {
        m_previewLayer->updateWithImage(image, QRectF());
        adjustPreviewLayerGeometry(preview, frame, image->size());
        if (preview->superlayer() != m_rotatingLayer.get())
            insertOverlay(m_previewLayerHolder);
    });
    // The low-resolution picture fills what the render does not cover.
    m_overlaysMoved = true;
    validateCroppedImageLayer();
}

void RVImageView::setProcessedCroppedLowRes(const RVImagePtr& image, bool afterTransform)
{
    if (afterTransform && m_transformedImageBackgroundLayer) {
        RunNoAnimationBlock([&] { m_transformedImageBackgroundLayer->removeFromSuperlayer(); });
        m_transformedImageMaskLayer = nullptr;
        m_transformedImageBackgroundLayer = nullptr;
    }
    m_croppedPreview = image;
    if (m_croppedLowResOperation)
        m_croppedLowResOperation->cancel();
    m_croppedLowResOperation = nullptr;
    if (!image)
        return;
    auto operation = RVImagePrepareCGImageOperation::operationWithImages({image});
    operation->setName(QStringLiteral("ProcessedCroppedLowResOperation"));
    std::weak_ptr<bool> alive = m_alive;
    std::weak_ptr<RVImagePrepareCGImageOperation> weakOperation = operation;
    operation->setCompletionBlock([this, alive, weakOperation, image] {
        auto op = weakOperation.lock();
        if (alive.expired() || !op || op->isCancelled() || image != m_croppedPreview)
            return;
        RunNoAnimationBlock([&] { m_croppedImageLayer->setContents(image->CGImage()); });
    });
    m_croppedLowResOperation = operation;
    operation->enqueue();
}

void RVImageView::setProcessedNotCroppedLowResImage(const RVImagePtr& image)
{
    m_processedNotCroppedLowResImage = image;
    if (!m_originalImageLayer->isHidden())
        RunNoAnimationBlock([&] { m_originalImageLayer->setContents(image ? image->CGImage() : QImage()); });
}

void RVImageView::showPreviewLayerForceAdjustGeometry(bool force)
{
    RVLayer* preview = previewLayerAsLayer();
    if (!preview)
        return;
    // During free transform the cropped layer shows the transformed preview instead; while quick
    // compare is held the unedited picture takes its place, even when a new render comes.
    if (m_croppedImageLayer->isAnimating() || m_mode == Crop || !m_previewImage || m_transformedImageBackgroundLayer
        || m_compareVisible) {
        hidePreviewLayer();
        return;
    }
    RunNoAnimationBlock([&] {
        if (preview->superlayer() != m_rotatingLayer.get()) {
            adjustPreviewLayerGeometry(preview);
            insertOverlay(m_previewLayerHolder);
        } else if (force) {
            adjustPreviewLayerGeometry(preview);
        }
    });
    validateCroppedImageLayer();
}

void RVImageView::hidePreviewLayer()
{
    if (RVLayer* preview = previewLayerAsLayer(); preview && preview->superlayer())
        RunNoAnimationBlock([&] { preview->removeFromSuperlayer(); });
    validateCroppedImageLayer();
}

bool RVImageView::previewLayerHidden() const
{
    RVLayer* preview = previewLayerAsLayer();
    return preview && !preview->superlayer();
}

void RVImageView::insertOverlay(const std::shared_ptr<RVLayer>& layer)
{
    // The mask overlay stays above the previews.
    RVLayer* mask = maskPreviewLayerAsLayer();
    if (mask && mask->superlayer() == m_rotatingLayer.get())
        m_rotatingLayer->insertSublayerBelow(layer, mask);
    else
        m_rotatingLayer->addSublayer(layer);
}

void RVImageView::validateCroppedImageLayer()
{
    RVLayer* preview = previewLayerAsLayer();
    // While a moved render covers only part of the view, the low-resolution picture shows around it.
    const bool covered = !m_overlaysMoved && ((preview && preview->superlayer()) || m_quickCompareLayer->superlayer());
    RunNoAnimationBlock([&] { m_croppedImageLayer->setHidden(covered || m_mode == Crop); });
}

void RVImageView::setQuickCompareImage(const RVImagePtr& image)
{
    if (image == m_quickCompareImage)
        return;
    m_quickCompareImage = image;
    adjustPreviewLayerGeometry(m_quickCompareLayer.get());
    if (m_quickCompareOperation)
        m_quickCompareOperation->cancel();
    m_quickCompareOperation = nullptr;
    if (!image) {
        // Nothing unedited of the region shown: no picture of another region stands in for it.
        hideQuickCompareLayer();
        return;
    }
    auto operation = RVImagePrepareCGImageOperation::operationWithImages({image});
    std::weak_ptr<bool> alive = m_alive;
    std::weak_ptr<RVImagePrepareCGImageOperation> weakOperation = operation;
    operation->setCompletionBlock([this, alive, weakOperation, image] {
        auto op = weakOperation.lock();
        if (alive.expired() || !op || op->isCancelled() || image != m_quickCompareImage)
            return;
        RunNoAnimationBlock([&] { m_quickCompareLayer->updateWithImage(image, QRectF()); });
        showQuickCompareLayer();
    });
    m_quickCompareOperation = operation;
    operation->enqueue();
}

void RVImageView::setCompareVisible(bool visible)
{
    if (visible == m_compareVisible)
        return;
    m_compareVisible = visible;
    if (m_mode != Crop) {
        if (visible) {
            hidePreviewLayer();
            showQuickCompareLayer();
        } else {
            hideQuickCompareLayer();
            showPreviewLayer();
        }
        return;
    }
    const RVImagePtr original = m_delegate ? m_delegate->originalPreviewImageForImageView(this) : nullptr;
    if (!original)
        return;
    const RVImagePtr shown = visible ? original : m_processedNotCroppedLowResImage;
    RunNoAnimationBlock([&] { m_originalImageLayer->setContents(shown ? shown->CGImage() : QImage()); });
}

void RVImageView::showQuickCompareLayer()
{
    if (m_croppedImageLayer->isAnimating() || m_mode == Crop || !m_quickCompareImage || !m_compareVisible) {
        hideQuickCompareLayer();
        return;
    }
    if (!m_quickCompareLayer->superlayer()) {
        RunNoAnimationBlock([&] {
            adjustPreviewLayerGeometry(m_quickCompareLayer.get());
            insertOverlay(m_quickCompareLayer);
        });
    }
    validateCroppedImageLayer();
}

void RVImageView::hideQuickCompareLayer()
{
    if (m_quickCompareLayer->superlayer())
        RunNoAnimationBlock([&] { m_quickCompareLayer->removeFromSuperlayer(); });
    validateCroppedImageLayer();
}

void RVImageView::setShowMask(bool show)
{
    if (show == m_showMask)
        return;
    m_showMask = show;
    validateMaskPreviewLayerVisibility();
}

void RVImageView::validateMaskPreviewLayerVisibility()
{
    RVLayer* mask = maskPreviewLayerAsLayer();
    if (!mask)
        return;
    const bool waiting = m_croppedImageLayer->isAnimating() || !m_maskPreview;
    RunNoAnimationBlock([&] {
        const bool visible = m_showMask && !waiting;
        mask->setHidden(!visible);
        if (visible) {
            if (!mask->superlayer())
                m_rotatingLayer->addSublayer(m_maskPreviewLayerHolder);
            adjustPreviewLayerGeometry(mask);
        }
        setLowResMaskVisible(m_showMask && waiting && m_lowResMaskPreview);
    });
}

void RVImageView::setLowResMaskVisible(bool visible)
{
    m_lowResMaskPreviewLayer->setHidden(!visible);
    if (visible && !m_lowResMaskPreviewLayer->superlayer())
        m_croppedImageLayer->addSublayer(m_lowResMaskPreviewLayer);
}

void RVImageView::setMaskPreview(const RVImagePtr& image, const QRectF& rect)
{
    m_maskPreview = image;
    RunNoAnimationBlock([&] { m_maskPreviewLayer->updateWithImage(image, rect); });
    validateMaskPreviewLayerVisibility();
}

void RVImageView::updateLowResMaskPreviewWithImage(const RVImagePtr& image, const QRectF& rect)
{
    if (rect.isNull()) {
        m_lowResMaskPreview = image;
        RunNoAnimationBlock([&] {
            if (image) {
                // Covers the whole cropped layer whatever the mask's own size.
                auto* low = m_lowResMaskPreviewLayer.get();
                const QRectF cropped = m_croppedImageLayer->bounds();
                const QSizeF size = image->size();
                low->setBounds(QRectF(QPointF(0, 0), size));
                low->setPosition(cropped.topLeft() + QPointF(low->anchorPoint().x() * cropped.width(),
                                                             low->anchorPoint().y() * cropped.height()));
                if (size.width() > 0 && size.height() > 0)
                    low->setTransform(QTransform::fromScale(cropped.width() / size.width(), cropped.height() / size.height()));
            }
        });
        validateMaskPreviewLayerVisibility();
    }
    RunNoAnimationBlock([&] { m_lowResMaskPreviewLayer->updateWithImage(image, rect); });
}

void RVImageView::hideMaskPreviewLayer()
{
    if (RVLayer* mask = maskPreviewLayerAsLayer())
        RunNoAnimationBlock([&] { mask->setHidden(true); });
}

void RVImageView::clearMask()
{
    setMaskPreview(nullptr);
    updateLowResMaskPreviewWithImage(nullptr);
}

void RVImageView::adjustPreviewLayerGeometry(RVLayer* layer)
{
    adjustPreviewLayerGeometry(layer, m_croppedImageLayer->overlayerFrame(), m_croppedImageLayer->visibleSize());
}

void RVImageView::adjustPreviewLayerGeometry(RVLayer* layer, const QRectF& f, const QSizeF& v)
{
    if (v.isEmpty())
        return;
    RunNoAnimationBlock([&] {
        if (f.width() / v.width() == 0.5 && f.height() / v.height() == 0.5) {
            layer->setTransform(QTransform());
            layer->setContentsScale(m_croppedImageLayer->contentsScale());
            layer->setFrame(f);
        } else {
            layer->setBounds(QRectF(QPointF(0, 0), v));
            layer->setPosition(f.center());
            layer->setTransform(QTransform::fromScale(f.width() / v.width(), f.height() / v.height()));
            layer->setContentsScale(1);
        }
    });
}

// Scales

void RVImageView::validateImageScale()
{
    setImageScale(contentsScale() * m_croppedImageLayer->oTransform().m11());
}

void RVImageView::setImageScale(double scale)
{
    if (scale == m_imageScale)
        return;
    m_imageScale = scale;
    validateZoomAvailability();
    if (m_delegate)
        m_delegate->imageViewDidChangeImageScale(this, scale);
}

const std::vector<double>& RVImageView::availableScales()
{
    if (m_availableScales.empty())
        m_availableScales = RVImageViewScales::availableScales(m_croppedImageLayer->fitToContainerScale());
    return m_availableScales;
}

void RVImageView::adjustAvailableScales()
{
    m_availableScales.clear();
    validateZoomAvailability();
}

double RVImageView::minScale() { return availableScales().front(); }
double RVImageView::maxScale() const { return RVImageViewScales::kMaxScale; }

void RVImageView::validateZoomAvailability()
{
    m_isZoomInAvailable = m_imageScale < RVImageViewScales::kMaxScale;
    m_isZoomOutAvailable = m_imageScale > minScale();
}

void RVImageView::setIsFitAlsoOnSync(bool fit)
{
    m_isFit = fit;
    if (m_sendingSyncEvents && m_syncView)
        m_syncView->m_isFit = fit;
}

void RVImageView::zoomIn()
{
    becomeSendingSyncView();
    const double s = m_imageScale;
    scale(RVImageViewScales::nextZoomInScale(s, availableScales()) / s, true, true);
}

void RVImageView::zoomOut()
{
    becomeSendingSyncView();
    const double s = m_imageScale;
    scale(RVImageViewScales::nextZoomOutScale(s, availableScales()) / s, true, true);
}

void RVImageView::zoomToPercentage(double percent)
{
    becomeSendingSyncView();
    scale(percent / 100.0 / m_imageScale, true, true);
}

void RVImageView::scale(double k, bool animated, bool center)
{
    if (!std::isfinite(k) || k <= 0)
        return;
    if (animated && m_delegate)
        m_delegate->imageViewWillChangeZoom(this);
    updateAnchorPointForZoomingShouldBeInCenter(center);
    auto* layer = m_croppedImageLayer.get();
    QTransform t = layer->oTransform() * pureScale(contentsScale() * k);
    if (t.m11() < minScale())
        t = pureScale(minScale());
    else if (t.m11() > RVImageViewScales::kMaxScale)
        t = pureScale(RVImageViewScales::kMaxScale);
    setIsFitAlsoOnSync(false);
    const AnimationKind kind = animated ? AnimationKind::Default : AnimationKind::None;
    setTransform(t, kind, layer->presentationTransform());
    setPosition(layer->calculatedPosition(), kind, layer->position());
    if (!animated && m_delegate)
        m_delegate->imageViewDidEndAnimation(this);
    m_previewLayer->updateMagnificationFilter();
}

void RVImageView::magnifyWithAmount(double amount)
{
    if (std::abs(amount) <= 0.01)
        return;
    scale(1 + amount, false, false);
}

void RVImageView::windowWillChangeState()
{
    if (m_isFit)
        return;
    auto* layer = m_croppedImageLayer.get();
    if (!layer->oBounds().isEmpty())
        SetAnchorPointAdjustingPosition(layer, layer->anchorPointForVisibleCenter());
}

bool RVImageView::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_surface && event->type() == QEvent::Paint && !m_pictureWasPainted && m_croppedImageLayer->hasContents()) {
        m_pictureWasPainted = true;
        RVScheduler::main().async([] { RVStartupTrace::mark(QStringLiteral("first picture painted")); });
    }
    if (watched == m_watchedWindow && event->type() == QEvent::WindowStateChange) {
        const auto* change = static_cast<QWindowStateChangeEvent*>(event);
        if (change->oldState().testFlag(Qt::WindowFullScreen) != m_watchedWindow->isFullScreen())
            windowWillChangeState();
    }
    return RVSMouseEventTrackingView::eventFilter(watched, event);
}

void RVImageView::actualSizeShouldBeInCenter(bool center)
{
    becomeSendingSyncView();
    setIsFitAlsoOnSync(false);
    updateAnchorPointForZoomingShouldBeInCenter(center);
    auto* layer = m_croppedImageLayer.get();
    setTransform(QTransform(), AnimationKind::Default, layer->presentationTransform());
    setPosition(layer->calculatedPosition(), AnimationKind::Default, layer->position());
}

void RVImageView::fitToScreenAnimated(bool animated)
{
    if (m_isFit)
        return;
    becomeSendingSyncView();
    fitToContainerAnimated(animated);
}

void RVImageView::fitToContainerAnimated(bool animated)
{
    m_isFit = true;
    auto* layer = m_croppedImageLayer.get();
    if (layer->oBounds().isEmpty())
        return;
    SetAnchorPointAdjustingPosition(layer, QPointF(0.5, 0.5));
    sendSyncEvent();
    const double fit = layer->fitToContainerScale();
    const QTransform t = pureScale(std::isnan(fit) ? RVImageViewScales::kMaxScale : std::min(fit, RVImageViewScales::kMaxScale));
    const AnimationKind kind = animated ? AnimationKind::Linear : AnimationKind::None;
    RVLayerTransaction::begin();
    setPosition(m_rotatingLayer->bounds().center(), kind, layer->position());
    setTransform(t, kind, layer->transform());
    RVLayerTransaction::commit();
}

void RVImageView::smartZoom()
{
    if (m_isFit)
        actualSizeShouldBeInCenter(false);
    else
        fitToScreenAnimated(true);
}

void RVImageView::setTransform(const QTransform& working, AnimationKind kind, const QTransform& start)
{
    if (m_sendingSyncEvents && m_syncView && m_syncView->parentWidget())
        m_syncView->setTransform(working, kind, start);
    auto* layer = m_croppedImageLayer.get();
    const double cs = contentsScale() > 0 ? contentsScale() : 1.0;
    RunNoAnimationBlock([&] { layer->setOTransform(working * pureScale(1.0 / cs)); });
    validateImageScale();
    regionDidChange();
    if (kind != AnimationKind::None) {
        auto animation = RVLayerAnimation::basic(QStringLiteral("transform"), start, layer->transform());
        animation->timing = kind == AnimationKind::Linear ? RVAnimationTiming::Linear : RVAnimationTiming::EaseInOut;
        layer->addAnimation(animation, QStringLiteral("transform"));
    }
    invalidateCursor();
}

void RVImageView::setPosition(const QPointF& p, AnimationKind kind, const QPointF& start)
{
    if (m_sendingSyncEvents && m_syncView && m_syncView->parentWidget())
        m_syncView->setPosition(p, kind, start);
    auto* layer = m_croppedImageLayer.get();
    if (layer->position() == p)
        return;
    RunNoAnimationBlock([&] { layer->setPosition(p); });
    regionDidChange();
    if (kind != AnimationKind::None) {
        auto animation = RVLayerAnimation::basic(QStringLiteral("position"), start, p);
        animation->timing = kind == AnimationKind::Linear ? RVAnimationTiming::Linear : RVAnimationTiming::EaseInOut;
        layer->addAnimation(animation, QStringLiteral("position"));
    }
    invalidateCursor();
}

void RVImageView::animationDidStop()
{
    if (m_croppedImageLayer->isAnimating())
        return;
    showPreviewLayer();
    validateMaskPreviewLayerVisibility();
    if (m_delegate)
        m_delegate->imageViewDidEndAnimation(this);
}

QPointF RVImageView::pointerInRotatingLayer() const
{
    const QPointF view = viewPointFromWidget(m_gesturePoint ? *m_gesturePoint : QPointF(mapFromGlobal(QCursor::pos())));
    return m_rootLayer->convertPointTo(view, m_rotatingLayer.get());
}

void RVImageView::updateAnchorPointForZoomingShouldBeInCenter(bool center)
{
    auto* layer = m_croppedImageLayer.get();
    const QPointF inRotating = pointerInRotatingLayer();
    const QPointF p = layer->convertPointToOriginal(layer->convertPointFrom(inRotating, m_rotatingLayer.get()));
    const QRectF o = layer->oBounds();
    QPointF anchor;
    if (!center && layer->frame().contains(inRotating) && m_rotatingLayer->bounds().contains(inRotating) && !o.isEmpty())
        anchor = QPointF(p.x() / o.width(), p.y() / o.height());
    else
        anchor = layer->anchorPointForVisibleCenter();
    if (!o.isEmpty() && anchor != layer->anchorPoint())
        SetAnchorPointAdjustingPosition(layer, anchor);
    sendSyncEvent();
}

void RVImageView::regionDidChangeAdjustPreviewGeometry(bool adjust)
{
    auto* layer = m_croppedImageLayer.get();
    if (layer->isParametersNotChange()) {
        RunNoAnimationBlock([&] { showPreviewLayerForceAdjustGeometry(adjust); });
        return;
    }
    if (m_mode == Crop)
        return;
    if (m_sendingSyncEvents && m_syncView && m_syncView->parentWidget())
        m_syncView->regionDidChange();
    m_previewImage = nullptr;
    m_overlaysMoved = false;
    hidePreviewLayer();
    hideMaskPreviewLayer();
    if (m_delegate)
        m_delegate->imageViewDidUpdateRegion(this, croppedImageRegion(), contentsScale() * croppedImageScale());
    layer->updatePreviuosParameters();
}

void RVImageView::regionDidMoveWithPreview()
{
    auto* layer = m_croppedImageLayer.get();
    if (m_mode == Crop)
        return;
    if (layer->isParametersNotChange()) {
        // Back where it was rendered: the render fits again.
        m_overlaysMoved = false;
        showPreviewLayerForceAdjustGeometry(true);
        return;
    }
    if (m_sendingSyncEvents && m_syncView && m_syncView->parentWidget())
        m_syncView->regionDidChange();
    if (m_delegate)
        m_delegate->imageViewDidUpdateRegion(this, croppedImageRegion(), contentsScale() * croppedImageScale());
    layer->updatePreviuosParameters();
}

QRectF RVImageView::croppedImageRegion() const { return m_croppedImageLayer->visibleRegion(); }
QSizeF RVImageView::croppedImageSize() const { return m_croppedImageLayer->visibleSize(); }
double RVImageView::croppedImageScale() const { return m_croppedImageLayer->currentScale(); }

QRectF RVImageView::frameForImageVisiblePart() const
{
    return m_rotatingLayer->convertRectTo(m_croppedImageLayer->overlayerFrame(), m_rootLayer.get());
}

void RVImageView::dragImageBy(QPointF widgetDelta)
{
    becomeSendingSyncView();
    auto* layer = m_croppedImageLayer.get();
    // Widget y grows downwards: a delta in view space has the opposite sign.
    const QPointF d = layer->adjustedDeltaForDeltaPoint(QPointF(widgetDelta.x(), widgetDelta.y()));
    const QPointF p = layer->position();
    layer->updatePosition(QPointF(p.x() + d.x(), p.y() - d.y()));
    // The sharp picture of the region moves with the hand; the low-resolution picture fills what
    // the move uncovers, and the render of the new region replaces both.
    const QPointF moved = layer->position() - p;
    if (!moved.isNull()) {
        RunNoAnimationBlock([&] {
            for (RVLayer* overlay : {previewLayerAsLayer(), static_cast<RVLayer*>(m_quickCompareLayer.get()), maskPreviewLayerAsLayer()})
                if (overlay && overlay->superlayer())
                    overlay->setPosition(overlay->position() + moved);
        });
        m_overlaysMoved = true;
        validateCroppedImageLayer();
    }
    if (m_showMask) {
        // While the hand moves the image the cheap mask stands in for the full one.
        const bool hand = m_mode == Hand;
        RunNoAnimationBlock([&] {
            if (RVLayer* mask = maskPreviewLayerAsLayer())
                mask->setHidden(hand);
            setLowResMaskVisible(hand);
        });
    }
    setPosition(layer->calculatedPosition(), AnimationKind::None, layer->position());
    if (m_delegate)
        m_delegate->imageViewDidUpdateRegion(this, croppedImageRegion(), contentsScale() * croppedImageScale());
    invalidateCursor();
}

// Sync

void RVImageView::setSyncView(RVImageView* view)
{
    m_syncView = view;
    if (view)
        view->m_syncView = this;
}

void RVImageView::becomeSendingSyncView()
{
    if (!m_previewLayer || !m_syncView)
        return;
    m_sendingSyncEvents = true;
    m_syncView->m_sendingSyncEvents = false;
}

void RVImageView::sendSyncEvent()
{
    if (!m_sendingSyncEvents || !m_syncView || !m_syncView->parentWidget())
        return;
    RVImageView* other = m_syncView;
    RunNoAnimationBlock([&] {
        other->setOrientation(m_orientation);
        other->m_croppedImageLayer->setOTransform(m_croppedImageLayer->oTransform());
        other->m_croppedImageLayer->setAnchorPoint(m_croppedImageLayer->anchorPoint());
        other->m_croppedImageLayer->setPosition(m_croppedImageLayer->position());
        other->m_isFit = m_isFit;
    });
}

// Modes and input

void RVImageView::invalidateCursor()
{
    if (m_ignoresInvalidateCursor)
        return;
    setCursor(cursorForCurrentState());
}

void RVImageView::setDragging(bool dragging)
{
    m_dragging = dragging;
    if (!dragging)
        m_cachedDragCursor.reset();
}

void RVImageView::setMode(uint64_t mode)
{
    if (mode == m_mode) {
        invalidateCursor();
        return;
    }
    setDragging(false);
    m_lastMode = m_mode;
    if (m_mode == Crop) {
        m_mode = mode;
        fitToContainerAnimated(false);
        RunNoAnimationBlock([&] {
            m_navigationEnabled = true;
            m_croppedImageLayer->setHidden(false);
            m_originalImageLayer->setHidden(true);
        });
        showCropLayer(false);
        // A drag cut short by the mode change leaves no turning grid behind.
        m_cropLayer->setActiveSide(RVCropSideNone);
        m_cropLayer->setIsAdjustingRotation(false);
    } else if (mode == Crop) {
        m_mode = Crop;
        RunNoAnimationBlock([&] {
            m_navigationEnabled = false;
            m_originalImageLayer->setHidden(false);
            m_croppedImageLayer->setHidden(true);
            // The not-cropped picture may have come while the layer was hidden.
            if (m_processedNotCroppedLowResImage)
                m_originalImageLayer->setContents(m_processedNotCroppedLowResImage->CGImage());
        });
        showCropLayer(true);
        performCropValidationsAndDisplay();
    }
    if (m_delegate)
        m_delegate->imageViewDidChangePipetMode(this, mode == Pipette);
    if (mode == Idle || mode == Draw)
        m_navigationEnabled = true;
    else if (mode == None)
        m_navigationEnabled = false;
    if (m_syncView)
        m_syncView->m_mode = mode;
    m_mode = mode;
    invalidateCursor();
}

QPointF RVImageView::viewPointFromWidget(QPointF p) const
{
    return QPointF(p.x(), height() - p.y());
}

QPointF RVImageView::widgetPointFromView(QPointF p) const
{
    return QPointF(p.x(), height() - p.y());
}

QPointF RVImageView::transformPointToCroppedImageCoordinateSystem(QPointF viewPoint) const
{
    auto* layer = m_croppedImageLayer.get();
    return layer->convertPointToOriginal(layer->convertPointFrom(viewPoint, m_rootLayer.get()));
}

QPointF RVImageView::relativeCroppedImagePoint(QPointF viewPoint) const
{
    const QPointF c = transformPointToCroppedImageCoordinateSystem(viewPoint);
    const QSizeF s = m_croppedImageLayer->oBounds().size();
    return {s.width() > 0 ? c.x() / s.width() : 0, s.height() > 0 ? c.y() / s.height() : 0};
}

QPointF RVImageView::transformPointFromCroppedImageCoordinateSystem(QPointF imagePoint) const
{
    auto* layer = m_croppedImageLayer.get();
    return layer->convertPointTo(layer->convertPointFromOriginal(imagePoint), m_rootLayer.get());
}

QRectF RVImageView::currentActionRect()
{
    const QRectF o = m_croppedImageLayer->overlayerFrame();
    if (m_delegate && m_delegate->isImageViewActionRectEqualToImage(this))
        return o;
    if (m_mode == Crop)
        return m_rotatingLayer->bounds();
    if (m_mode == Draw) {
        const double r = m_delegate ? m_delegate->brushRadiusForDrawingInImageView(this) : 0;
        const QRectF R = m_rotatingLayer->bounds();
        const QRectF C = m_croppedImageLayer->frame();
        QRectF a = o.adjusted(-r, -r, r, r);
        if (a.right() > R.right())
            a.setRight(R.right());
        if (R.right() == C.right() + 40)
            a.setWidth(o.width() + r + 40);
        if (a.bottom() > R.bottom())   // y up: the top edge
            a.setBottom(R.bottom());
        if (R.bottom() == C.bottom() + 40)
            a.setHeight(o.height() + r + 40);
        if (a.top() < R.top())
            a.setTop(R.top());
        return a;
    }
    return o;
}

QCursor RVImageView::cursorForCurrentState()
{
    if (m_dragging && m_cachedDragCursor) {
        // A crop drag shows the crop's size beside the cursor it began with.
        if (m_mode == Crop)
            return RVCropCursors::cursorByAddingSizePopup(*m_cachedDragCursor, cropDescription().cropRect().size(),
                                                         RVCropSide::side(m_cropLayer->activeSide(), m_orientation));
        return *m_cachedDragCursor;
    }
    QCursor cursor(Qt::ArrowCursor);
    switch (m_mode) {
    case Idle:
    case Hand:
        if (m_dragging)
            cursor = QCursor(Qt::ClosedHandCursor);
        else if (m_croppedImageLayer->isImageMoveable())
            cursor = QCursor(Qt::OpenHandCursor);
        else if (m_delegate)
            cursor = m_delegate->cursorForIdleModeInImageView(this);
        break;
    case Draw:
        if (m_delegate)
            cursor = m_delegate->cursorForDrawingInImageView(this);
        break;
    case Pipette:
        cursor = RVControlCursors::pickerCursor();
        break;
    case Vignette:
        cursor = QCursor(Qt::CrossCursor);
        break;
    case Crop:
        cursor = cropCursor();
        break;
    default:
        break;
    }
    if (m_dragging)
        m_cachedDragCursor = cursor;
    else
        m_cachedDragCursor.reset();
    return cursor;
}

void RVImageView::mousePressEvent(QMouseEvent* event)
{
    const bool controlClick = event->button() == Qt::LeftButton && (event->modifiers() & Qt::MetaModifier);
    if (event->button() == Qt::RightButton || controlClick) {
        if (m_mode != Crop && m_delegate) {
            const QPointF p = viewPointFromWidget(event->position());
            m_delegate->imageViewDidReceiveRightClick(this, event, frameForImageVisiblePart().contains(p));
        }
        return;
    }
    RVSMouseEventTrackingView::mousePressEvent(event);
}

void RVImageView::mouseDoubleClickEvent(QMouseEvent* event)
{
    const QPointF p = viewPointFromWidget(event->position());
    if (event->button() == Qt::LeftButton && frameForImageVisiblePart().contains(p) && m_delegate
        && m_delegate->answersDidEventDoubleClick())
        m_delegate->imageViewDidEventDoubleClick(this, event);
}

void RVImageView::leftMouseDown(QMouseEvent* event)
{
    if (m_delegate && m_delegate->isImageViewPassMouseEvent(this))
        return;
    const QPointF view = viewPointFromWidget(event->position());
    m_lastDragPoint = event->position();
    m_pressPoint = event->position();
    m_pressWasTuningClick = false;
    if (m_mode == Crop) {
        cropMouseDown(rotatingPointFromWidget(event->position()));
        return;
    }
    if (m_mode == Vignette) {
        const QPointF c = transformPointToCroppedImageCoordinateSystem(view);
        const QSizeF s = m_croppedImageLayer->oBounds().size();
        const QPointF post(c.x() * 200 / s.width() - 100, c.y() * 200 / s.height() - 100);
        m_pressWasTuningClick = true;
        if (m_delegate)
            m_delegate->imageViewDidVignetteClick(this, post, post);
        return;
    }
    if (!m_navigationEnabled)
        return;
    if ((m_mode == Idle || m_mode == Hand) && !m_dragging && m_croppedImageLayer->isImageMoveable()) {
        setDragging(true);
        if (m_syncView)
            m_syncView->m_dragging = true;
        invalidateCursor();
    } else if (m_mode == Draw) {
        const QPointF inRotating = m_rootLayer->convertPointTo(view, m_rotatingLayer.get());
        if (currentActionRect().contains(inRotating)) {
            setDragging(true);
            if (m_delegate)
                m_delegate->imageViewDidBeginDrawing(this);
            leftMouseDragged(event);
        }
    }
}

void RVImageView::leftMouseDragged(QMouseEvent* event)
{
    if (m_mode == Crop)
        invalidateCursor();
    if (m_delegate && m_delegate->isImageViewPassMouseEvent(this))
        return;
    if (m_mode == Crop) {
        cropMouseDragged(rotatingPointFromWidget(event->position()));
        return;
    }
    if (!m_navigationEnabled)
        return;
    const QPointF delta = event->position() - m_lastDragPoint;
    m_lastDragPoint = event->position();
    if (m_mode == Hand || (m_mode == Idle && m_dragging)) {
        dragImageBy(delta);
    } else if (m_mode == Draw && m_dragging && m_delegate) {
        const QPointF relative = relativeCroppedImagePoint(viewPointFromWidget(event->position()));
        double pressure = event->points().isEmpty() ? 1.0 : event->points().first().pressure();
        // Qt's mouse events made from a pen carry no pressure of their own: the pen's last one counts.
        const QInputDevice* device = event->device();
        if (device && (device->type() == QInputDevice::DeviceType::Stylus ||
                       device->type() == QInputDevice::DeviceType::Airbrush))
            pressure = m_pressure;
        if (pressure != 1.0)
            m_delegate->imageViewDidDrawAtRelatedPoint(this, relative, pressure, true);
        else
            m_delegate->imageViewDidDrawAtRelatedPoint(this, relative, std::sqrt(m_pressure), false);
    }
}

void RVImageView::leftMouseUp(QMouseEvent* event)
{
    const QPointF view = viewPointFromWidget(event->position());
    if (std::exchange(m_pressWasTuningClick, false))
        return;
    if (m_mode == Crop) {
        cropMouseUp(rotatingPointFromWidget(event->position()));
        return;
    }
    if (m_mode == Pipette) {
        if (m_delegate)
            m_delegate->imageViewDidPipetClickAtPoint(this, transformPointToCroppedImageCoordinateSystem(view));
        return;
    }
    if (!m_navigationEnabled)
        return;
    if (m_mode == Draw) {
        if (m_dragging && m_delegate)
            m_delegate->imageViewDidEndDrawing(this);
        setDragging(false);
        invalidateCursor();
        return;
    }
    const bool wasDragging = m_dragging;
    if (wasDragging && m_mode == Hand && m_showMask) {
        RunNoAnimationBlock([&] {
            if (RVLayer* mask = maskPreviewLayerAsLayer())
                mask->setHidden(false);
            setLowResMaskVisible(false);
        });
    }
    if (wasDragging) {
        setDragging(false);
        if (m_syncView)
            m_syncView->setDragging(false);
        // The render moved with the hand stays until the new region's render replaces it.
        auto renderNewRegion = [this] {
            if (previewLayerHidden())
                regionDidChange();
            else
                regionDidMoveWithPreview();
        };
        if (m_mode == Hand && !m_moveEnabledBySpacebar) {
            setMode(m_lastMode);
            renderNewRegion();
        } else if (m_mode == Hand) {
            if (m_lastMode == Draw || m_lastMode == Idle)
                renderNewRegion();
        } else {
            renderNewRegion();
        }
    }
    const bool moved = (event->position() - m_pressPoint).manhattanLength() > 2;
    if (!moved && frameForImageVisiblePart().contains(view)) {
        const std::optional<bool> answer = m_delegate ? m_delegate->imageViewShouldSmartZoomOnClick(this) : std::nullopt;
        if (answer.value_or(m_mode == Idle || m_mode == Hand))
            smartZoom();
    }
    invalidateCursor();
}

void RVImageView::wheelEvent(QWheelEvent* event)
{
    if (!m_navigationEnabled || (m_delegate && !m_delegate->isZoomEnabledInImageView(this)))
        return;
    becomeSendingSyncView();
    const bool precise = !event->pixelDelta().isNull();
    const QPoint angle = event->angleDelta();
    const double k = RVImageViewWheel::zoomFactor(precise, event->pixelDelta().y(),
                                                  angle.y() != 0 ? angle.y() : angle.x());
    const Qt::ScrollPhase phase = event->phase();
    RVImageViewWheel::Input input;
    input.precise = precise;
    input.option = event->modifiers() & Qt::AltModifier;
    input.hasPhase = phase != Qt::NoScrollPhase;
    input.momentum = phase == Qt::ScrollMomentum;
    input.atRest = phase == Qt::NoScrollPhase || phase == Qt::ScrollEnd;
    const RVImageViewWheel::Action action = RVImageViewWheel::step(m_movingState, input);
    if (m_delegate && m_delegate->isDrawingOnImageView(this) && (event->modifiers() & Qt::ShiftModifier)) {
        m_delegate->imageViewDidScrollWheelUp(this, event->inverted() ? k < 1 : k > 1);
        invalidateCursor();
        return;
    }
    if (action == RVImageViewWheel::Action::Zoom) {
        scale(k, false, false);
    } else if (action == RVImageViewWheel::Action::Pan) {
        auto* layer = m_croppedImageLayer.get();
        const QPointF d = layer->adjustedDeltaForDeltaPoint(QPointF(event->pixelDelta()));
        const QPointF before = layer->position();
        layer->updatePosition(QPointF(before.x() + d.x(), before.y() - d.y()));
        const QPointF after = layer->position();
        if (std::abs(float(after.x() - before.x())) > 0.01f || std::abs(float(after.y() - before.y())) > 0.01f) {
            sendSyncEvent();
            regionDidChange();
        } else if (!layer->isImageMoveable() && m_delegate) {
            m_delegate->imageViewDidPassScrollWheel(this, event);
        }
    }
    invalidateCursor();
}

bool RVImageView::nativeGestureEvent(QNativeGestureEvent* event)
{
    const bool shift = event->modifiers() & Qt::ShiftModifier;
    switch (event->gestureType()) {
    case Qt::ZoomNativeGesture:
        if (shift || !m_navigationEnabled || (m_delegate && !m_delegate->isZoomEnabledInImageView(this)))
            return false;
        becomeSendingSyncView();
        m_movingState = RVImageViewWheel::MovingState::Zooming;
        m_gesturePoint = event->position();
        magnifyWithAmount(float(event->value()));
        m_gesturePoint.reset();
        return true;
    case Qt::SmartZoomNativeGesture:
        if (shift || (m_mode != Idle && m_mode != Draw))
            return false;
        m_gesturePoint = event->position();
        smartZoom();
        m_gesturePoint.reset();
        return true;
    case Qt::EndNativeGesture:
        if (m_movingState == RVImageViewWheel::MovingState::Zooming)
            m_movingState = RVImageViewWheel::MovingState::Idle;
        m_pressure = 1.0;
        return true;
    default:
        return false;
    }
}

bool RVImageView::isSpaceBar(QKeyEvent* event, bool* mouseInside) const
{
    if (mouseInside)
        *mouseInside = rect().contains(mapFromGlobal(QCursor::pos()));
    return event->text() == QLatin1String(" ");
}

void RVImageView::keyPressEvent(QKeyEvent* event)
{
    bool inside = false;
    if (isSpaceBar(event, &inside) && inside && m_navigationEnabled
        && (!m_delegate || m_delegate->imageViewShouldNavigateWithSpaceBar(this))) {
        if (!event->isAutoRepeat() && m_mode != Hand) {
            if (m_delegate)
                m_delegate->imageViewDidEventSpaceBar(this, event);
            m_moveEnabledBySpacebar = true;
            if (m_syncView)
                m_syncView->m_moveEnabledBySpacebar = true;
            setMode(Hand);
        }
        event->accept();
        return;
    }
    RVSMouseEventTrackingView::keyPressEvent(event);
}

void RVImageView::keyReleaseEvent(QKeyEvent* event)
{
    if (!event->isAutoRepeat() && isSpaceBar(event, nullptr) && m_moveEnabledBySpacebar) {
        m_moveEnabledBySpacebar = false;
        if (m_syncView)
            m_syncView->m_moveEnabledBySpacebar = false;
        if (!m_dragging && m_navigationEnabled) {
            if (m_delegate)
                m_delegate->imageViewDidEventSpaceBar(this, event);
            setMode(m_lastMode);
            regionDidChange();
        }
    }
    RVSMouseEventTrackingView::keyReleaseEvent(event);
}

bool RVImageView::event(QEvent* event)
{
    // A pen's pressure is kept for the stroke; the event goes on unaccepted, so Qt turns it into
    // the mouse event that draws. Lifting the pen puts it back to 1, so a mouse stroke after a pen
    // stroke draws at full strength.
    switch (event->type()) {
    case QEvent::TabletPress:
    case QEvent::TabletMove: {
        const auto* tablet = static_cast<QTabletEvent*>(event);
        pressureChange(std::clamp(tablet->pressure(), 0.0, 1.0));
        if (event->type() == QEvent::TabletPress && m_delegate)
            m_delegate->imageViewDidPressTabletTool(this, tablet->pointerType() == QPointingDevice::PointerType::Eraser);
        event->ignore();
        return false;
    }
    case QEvent::TabletRelease:
    case QEvent::TabletLeaveProximity:
        pressureChange(1.0);
        event->ignore();
        return false;
    default:
        break;
    }
    if (event->type() == QEvent::NativeGesture && nativeGestureEvent(static_cast<QNativeGestureEvent*>(event))) {
        event->accept();
        return true;
    }
    if (event->type() == QEvent::TouchCancel && m_navigationEnabled
        && m_movingState == RVImageViewWheel::MovingState::Zooming)
        m_movingState = RVImageViewWheel::MovingState::Idle;
    if (event->type() == QEvent::ParentChange || event->type() == QEvent::Show) {
        if (QWidget* top = window(); top != this && top != m_watchedWindow) {
            if (m_watchedWindow)
                m_watchedWindow->removeEventFilter(this);
            m_watchedWindow = top;
            top->installEventFilter(this);
        }
    }
    // Taken out of its window: drop the heavy contents.
    if (event->type() == QEvent::ParentChange && !parentWidget()) {
        RunNoAnimationBlock([&] {
            m_originalImageLayer->setContents(QImage());
            m_croppedImageLayer->setContents(QImage());
        });
        m_croppedPreview = nullptr;
        m_previewLayer->updateWithImage(nullptr, QRectF());
        m_previewImage = nullptr;
        hidePreviewLayer();
    }
    return RVSMouseEventTrackingView::event(event);
}

namespace {
// A field the user is typing into keeps the keys.
bool isEditingText(const QWidget* focus)
{
    if (const auto* line = qobject_cast<const QLineEdit*>(focus))
        return !line->isReadOnly();
    if (const auto* text = qobject_cast<const QTextEdit*>(focus))
        return !text->isReadOnly();
    if (const auto* plain = qobject_cast<const QPlainTextEdit*>(focus))
        return !plain->isReadOnly();
    return qobject_cast<const QAbstractSpinBox*>(focus) != nullptr;
}
} // namespace

void RVImageView::enterEvent(QEnterEvent* event)
{
    RVSMouseEventTrackingView::enterEvent(event);
    // The canvas under the pointer takes the keys (the space bar's hand among them), unless a
    // field is being typed into.
    if (window()->isActiveWindow() && !isEditingText(QApplication::focusWidget()))
        setFocus(Qt::MouseFocusReason);
    invalidateCursor();
}

// Crop

void RVImageView::showCropLayer(bool show)
{
    RunNoAnimationBlock([&] {
        if (show && !m_cropLayer->superlayer()) {
            m_rotatingLayer->addSublayer(m_cropLayer);
            m_cropLayer->setFrame(m_rotatingLayer->bounds());
            m_cropLayer->setNeedsDisplay();
        } else if (!show && m_cropLayer->superlayer()) {
            m_cropLayer->removeFromSuperlayer();
            m_cropLayer->stopMarching();
        }
    });
}

RVTCropDescription RVImageView::cropDescription() const
{
    return m_cropLayer->cropDescriptionForRelativeRect(m_cropLayer->relativeRect(), m_cropLayer->rotation(),
                                                       m_originalImageLayer->oBounds());
}

void RVImageView::setCropDescription(const RVTCropDescription& n)
{
    const RVTCropDescription o = cropDescription();
    const double dw = o.cropRect().width() - n.cropRect().width();
    const double dh = o.cropRect().height() - n.cropRect().height();
    m_cropLayer->setAspectRatio(n.aspectRatio());
    m_cropLayer->setGuidesType(n.guidesType());
    m_cropLayer->setIsAdjustingRotation(n.isAdjustingRotation());

    const QSizeF minSize = RVOriginalImageLayer::minCropSize();
    const QRectF r = n.adjustCropRectForMinSize(minSize);
    auto working = PSRect::rectWithCGRect(r, RVCropLayer::psAspectRatio(m_cropLayer->aspectRatio()));
    working->setRotation(n.rotation());
    // Which side stays put while the engine constrains the rectangle.
    constexpr int kKeepSize = 10, kKeepWidth = 9, kKeepHeight = 8;
    if (dw == 0 && dh == 0)
        working->setAnchorPoint(kKeepSize);
    else if (dw == 0)
        working->setAnchorPoint(kKeepWidth);
    else if (dh == 0)
        working->setAnchorPoint(kKeepHeight);
    const QRectF bounds = m_originalImageLayer->oBounds();
    working->constrainByRect(bounds, minSize.width());
    m_cropLayer->setWorkingRect(working);
    m_cropLayer->updateSessionRect(*working, bounds.size(),
                                   QSizeF(std::max(minSize.width(), r.width()), std::max(minSize.width(), r.height())));
    if (m_mode == Crop)
        performCropValidationsAndDisplay();
    m_cropLayer->saveRotationAndRelativeRect();

    QPointer<RVImageView> self(this);
    RVScheduler::main().async([self] {
        if (self && self->m_delegate)
            self->m_delegate->imageViewDidModifyCropDescription(self, self->cropDescription());
    });
}

QPointF RVImageView::rotatingPointFromWidget(QPointF widgetPoint) const
{
    return m_rootLayer->convertPointTo(viewPointFromWidget(widgetPoint), m_rotatingLayer.get());
}

void RVImageView::mouseMoveEvent(QMouseEvent* event)
{
    if (m_mode == Crop && !(event->buttons() & Qt::LeftButton)) {
        updateCropSideAt(rotatingPointFromWidget(event->position()));
        return;
    }
    RVSMouseEventTrackingView::mouseMoveEvent(event);
}

void RVImageView::updateCropSideAt(QPointF p)
{
    const RVCropSideType side = RVCropSide::sideForPoint(p, m_cropLayer->boundsInOriginalImageLayer(*m_originalImageLayer));
    if (side == m_cropLayer->activeSide())
        return;
    m_cropLayer->setActiveSide(side);
    m_cropLayer->setNeedsDisplay();
    invalidateCursor();
}

void RVImageView::cropMouseDown(QPointF p)
{
    // A press without a move before it (a tablet tap, a click after a key) still drags what lies
    // under it.
    updateCropSideAt(p);
    m_cropLayer->setStartDragLocation(p);
    m_cropLayer->setPrevDragLocation(p);
    m_cropLayer->saveRotationAndRelativeRect();
    setDragging(true);
    invalidateCursor();
}

void RVImageView::cropMouseDragged(QPointF p)
{
    if (!m_dragging)
        return;
    const RVTCropDescription proposed = m_cropLayer->dragForLocation(p, *m_originalImageLayer);
    if (m_delegate && m_delegate->imageViewDidModifyCropDescription(this, proposed)) {
        m_cropLayer->applyCurrentDescription();
        performCropValidationsAndDisplay();
        regionDidChange();
        invalidateCursor();   // the cursor's size popup follows the crop
    }
    m_cropLayer->setPrevDragLocation(p);
}

void RVImageView::cropMouseUp(QPointF p)
{
    setDragging(false);
    m_cropLayer->setIsAdjustingRotation(false);
    m_cropLayer->saveRotationAndRelativeRect();
    updateCropSideAt(p);
    invalidateCursor();
}

QCursor RVImageView::cropCursor() const
{
    RVCropSideType side = m_cropLayer->activeSide();
    // While turning, the arrow follows the pointer around the frame.
    if (m_dragging && (side & RVCropSideOutside) && side != RVCropSideOutside)
        side = RVCropSide::sideForPoint(m_cropLayer->prevDragLocation(),
                                        m_cropLayer->boundsInOriginalImageLayer(*m_originalImageLayer))
            | RVCropSideOutside;
    return RVCropCursors::cursorForSide(RVCropSide::side(side, m_orientation), m_dragging);
}

void RVImageView::performCropValidationsAndDisplay()
{
    m_originalImageLayer->validatePositioningWithCropLayer(*m_cropLayer);
    hidePreviewLayer();
    m_cropLayer->setNeedsDisplay();
}

// Free transform

void RVImageView::beginTransformModeForLayer(const RVLayerPtr& layer, const RVImagePtr& transformedPreview,
                                             const RVImagePtr& transformedBackground, const RVImagePtr& transformedMask)
{
    // The blend filter of the transformed layer needs them; inside Photos the layers never use them.
    if (RVSApplication::launchMode() != RVLaunchModePhotosExtension)
        setLayerUsesCoreImageFilters(true);
    hidePreviewLayer();
    RunNoAnimationBlock([&] {
        if (m_transformedImageBackgroundLayer)
            m_transformedImageBackgroundLayer->removeFromSuperlayer();
        // Both fill their parent's backing one to one: the cropped layer above carries the zoom.
        auto background = std::make_shared<RVRestrictedBoundsLayer>();
        background->setOBounds(m_croppedImageLayer->oBounds());
        background->setTransform(QTransform());
        background->setFrame(m_croppedImageLayer->bounds());
        if (transformedBackground)
            background->setContents(transformedBackground->CGImage());
        m_croppedImageLayer->addSublayer(background);
        auto masked = std::make_shared<RVTransformedImageMaskLayer>(layer, transformedMask, transformedPreview);
        masked->setOBounds(background->oBounds());
        masked->setTransform(QTransform());
        masked->setFrame(background->bounds());
        background->addSublayer(masked);
        m_transformedImageBackgroundLayer = background;
        m_transformedImageMaskLayer = masked;
    });
    validateCroppedImageLayer();
}

void RVImageView::endTransformMode()
{
    if (RVSApplication::launchMode() != RVLaunchModePhotosExtension)
        setLayerUsesCoreImageFilters(false);
}

// Lens

QImage RVImageView::lensImageForPoint(QPointF p, QSize sampleSize)
{
    if (!frameForImageVisiblePart().contains(p) || sampleSize.isEmpty() || !m_surface)
        return QImage();
    const double k = devicePixelRatioF() > 0 ? devicePixelRatioF() : 1.0;
    const QSizeF points(sampleSize.width() / k, sampleSize.height() / k);
    const QPointF origin(p.x() - std::floor(points.width() / 2), p.y() - std::floor(points.height() / 2));
    // What the surface shows there (raster or OpenGL); the view is y up, the widget y down.
    const QPointF topLeft = widgetPointFromView(QPointF(origin.x(), origin.y() + points.height()));
    const QRect area(topLeft.toPoint(), points.toSize().expandedTo(QSize(1, 1)));
    QImage sample = m_surface->grab(area).toImage();
    if (sample.size() != sampleSize)
        sample = sample.scaled(sampleSize);
    sample.setDevicePixelRatio(1);
    return sample;
}
