/*
 * Creates, places and removes the widgets laid over the preview, and carries their changes to the
 * layer or mask being edited. Widgets are made on first need and held by guarded pointers, so many
 * methods first ask whether one exists. Geometry comes from the image view in coordinates with y
 * up and is flipped for Qt, while the transform frame also goes through the crop to reach the
 * whole image. In the other direction, a control's callback turns its points back into picture or
 * image coordinates and updates the mask or the layer's placement.
 */
#include "RVPreviewCanvasControls.h"
#include "Service/Services/RVUIConst.h"

#include "RVPreviewCanvasArea.h"
#include "RVPreviewViewController.h"

#include "Views/RVGradientControlView/RVGraduatedNDControlView.h"
#include "Views/RVTransformView/RVTransformView.h"
#include "Service/Settings/RVTransformSettings.h"

#include "Application/Document/Model/RVDocumentProtocol.h"
#include "Application/Protocols/RVWindowDocumentProtocol.h"
#include "Service/Protocols/RVModes.h"
#include "Service/Protocols/RVAppStateProtocol.h"

#include "RVCore/Protocols/RVImageProcessorProtocol.h"
#include "RVCore/RVGradientMaskController.h"
#include "RVFoundation/RVLog.h"
#include "RVServices/RVSLocalization.h"

#include <QLabel>

namespace {

// A rectangle of view coordinates (y up) as the widget rectangle of a view `height` high.
QRect widgetRect(const QRectF& view, int height)
{
    // With a view 600 high, a rectangle at y 100 that is 200 high gets the widget top 300. toRect
    // rounds to whole pixels.
    return QRectF(view.x(), height - view.y() - view.height(), view.width(), view.height()).toRect();
}
} // namespace

RVPreviewCanvasControls::RVPreviewCanvasControls(RVPreviewViewController* controller)
    : m_controller(controller), m_clone(controller), m_sun(controller), m_topBottom(controller), m_radial(controller), m_pipet(controller), m_background(controller)
{
}

// Qt may already have deleted these widgets together with their parent; the guarded pointers are
// then null and delete does nothing.
RVPreviewCanvasControls::~RVPreviewCanvasControls()
{
    delete m_gradient.data();
    delete m_transform.data();
    delete m_grid.data();
    delete m_beginDraw.data();
    delete m_blur.data();
}

// Brings the existing controls back over the picture after its place on the canvas has changed.
// Hidden transform and grid views are skipped; adjustTransformView would also create a frame that
// nobody has asked for, so its existence is tested first.
void RVPreviewCanvasControls::layoutControlViews()
{
    layoutGradientView();
    m_radial.layout();
    m_sun.layout();
    m_topBottom.layout();
    if (m_transform && !m_transform->isHidden())
        adjustTransformView();
    if (m_erase)
        m_erase->updatePolygonFrame();
    if (m_grid && !m_grid->isHidden())
        layoutGridView();
}

// The alignment grid

RVGridView* RVPreviewCanvasControls::gridView()
{
    if (!m_grid) {
        m_grid = new RVGridView(m_controller->imageView());
        m_grid->hide();
    }
    return m_grid;
}

void RVPreviewCanvasControls::layoutGridView()
{
    RVImageView* view = m_controller->imageView();
    const QRectF visible = view->frameForImageVisiblePart();
    // With no visible picture the grid covers the whole image view.
    gridView()->setGeometry(visible.isEmpty() ? view->rect() : widgetRect(visible, view->height()));
}

void RVPreviewCanvasControls::showGridView()
{
    RVGridView* grid = gridView();
    // isHidden tells whether the grid itself was hidden, so a grid in a window that is not on
    // screen yet still counts as shown.
    if (!grid->isHidden())
        return;
    layoutGridView();
    grid->show();
    grid->raise();
    RV_LOG_DEBUG(QStringLiteral("canvas grid shown at %1,%2 %3x%4")
                     .arg(grid->mapToGlobal(QPoint(0, 0)).x()).arg(grid->mapToGlobal(QPoint(0, 0)).y())
                     .arg(grid->width()).arg(grid->height()));
}

void RVPreviewCanvasControls::hideGridView()
{
    if (m_grid && !m_grid->isHidden()) {
        m_grid->hide();
        RV_LOG_DEBUG(QStringLiteral("canvas grid hidden"));
    }
}

void RVPreviewCanvasControls::hideGridViewForZoom()
{
    if (!m_grid)
        return;
    // The earlier flag is kept because a zoom can call this several times: the first call hides
    // the grid and sets the flag, the second finds the grid hidden and must not forget that it was
    // shown.
    m_grid->setIsVisibleBeforeZoom(!m_grid->isHidden() || m_grid->isVisibleBeforeZoom());
    hideGridView();
}

void RVPreviewCanvasControls::showGridViewAfterZoom()
{
    if (!m_grid || !m_grid->isVisibleBeforeZoom())
        return;
    // Cleared before showing, so a second call does not bring back a grid that was hidden in the
    // meantime.
    m_grid->setIsVisibleBeforeZoom(false);
    showGridView();
}

void RVPreviewCanvasControls::openEraseMode()
{
    // The callback may outlive the view controller, so it holds a guarded pointer and does nothing
    // once the controller is gone.
    QPointer<RVPreviewViewController> controller(m_controller);
    m_erase = std::make_unique<RVEraseModeController>(m_controller->document(),
                                                      m_controller->imageView(), [controller] {
                                                          if (controller)
                                                              controller->renderer().updatePreview();
                                                      });
}

void RVPreviewCanvasControls::showImageScale(double)
{
    // The text always follows the image view, whatever scale the caller saw.
    m_zoomLabel.show(m_controller->view(), m_controller->imageView()->imageScale());
}

// Compare

RVSCompareViewController* RVPreviewCanvasControls::compareViewController()
{
    if (!m_compare) {
        QWidget* root = m_controller->view();
        m_compare = new RVSCompareViewController(root, root);
        m_compare->setMainView(m_controller->imageView());
        m_compare->setCompareView(m_controller->compareImageView());
    }
    return m_compare;
}

void RVPreviewCanvasControls::validateCompareMode(uint64_t mode)
{
    const auto state = m_controller->appState();
    // Compare runs in hand mode alone, and there only while the application state has it enabled;
    // any other case gives mode 0.
    changeCompareModeTo(mode == RVModeHand && state && state->compareEnabled() ? 1 : 0);
}

// Mode 1 turns the comparison on. The content frame must be known before layout, and the sync
// event must go out before the before view adjusts its preview to the shared zoom and place.
void RVPreviewCanvasControls::changeCompareModeTo(uint64_t mode)
{
    RVSCompareViewController* compare = compareViewController();
    compare->setCompareMode(mode);
    RVImageView* before = m_controller->compareImageView();
    if (mode == 1) {
        const QRectF visible = m_controller->imageView()->frameForImageVisiblePart();
        compare->setMainViewContentFrame(widgetRect(visible, m_controller->imageView()->height()));
        compare->layout();
        // The before view takes the main view's zoom and place as it stands now, and lays the
        // unedited render of the region where the main view has its edited one.
        m_controller->imageView()->becomeSendingSyncView();
        m_controller->imageView()->sendSyncEvent();
        before->setPreviewImage(m_controller->comparePreviewImage());
        before->showPreviewLayerForceAdjustGeometry(true);
    } else if (!m_controller->comparePreviewImage()) {
        // On leaving, the before view drops its picture if the controller no longer has a compare
        // image; otherwise it keeps what it shows.
        before->setPreviewImage(nullptr);
    }
}

void RVPreviewCanvasControls::setCompareMainViewContentFrame(const QRectF& visiblePart)
{
    // Until compare is first used there is no line to keep; turning it on sets the frame itself.
    if (m_compare)
        m_compare->setMainViewContentFrame(widgetRect(visiblePart, m_controller->imageView()->height()));
}

// The gradient mask

void RVPreviewCanvasControls::enterModeGradient()
{
    // editActiveLayer below can lead back here before m_gradient is set; without this guard a
    // second control could be made.
    if (m_enteringGradient)
        return;
    const auto window = m_controller->windowDocument();
    if (window)
        window->reactionMark(RVUIIdZoomFit);
    RVImageView* view = m_controller->imageView();
    view->setMode(RVImageView::None);
    const RVImageProcessorPtr working = m_controller->workingProcessor();
    if (m_gradient) {
        // Another layer to edit: its mask waits for a new gradient.
        const RVLayerPtr edited = working ? working->editedLayer() : nullptr;
        if (edited && (!m_gradientMask || m_gradientMask->layer() != edited)) {
            m_gradientMask = std::make_unique<RVGradientMaskController>(edited);
            m_gradient->resetExceptMode();
            // While it waits, the first change from the control removes the hint, as for a newly
            // made control.
            m_gradient->setWaitForBeginning(true);
            showBeginDraw(RVSLocalization::localizedStringForKey(QStringLiteral("Click & Drag to draw gradient")));
        }
        m_gradient->show();
        layoutGradientView();
        return;
    }
    if (!working)
        return;
    m_enteringGradient = true;
    m_controller->editActiveLayer();
    m_enteringGradient = false;
    // Read after editActiveLayer, which may have set it. Without an edited layer no control is
    // made, so a later entry starts again from here.
    const RVLayerPtr edited = working->editedLayer();
    if (!edited)
        return;
    showBeginDraw(RVSLocalization::localizedStringForKey(QStringLiteral("Click & Drag to draw gradient")));
    m_gradientMask = std::make_unique<RVGradientMaskController>(edited);
    auto* graduated = new RVGraduatedNDControlView(view);
    graduated->setObjectName(QStringLiteral("gradientControlView"));
    graduated->setDeltaAngleForShowing(RVGradientControlView::kPi);
    graduated->setInvertAngleTitle(true);
    m_gradient = graduated;
    m_gradient->setWaitForBeginning(true);
    // The callback uses this object, so the control must not outlive it; the destructor and
    // resetModeGradient delete it.
    m_gradient->setCallback([this](bool, bool lowRes, double tilt, double height, QPointF) {
        gradientDidChange(lowRes, tilt, height);
    });
    layoutGradientView();
    m_gradient->show();
    m_gradient->raise();
}

// Deletes the control and its mask controller, not just hides them, so the next entry starts with
// a fresh gradient. The gradient already applied to the layer is not touched here.
void RVPreviewCanvasControls::resetModeGradient()
{
    delete m_gradient.data();
    m_gradientMask.reset();
    hideBeginDraw();
}

void RVPreviewCanvasControls::layoutGradientView()
{
    if (!m_gradient)
        return;
    RVImageView* view = m_controller->imageView();
    const QRectF visible = view->frameForImageVisiblePart();
    // The control covers just the visible picture, so its relative origin and height are fractions
    // of that part and not of the canvas.
    m_gradient->setGeometry(visible.isEmpty() ? view->rect() : widgetRect(visible, view->height()));
}

// Turns the control's origin, tilt and height into two points of the cropped picture and hands
// them to the mask. The tilt argument is not read, since tiltedPoint applies the control's own
// tilt.
void RVPreviewCanvasControls::gradientDidChange(bool lowRes, double, double relativeHeight)
{
    if (!m_gradient || !m_gradientMask)
        return;
    // The first change means that drawing has begun, so the hint goes away once and later changes
    // skip this.
    if (m_gradient->waitForBeginning()) {
        m_gradient->setWaitForBeginning(false);
        hideBeginDraw();
    }
    // The upper line is where the gradient applies fully, the lower one where it has faded out.
    const QPointF origin(m_gradient->relativeOrigin().x() * m_gradient->width(),
                         m_gradient->relativeOrigin().y() * m_gradient->height());
    const double h = relativeHeight * m_gradient->height();
    RVImageView* view = m_controller->imageView();
    const QRect frame = m_gradient->geometry();
    auto relative = [&](QPointF controlPoint) {
        // Control points have y up from the control's bottom. With a view 600 high and a control
        // 400 high at widget y 100, point y 150 is widget y 350 and so view y 250.
        const QPointF inView(frame.x() + controlPoint.x(), view->height() - (frame.y() + m_gradient->height() - controlPoint.y()));
        return view->relativeCroppedImagePoint(inView);
    };
    const QPointF from = relative(m_gradient->tiltedPoint(origin + QPointF(0, h), false));
    const QPointF to = relative(m_gradient->tiltedPoint(origin - QPointF(0, h), false));
    m_gradientMask->applyLinearGradient(from, to, lowRes);
    // Low-resolution updates are left out of the log, so it holds the full-resolution results and
    // not each intermediate step.
    if (!lowRes)
        RV_LOG_INFO(QStringLiteral("gradient mask drawn: from (%1, %2) to (%3, %4)")
                        .arg(from.x(), 0, 'f', 3).arg(from.y(), 0, 'f', 3).arg(to.x(), 0, 'f', 3).arg(to.y(), 0, 'f', 3));
}

// The free-transform frame

RVTransformView* RVPreviewCanvasControls::makeTransformView()
{
    if (!m_transform) {
        RVImageView* view = m_controller->imageView();
        m_transform = new RVTransformView(view);
        m_transform->setControlPointColor(Qt::white);
        m_transform->setControlPointRadius(6);
        m_transform->setEventCallback([this] { updateTransform(); });
        m_transform->setReleaseCallback([this] {
            if (RVPreviewTransformSettingsProtocol* settings = m_controller->transformSettings())
                settings->endDrag();
        });
        m_transform->setGeometry(view->rect());
        m_transform->hide();
    }
    return m_transform;
}

void RVPreviewCanvasControls::setTransformViewHidden(bool hidden)
{
    // Hiding must not create a frame just to hide it.
    if (hidden && !m_transform)
        return;
    RVTransformView* frame = makeTransformView();
    frame->setVisible(!hidden);
    if (!hidden)
        frame->raise();
}

// Places the frame from the layer's transform, the reverse of updateTransform: layer corners go to
// the whole image, then to the cropped picture, then to the view.
void RVPreviewCanvasControls::adjustTransformView()
{
    RVTransformView* frame = makeTransformView();
    RVImageView* view = m_controller->imageView();
    frame->setGeometry(view->rect());
    QPointF topLeft, bottomLeft, bottomRight;
    const QSizeF image = m_controller->transformImageSize();
    const QSizeF canvas = m_controller->canvasSize();
    // The layer is placed on the whole image; the canvas shows the cropped picture, turned with the crop.
    const std::optional<QTransform> pictureOnImage = RVCroppedPictureOnImage(m_controller->workingProcessor());
    if (m_controller->transformModeConfigured() && !image.isEmpty() && !canvas.isEmpty() && pictureOnImage) {
        const RVPlacedLayerProtocol* placed = RVPlacedLayer(m_controller->transformLayer());
        QTransform toImage = placed ? placed->affineTransform() : m_controller->affineTransform();
        // An identity transform is taken as a layer not placed yet, and the frame shows it
        // stretched over the canvas: an image of 2000 by 1000 on a canvas of 1000 by 500 gets the
        // scale 0.5 both ways.
        if (toImage.isIdentity())
            toImage = QTransform::fromScale(canvas.width() / image.width(), canvas.height() / image.height());
        // Qt applies the left factor first: layer to image, then image to cropped picture.
        const QTransform toPicture = toImage * pictureOnImage->inverted();
        auto place = [&](QPointF p) { return view->transformPointFromCroppedImageCoordinateSystem(toPicture.map(p)); };
        topLeft = place(QPointF(0, image.height()));
        bottomLeft = place(QPointF(0, 0));
        bottomRight = place(QPointF(image.width(), 0));
    } else {
        // Without the tool's layer the frame holds the visible picture.
        const QRectF visible = view->frameForImageVisiblePart();
        if (visible.isEmpty())
            return;
        // With y up, the upper edge is top() plus the height, although QRectF calls the smaller y
        // the top.
        topLeft = QPointF(visible.left(), visible.top() + visible.height());
        bottomLeft = visible.topLeft();
        bottomRight = QPointF(visible.left() + visible.width(), visible.top());
    }
    // The keys number the frame's control points: 1 is top left, 7 bottom left and 5 bottom right.
    // Three corners are enough for an affine frame.
    frame->adjustParametersForPoints({{1, topLeft}, {7, bottomLeft}, {5, bottomRight}});
}

void RVPreviewCanvasControls::configureTransformView(bool locked, double aspectRatio)
{
    RVTransformView* frame = makeTransformView();
    frame->setLocked(locked);
    frame->setAspectRatio(aspectRatio);
}

// Reads the frame's three corners, solves for the affine placement that sends the layer's corners
// there, and gives it to the settings.
void RVPreviewCanvasControls::updateTransform()
{
    RVPreviewTransformSettingsProtocol* settings = m_controller->transformSettings();
    const RVPlacedLayerProtocol* layer = RVPlacedLayer(m_controller->transformLayer());
    RVImageView* view = m_controller->imageView();
    if (!settings || !layer || !m_transform || !m_controller->transformModeConfigured())
        return;
    const QSizeF size = layer->imageSize();
    const std::optional<QTransform> pictureOnImage = RVCroppedPictureOnImage(m_controller->workingProcessor());
    // An empty size would divide by zero below, and without an image the corners have no place to
    // go.
    if (size.isEmpty() || !pictureOnImage)
        return;
    // The layer's corners (0, H), (0, 0) and (W, 0) go to the frame's top left, bottom left and
    // bottom right, carried from the cropped picture onto the whole image.
    auto onImage = [&](QPointF viewPoint) {
        return pictureOnImage->map(view->transformPointToCroppedImageCoordinateSystem(viewPoint));
    };
    const QPointF topLeft = onImage(m_transform->absoluteTopLeft());
    const QPointF bottomLeft = onImage(m_transform->absoluteBottomLeft());
    const QPointF bottomRight = onImage(m_transform->absoluteBottomRight());
    // How far one layer pixel moves on the image: with a width of 200 and bottom corners at (100,
    // 50) and (500, 50), across is (2, 0) and the translation is (100, 50).
    const QPointF across = (bottomRight - bottomLeft) / size.width();
    const QPointF up = (topLeft - bottomLeft) / size.height();
    const QTransform placement(across.x(), across.y(), up.x(), up.y(), bottomLeft.x(), bottomLeft.y());
    // A frame collapsed to a line or a point has no inverse, so the layer keeps its last usable
    // placement.
    if (std::abs(placement.determinant()) < 1e-9)
        return;
    // Called at each event of a drag, before the placement changes; the release callback makes the
    // matching endDrag call.
    if (m_transform->isDragging())
        settings->beginDrag();
    settings->placeLayer(placement);
    updateTransformSettings();
}

// Measures size and angle from the layer's transform, so the settings show the placement the layer
// really has and not the one that was asked for.
void RVPreviewCanvasControls::updateTransformSettings()
{
    RVPreviewTransformSettingsProtocol* settings = m_controller->transformSettings();
    const RVPlacedLayerProtocol* layer = RVPlacedLayer(m_controller->transformLayer());
    if (!settings || !layer)
        return;
    const QTransform t = layer->affineTransform();
    settings->setMeasured(RVLayerPlacement::measuredSize(t, layer->imageSize()), RVLayerPlacement::measuredAngle(t));
}

void RVPreviewCanvasControls::layerAffineTransformDidChange()
{
    // The frame follows the layer unless it is the one moving it.
    if (m_transform && m_transform->dragPointType() == 0 && !m_transform->isDragging())
        adjustTransformView();
    updateTransformSettings();
}

void RVPreviewCanvasControls::transformLockStatusDidChange()
{
    if (RVPreviewTransformSettingsProtocol* settings = m_controller->transformSettings())
        configureTransformView(settings->isLocked(), settings->aspectRatio());
}

// Applies typed values to the layer. Keys missing from the change keep the size or angle measured
// from the present transform, so an angle alone does not resize.
void RVPreviewCanvasControls::transformParamChange(const QVariantMap& change)
{
    RVPreviewTransformSettingsProtocol* settings = m_controller->transformSettings();
    const RVPlacedLayerProtocol* layer = RVPlacedLayer(m_controller->transformLayer());
    if (!settings || !layer)
        return;
    const QTransform t = layer->affineTransform();
    const QSizeF image = layer->imageSize();
    QSizeF size = RVLayerPlacement::measuredSize(t, image);
    double angle = RVLayerPlacement::measuredAngle(t);
    const double ratio = settings->aspectRatio() > 0 ? settings->aspectRatio() : 1;
    const bool width = change.contains(QStringLiteral("width"));
    const bool height = change.contains(QStringLiteral("height"));
    // At least one pixel, so an empty or non-numeric entry, which reads as 0, cannot collapse the
    // layer.
    if (width)
        size.setWidth(std::max(1.0, change.value(QStringLiteral("width")).toDouble()));
    if (height)
        size.setHeight(std::max(1.0, change.value(QStringLiteral("height")).toDouble()));
    // The lock derives the missing side: at ratio 2, width 300 gives height 150. When both sides
    // are given, or neither, the size stays as it is.
    if (settings->isLocked() && width != height)
        size = width ? QSizeF(size.width(), size.width() / ratio) : QSizeF(size.height() * ratio, size.height());
    if (change.contains(QStringLiteral("angle")))
        angle = RVLayerPlacement::clampedAngle(change.value(QStringLiteral("angle")).toDouble());
    settings->placeLayer(RVLayerPlacement::resized(t, image, size, angle));
}

// The cover of mode changes

void RVPreviewCanvasControls::showBlur(std::function<void()> shown)
{
    QWidget* root = m_controller->view();
    if (!m_blur && root)
        m_blur = new RVBlurProgressView(root);
    if (!m_blur) {
        if (shown)
            shown();
        return;
    }
    m_blur->setGeometry(root->rect());
    m_blur->setHidden(false);
    m_blur->raise();
    m_blur->showWithContentsOfView(m_controller->imageView(), std::move(shown));
}

void RVPreviewCanvasControls::hideBlur()
{
    if (m_blur)
        m_blur->hide();
}

// The hint above the picture

void RVPreviewCanvasControls::showBeginDraw(const QString& message)
{
    QWidget* root = m_controller->view();
    if (!root)
        return;
    if (!m_beginDraw) {
        m_beginDraw = new QLabel(root);
        m_beginDraw->setAlignment(Qt::AlignCenter);
        // Pointer events pass through the label to the widgets beneath, so a gradient can be
        // started under the hint.
        m_beginDraw->setAttribute(Qt::WA_TransparentForMouseEvents);
        m_beginDraw->setStyleSheet(QStringLiteral("QLabel { background: rgba(20, 20, 20, 200); color: white; padding: 6px; }"));
    }
    m_beginDraw->setText(message);
    // The text must be set first, because the height comes from the size hint for that text.
    m_beginDraw->setGeometry(0, 0, root->width(), m_beginDraw->sizeHint().height());
    m_beginDraw->show();
    m_beginDraw->raise();
    RV_LOG_INFO(QStringLiteral("canvas hint: %1").arg(message));
}

// The label is kept for the next message; hiding without one does nothing.
void RVPreviewCanvasControls::hideBeginDraw()
{
    if (m_beginDraw)
        m_beginDraw->hide();
}
