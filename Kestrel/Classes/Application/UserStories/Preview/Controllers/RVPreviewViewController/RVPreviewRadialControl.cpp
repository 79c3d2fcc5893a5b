/*
 * Runs the elliptical control that draws a radial mask over the image view. enter() creates the
 * view and a mask bound to the edited layer, or brings back a view that escape() had only hidden.
 * Each report of the view goes through gradientDidChange(), which converts the geometry from the
 * control to the whole image and applies it to the mask. The view's waiting flag separates a
 * control that still shows the prompt from one with a drawn ellipse, and decides whether leaving
 * hides the control or removes it. The view, the mask and the observers are set up together and
 * dropped together by reset().
 */
#include "RVPreviewRadialControl.h"
#include "Service/Services/RVUIConst.h"

#include "RVPreviewCanvasArea.h"
#include "RVPreviewViewController.h"

#include "Application/Protocols/RVWindowDocumentProtocol.h"
#include "Service/Protocols/RVAppStateNotifications.h"
#include "Service/Protocols/RVModes.h"
#include "Service/Protocols/RVAppStateProtocol.h"

#include "RVCore/Protocols/RVImageProcessorProtocol.h"
#include "RVFoundation/RVLog.h"
#include "RVServices/RVSLocalization.h"

#include <cmath>

namespace {

// Posted by the radial bar's Reset once it has put the old mask back.
const QString kRadialGradientMaskClearNotification = QStringLiteral("kRVRadialGradientMaskClearNotification");

QString prompt() { return RVSLocalization::localizedStringForKey(QStringLiteral("Click & Drag to draw circle")); }
} // namespace

// The image view is the parent and may have deleted the control already; the QPointer is then null
// and the delete does nothing.
RVPreviewRadialControl::~RVPreviewRadialControl() { delete m_view.data(); }

void RVPreviewRadialControl::enter()
{
    // editActiveLayer() below may lead back here before m_view is set; without this test the
    // nested call would build a second control.
    if (m_entering)
        return;
    if (const auto window = m_controller->windowDocument())
        window->reactionMark(RVUIIdZoomFit);
    RVImageView* imageView = m_controller->imageView();
    imageView->setMode(RVImageView::None);
    const RVImageProcessorPtr working = m_controller->workingProcessor();
    if (m_view) {
        // Hidden for a tuning mode, or the edited layer changed: another layer starts afresh.
        const RVLayerPtr edited = working ? working->editedLayer() : nullptr;
        // With the same layer the ellipse stays as it was. Another layer gets a new mask, since a
        // mask is bound to the layer it was made with.
        if (edited && (!m_mask || m_mask->layer() != edited)) {
            m_mask = std::make_unique<RVRadialGradientMask>(edited);
            m_view->setWaitForBeginning(true);
            m_view->reset();
            m_controller->controls().showBeginDraw(prompt());
        }
        m_view->show();
        layout();
        return;
    }
    if (!working)
        return;
    m_entering = true;
    m_controller->editActiveLayer();
    m_entering = false;
    const RVLayerPtr edited = working->editedLayer();
    // Nothing has been created yet, so a later enter() starts again from the beginning.
    if (!edited)
        return;
    m_controller->controls().showBeginDraw(prompt());
    m_mask = std::make_unique<RVRadialGradientMask>(edited);
    m_view = new RVRadialGradientControlView(imageView);
    m_view->setObjectName(QStringLiteral("radialControlView"));
    // The callback captures `this` raw, which holds because the destructor deletes the view. The
    // second flag of the report is not used.
    m_view->setCallback([this](bool inverted, bool, bool lowRes, double tilt, double inner, double outer, double aspect,
                               double x, double y) { gradientDidChange(inverted, lowRes, tilt, inner, outer, aspect, {x, y}); });
    m_view->setWaitForBeginning(true);
    m_view->reset();
    layout();
    m_view->show();
    m_view->raise();
    if (const auto state = m_controller->appState()) {
        const void* sender = state.get();
        // Observing with the state as sender leaves out the same notification from other senders.
        // While the control waits for its first drag there is no ellipse to invert.
        m_observers.add(kRVRadialGradientToolDidInvertNotification, sender, [this](const RVNotification&) {
            if (m_view && !m_view->waitForBeginning())
                m_view->setInverted(!m_view->inverted());
        });
        // The bar's Reset put the old mask back: the next drag draws a new ellipse.
        m_observers.add(kRadialGradientMaskClearNotification, sender, [this](const RVNotification&) {
            const auto s = m_controller->appState();
            // The observers outlive a mere hiding of the control, so the mode is checked: outside
            // the radial mode the prompt must not appear.
            if (!s || !s->isCurrentMode(modeArray({RVModeRadial})) || !m_view)
                return;
            m_view->setWaitForBeginning(true);
            m_view->reset();
            m_controller->controls().showBeginDraw(prompt());
        });
    }
}

void RVPreviewRadialControl::escape()
{
    const auto state = m_controller->appState();
    const bool tuning = state && state->isToMode(modeArray({RVModeVingette, RVModePipette}));
    // A control still waiting for its first drag has no ellipse worth keeping, so it is removed
    // even when a tuning mode follows.
    if (tuning && m_view && !m_view->waitForBeginning()) {
        // The mask and observers stay too; enter() then finds the same layer and shows the control
        // unchanged.
        m_view->hide();
        return;
    }
    reset();
}

void RVPreviewRadialControl::reset()
{
    if (!m_view)
        return;
    // Deleting the view empties the QPointer, which makes the next enter() build a new one.
    delete m_view.data();
    m_mask.reset();
    // enter() registers the observers again with every new view, so the old ones must go.
    m_observers.removeAll();
    m_controller->controls().hideBeginDraw();
}

void RVPreviewRadialControl::layout()
{
    if (!m_view)
        return;
    RVImageView* imageView = m_controller->imageView();
    // Widgets count y from the top, so the frame is flipped: in a view 600 high, a visible part at
    // y 50 with height 400 gets its top at 600 - 50 - 400 = 150.
    const QRectF visible = imageView->frameForImageVisiblePart();
    if (visible.isEmpty()) {
        m_view->setGeometry(imageView->rect());
        return;
    }
    // The visible part is in view coordinates, y up.
    m_view->setGeometry(QRectF(visible.x(), imageView->height() - visible.y() - visible.height(), visible.width(),
                               visible.height()).toRect());
}

void RVPreviewRadialControl::gradientDidChange(bool inverted, bool lowRes, double tilt, double inner, double outer,
                                               double aspectRatio, QPointF origin)
{
    if (!m_view || !m_mask)
        return;
    // The first report means that the drag has begun, so the prompt goes away.
    if (m_view->waitForBeginning()) {
        m_view->setWaitForBeginning(false);
        m_controller->controls().hideBeginDraw();
    }
    const RVImageProcessorPtr working = m_controller->workingProcessor();
    if (!working)
        return;
    // The control lies over the visible part of the picture: through the zoom, the pan and the crop.
    const auto placement = RVCanvasWidgetOnImage(m_controller->imageView(), m_view, working);
    const RVRadialGradientGeometry displayed{tilt, origin, inner, outer};
    // Without a placement the geometry is applied as the control reported it.
    const RVRadialGradientGeometry overImage =
        placement ? RVRadialGradientOverImage(displayed, placement->controlToImage, QSizeF(m_view->size()), placement->imageSize)
                  : displayed;
    const bool applied = m_mask->apply(overImage, aspectRatio, inverted, lowRes);
    // Low-resolution reports are left out of the log. The logged values are those of the control,
    // before the mapping to the image.
    if (!lowRes)
        RV_LOG_INFO(QStringLiteral("radial mask %1: centre (%2, %3), radii %4 and %5, tilt %6")
                        .arg(applied ? QStringLiteral("drawn") : QStringLiteral("not drawn"))
                        .arg(origin.x(), 0, 'f', 3).arg(origin.y(), 0, 'f', 3)
                        .arg(inner, 0, 'f', 3).arg(outer, 0, 'f', 3).arg(tilt, 0, 'f', 3));
}
