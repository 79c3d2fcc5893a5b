/*
 * Runs the draggable sun handle that lies over the preview while the sun rays are tuned. Data goes
 * both ways: configure() turns the effect's X and Y parameters into a handle position, and
 * sunDidMove() turns a dragged position back into X and Y. Both pass through the stored
 * orientation and displayedOnImage(), which depends on the visible rectangle that layout() saves,
 * so layout() has to run before configure(). show() builds the control and registers the observers
 * that keep it in step; hide() undoes both.
 */
#include "RVPreviewSunLightRays.h"

#include "RVPreviewCanvasArea.h"
#include "RVPreviewCanvasMath.h"
#include "RVPreviewViewController.h"

#include "Service/Protocols/RVModes.h"
#include "Service/Protocols/RVAppStateProtocol.h"
#include "Service/Settings/RVFilterSettings.h"

#include "RVCore/Protocols/RVEffectParameterProtocol.h"
#include "RVCore/Protocols/RVImageEffectProtocol.h"
#include "RVCore/Protocols/RVImageProcessorProtocol.h"
#include "RVCore/Protocols/RVLayerProtocol.h"
#include "RVCore/RVCoreNotifications.h"
#include "RVFoundation/RVLog.h"

namespace {
const QString kSunLightRaysEffect = QStringLiteral("VESKSunLightRaysEffect");
constexpr std::int64_t kZoomFit = 3;

// Depth first: a layer's own effect wins over those in its sublayers, and the first match ends the
// search. The starting layer has depth 0 and depth 4 is still searched, so five levels are covered
// and anything deeper yields null.
RVImageEffectPtr findEffect(const RVLayerPtr& layer, int depth = 0)
{
    if (!layer || depth > 4)
        return nullptr;
    if (RVImageEffectPtr e = layer->effectWithIdentifier(kSunLightRaysEffect))
        return e;
    for (const RVLayerPtr& sub : layer->subLayers())
        if (RVImageEffectPtr e = findEffect(sub, depth + 1))
            return e;
    return nullptr;
}
} // namespace

// The root view is the control's parent and may have destroyed it already; the QPointer is null
// then and the delete does nothing.
RVPreviewSunLightRays::~RVPreviewSunLightRays() { delete m_view.data(); }

// Looked up afresh on each call and not kept, so callers have to check for null each time.
// Settings whose layer lacks the effect also fall through to the active layer.
RVImageEffectPtr RVPreviewSunLightRays::effect() const
{
    const auto state = m_controller->appState();
    if (const auto settings = state ? state->sunLightRaysSettings() : nullptr)
        if (RVImageEffectPtr e = findEffect(settings->layer()))
            return e;
    const RVImageProcessorPtr working = m_controller->workingProcessor();
    return working ? findEffect(working->activeLayer()) : nullptr;
}

int64_t RVPreviewSunLightRays::orientation() const
{
    // The filter works on the stored image; the canvas shows it turned by the user's turns.
    const RVImageProcessorPtr working = m_controller->workingProcessor();
    return working ? working->userOrientation() : 1;
}

void RVPreviewSunLightRays::show()
{
    m_controller->imageView()->setMode(RVImageView::None);
    if (const auto state = m_controller->appState())
        state->zoomWithType(kZoomFit);
    // A second show() without a hide() replaces the old control instead of stacking another one
    // over it.
    delete m_view.data();
    QWidget* root = m_controller->view();
    m_view = new RVSunLightRaysControlView(root);
    m_view->setCallback([this](bool lowRes, QPointF origin) {
        sunDidMove(origin, lowRes);
        if (!lowRes)
            RV_LOG_INFO(QStringLiteral("sun rays centre at (%1, %2)").arg(origin.x(), 0, 'f', 3).arg(origin.y(), 0, 'f', 3));
    });
    layout();
    configure();
    m_view->show();
    m_view->raise();
    m_controller->imageView()->setIgnoresInvalidateCursor(true);

    m_observers.removeAll();
    auto reconfigure = [this](const RVNotification&) { configure(); };
    if (const RVImageEffectPtr e = effect()) {
        m_observers.add(kRVEffectResetParams, e.get(), reconfigure);
        m_observers.add(kRVEffectParameterDidChange, e.get(), reconfigure);
    }
    if (const auto history = m_controller->workingProcessor() ? m_controller->workingProcessor()->historyManager() : nullptr)
        m_observers.add(RVHistoryCurrentLevelDidChangeNotification, history.get(), [this](const RVNotification&) { layout(); });
    if (const RVImageProcessorPtr working = m_controller->workingProcessor())
        m_observers.add(kRVImageProcessorActiveLayerDidChange, working.get(), [this](const RVNotification&) {
            // Another layer chosen: the tuned filter is no longer at hand.
            if (const auto state = m_controller->appState())
                state->transitStartWithRelease(RVModeHand);
        });
}

void RVPreviewSunLightRays::hide()
{
    // Observers go first, so no notification reaches the control while it is being taken down.
    m_observers.removeAll();
    // The mode may end from inside the control's own release (its last report closes a history
    // step): the control goes once its event is over.
    if (m_view) {
        m_view->hide();
        m_view->deleteLater();
        // Cleared at once though the widget lives until the event loop deletes it: layout() and
        // configure() then return early, and a following show() cannot delete it a second time.
        m_view = nullptr;
    }
    m_controller->imageView()->setIgnoresInvalidateCursor(false);
}

void RVPreviewSunLightRays::layout()
{
    if (!m_view)
        return;
    QWidget* root = m_controller->view();
    RVImageView* canvas = m_controller->imageView();
    m_view->setGeometry(root->rect());
    const QRectF visible = canvas->frameForImageVisiblePart();
    // With nothing visible, the previous rectangle and image bounds stay in force.
    if (visible.isEmpty())
        return;
    m_visible = visible;
    // The visible picture in view coordinates (y up) to this control's widget coordinates.
    const QPointF a = canvas->mapTo(root, canvas->widgetPointFromView(visible.topLeft()).toPoint());
    // The vertical axis flips on the way, so the rectangle's top-left corner lands at the bottom.
    // In a canvas 300 high, y 0 and 300 become 300 and 0, a height of -300 that normalized() turns
    // right again.
    const QPointF b = canvas->mapTo(root, canvas->widgetPointFromView(visible.bottomRight()).toPoint());
    m_view->setImageBounds(QRectF(a, b).normalized());
}

void RVPreviewSunLightRays::configure()
{
    const RVImageEffectPtr e = effect();
    if (!m_view || !e)
        return;
    const RVEffectParameterPtr x = e->parameterWithIdentifier(QStringLiteral("X"));
    const RVEffectParameterPtr y = e->parameterWithIdentifier(QStringLiteral("Y"));
    if (!x || !y)
        return;
    // Orientation first, placement second: the parameters become a position on the whole turned
    // image, then one within the control's visible picture. sunDidMove() applies the inverse steps
    // in the opposite order.
    m_view->setRelativeOrigin(displayedOnImage(RVDisplayedPositionForSunShift(orientation(), {x->value(), y->value()}), false));
    const QPoint handle = m_view->mapToGlobal(m_view->sunCenter().toPoint());
    RV_LOG_DEBUG(QStringLiteral("sun rays handle at %1,%2").arg(handle.x()).arg(handle.y()));
}

void RVPreviewSunLightRays::sunDidMove(QPointF displayed, bool lowRes)
{
    const RVImageEffectPtr e = effect();
    if (!e)
        return;
    // Both values are computed before either is written, so a reconfiguration set off by writing X
    // cannot alter the Y of this step.
    const RVSunShift shift = RVSunShiftForDisplayedPosition(orientation(), displayedOnImage(displayed, true));
    // The drag steps are one continuous change; its release closes it as one step.
    for (const auto& [identifier, value] : {std::pair{QStringLiteral("X"), shift.horizontal},
                                            std::pair{QStringLiteral("Y"), shift.vertical}}) {
        const RVEffectParameterPtr p = e->parameterWithIdentifier(identifier);
        if (!p)
            continue;
        // The continuous change opens before the first drag value and closes after the release
        // value, which keeps the final position inside the same step. A release with no drag
        // before it just sets the value.
        if (lowRes && !p->isInContinuousChange())
            p->setInContinuousChange(true);
        p->setValue(value);
        if (!lowRes && p->isInContinuousChange())
            p->setInContinuousChange(false);
    }
}

QPointF RVPreviewSunLightRays::displayedOnImage(QPointF p, bool toImage) const
{
    const auto placement = RVCanvasAreaOnImage(m_controller->imageView(), m_visible, m_controller->workingProcessor());
    if (!placement)
        return p;
    const QSizeF area = m_visible.size(), image = placement->imageSize;
    // Relative positions run downwards; the placement's pixels upwards.
    if (toImage) {
        // For a 400 by 200 area, (0.25, 0.25) becomes the upward pixel (100, 150). If that maps to
        // (300, 400) on a 1000 by 500 image, the result is (0.3, 0.2).
        const QPointF q = placement->controlToImage.map(QPointF(p.x() * area.width(), (1 - p.y()) * area.height()));
        return {q.x() / image.width(), 1 - q.y() / image.height()};
    }
    // The same path inverted, with the two sizes swapped. Nothing is clamped: a sun outside the
    // visible part of the image gives values below 0 or above 1.
    const QPointF q = placement->controlToImage.inverted().map(QPointF(p.x() * image.width(), (1 - p.y()) * image.height()));
    return {q.x() / area.width(), 1 - q.y() / area.height()};
}
