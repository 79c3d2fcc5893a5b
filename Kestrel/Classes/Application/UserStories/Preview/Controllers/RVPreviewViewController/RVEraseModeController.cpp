/*
 * Keeps a lasso overlay in step with the erase settings and the canvas, and turns its paths into
 * marking. Notifications from the settings lead to validatePolygonView(), which shows or hides the
 * overlay. updatePolygonFrame() lays it over the visible picture and stores the visible region in
 * the settings; polygonViewPoligonPath() later reads that region to map overlay points to the
 * canvas. The frame therefore has to be updated after a pan or zoom, before the next lasso is
 * drawn.
 */
#include "RVEraseModeController.h"

#include "Views/RVImageView/RVImageView.h"

#include "Application/Document/Model/RVDocumentProtocol.h"
#include "Service/Protocols/RVAppStateProtocol.h"
#include "Service/Settings/RVEraseSettings.h"

#include "RVCore/Protocols/RVImageProcessorProtocol.h"
#include "RVCore/Protocols/RVLayerProtocol.h"
#include "RVCore/RVEraseWorkingCopy.h"
#include "RVServices/RVSLocalization.h"

namespace {
// The pointer leads into the state and keeps nothing alive, so each method fetches it anew instead
// of storing it.
RVEraseSettings* eraseSettings(const std::shared_ptr<RVDocumentProtocol>& document)
{
    const auto state = toolSettingsOf(document ? document->appState() : nullptr);
    return state ? &state->eraseSettings() : nullptr;
}
} // namespace

RVEraseModeController::RVEraseModeController(std::weak_ptr<RVDocumentProtocol> document, RVImageView* container,
                                             std::function<void()> markingDidChange)
    : m_document(std::move(document)), m_container(container), m_markingDidChange(std::move(markingDidChange))
{
    RVEraseSettings* settings = eraseSettings(m_document.lock());
    if (!settings)
        return;
    auto& centre = RVNotificationCenter::defaultCenter();
    // Both observers listen to this document's settings object only. The call after them covers
    // the mode already set, for which no notification will come.
    m_modeObserver = centre.observe(RVEraseSettings::kModeDidChangeNotification, settings, [this](const RVNotification&) { validatePolygonView(); });
    m_handObserver = centre.observe(RVEraseSettings::kHandModeDidChangeNotification, settings, [this](const RVNotification&) { validatePolygonView(); });
    validatePolygonView();
}

// The overlay holds this object as its delegate, so it leaves the canvas first.
RVEraseModeController::~RVEraseModeController() { hidePolygonView(); }

void RVEraseModeController::validatePolygonView()
{
    const RVEraseSettings* settings = eraseSettings(m_document.lock());
    if (settings && settings->drawMode() == 3 && !settings->isHandMode())
        showPolygonView();
    else
        hidePolygonView();
}

void RVEraseModeController::showPolygonView()
{
    // Makes repeated calls harmless: a mode notification with the overlay already up keeps the
    // existing one.
    if (m_polygonView || !m_container)
        return;
    m_polygonView = new RVPolygonView(this, m_container);
    m_polygonView->show();
    updatePolygonFrame();
}

void RVEraseModeController::hidePolygonView()
{
    if (m_polygonView)
        m_polygonView->removeFromCanvas();
    m_polygonView = nullptr;
}

void RVEraseModeController::updatePolygonFrame()
{
    const auto document = m_document.lock();
    RVEraseSettings* settings = eraseSettings(document);
    if (!settings || !m_container)
        return;
    // The view's frame of the visible picture has y up; the overlay's has y down.
    const QRectF up = m_container->frameForImageVisiblePart();
    // In a canvas 600 high, a picture with y 100 and height 300 counted from below gets y 600 -
    // 100 - 300 = 200 from above.
    const QRectF frame(up.x(), m_container->height() - up.y() - up.height(), up.width(), up.height());
    settings->setPolygonRect(frame);
    settings->setVisibleRegion(m_container->croppedImageRegion());
    // Widget geometry takes whole pixels, so the overlay gets the smallest whole rectangle around
    // the frame, while the settings keep the exact one.
    if (m_polygonView)
        m_polygonView->setGeometry(frame.toAlignedRect());
}

void RVEraseModeController::polygonViewPoligonPath(RVPolygonView* view, const QPolygonF& path)
{
    const auto document = m_document.lock();
    const auto state = toolSettingsOf(document ? document->appState() : nullptr);
    const RVImageProcessorPtr working = state ? state->workingProcessor() : nullptr;
    const RVEraseSettings* settings = eraseSettings(document);
    if (!working || !settings || !view)
        return;
    QRectF visible = settings->visibleRegion();
    // With no region stored, the overlay is taken to show the whole image.
    if (visible.isEmpty())
        visible = QRectF(QPointF(0, 0), working->imageSize());
    const QRectF bounds = view->rect();
    // The overlay lies over the canvas, which shows the picture with the user's turns already made:
    // only the canvas's own orientation is undone here.
    const int64_t orientation = m_container ? int64_t(m_container->orientation()) : 1;
    QList<QPointF> canvasPoints;
    for (const QPointF& p : path)
        canvasPoints << RVEraseWorkingCopy::canvasPointForViewPoint(p, bounds, visible, working->canvasSize().height(),
                                                                    orientation);
    const RVLayerPtr edited = working->editedLayer();
    // The two-argument form fills both places in one pass, so a "%2" inside a layer name stays as
    // it is.
    const QString step = QStringLiteral("%1: %2").arg(edited ? edited->name() : QString(),
                                                       RVSLocalization::localizedStringForKey(QStringLiteral("Polygonal Mask")));
    // The callback runs only when the marking reports a change, so a refused path causes no
    // render.
    if (RVEraseWorkingCopy::addPolygonToMarking(working, canvasPoints, step) && m_markingDidChange)
        m_markingDidChange();
}
