/*
 * Runs an image processor, a preview renderer and an image view together on the calling thread's
 * event loop and times each whole preview picture from arrival to paint. Opening loads the photo,
 * builds the layer stack, shows the view and waits until the first passes are on screen. After
 * that, each picture handed to the harness goes on to the view and is appended to a log; the event
 * filter counts paints of the drawing surface, and the count turns into a paint time once the
 * event loop hands back. Callers note the log's length before a change and pass it to the waits,
 * so earlier pictures cannot satisfy them.
 */
#include "CanvasHarness.h"

#include "RVCore/Protocols/RVEffectParameterProtocol.h"
#include "RVCore/Protocols/RVImageEffectProtocol.h"
#include "RVCore/Protocols/RVImageProtocol.h"
#include "RVCore/Protocols/RVLayerProtocol.h"
#include "RVCore/RVCoreNotifications.h"
#include "RVCore/RVImageProcessor.h"
#include "RVCore/RVMaskBrushController.h"

#include <QCoreApplication>
#include <QEvent>
#include <QThreadPool>
#include <QTimer>
#include <QUrl>

CanvasHarness::CanvasHarness(bool useOpenGL) : m_view(std::make_unique<RVImageView>(useOpenGL))
{
    m_clock.start();
    m_view->setDelegate(this);
    // The drawing surface is the view's one child widget; its paint events are the frames.
    m_surface = m_view->findChild<QWidget*>(QString(), Qt::FindDirectChildrenOnly);
    if (m_surface)
        m_surface->installEventFilter(this);
}

CanvasHarness::~CanvasHarness()
{
    // The timer goes first because its callback starts a preview pass, and settle() below runs the
    // event loop. The delegate is cleared last, so events handled in settle() still find it.
    m_regionTimer.cancel();
    m_renderer.cancelUpdatingPreview();
    settle();
    m_view->setDelegate(nullptr);
}

namespace {

// A filter of the catalogue with its first slider a quarter of the way from its default to its end.
RVLayerPtr addFilter(RVImageProcessor& processor, RVLayerProtocol* image, const QString& id, QString* error)
{
    RVLayerPtr filter = processor.effectsProvider().makeAdjustmentLayerWithIdentifier(id, image);
    if (!filter || filter->effects().isEmpty()) {
        *error = QStringLiteral("no filter %1").arg(id);
        return nullptr;
    }
    image->addLayer(filter);
    for (const auto& p : filter->effects().first()->parameters())
        if (p->kind() == RVEffectParameterProtocol::Kind::Scalar && p->maxValue() > p->minValue()) {
            // A value of 20 with a maximum of 100 becomes 20 + 0.25 * 80 = 40; one already at its
            // maximum does not move.
            p->setValue(p->value() + 0.25 * (p->maxValue() - p->value()));
            return filter;
        }
    *error = QStringLiteral("%1 has no slider").arg(id);
    return nullptr;
}

} // namespace

std::unique_ptr<CanvasHarness> CanvasHarness::open(const QString& path, QSize viewSize, bool useOpenGL, QString* error,
                                                   const CanvasStack& stack)
{
    std::unique_ptr<CanvasHarness> c(new CanvasHarness(useOpenGL));
    // Without a surface no paint is counted, and every wait for a painted picture would run to its
    // timeout.
    if (!c->m_surface) {
        *error = QStringLiteral("the image view has no drawing surface");
        return nullptr;
    }
    auto processor = RVImageProcessor::make();
    c->m_processor = processor;

    // Shared with the completion, which may still come after a timed-out wait.
    struct Load {
        bool done = false;
        RVImagePtr initial;
        QString error = QStringLiteral("the load never answered");
    };
    auto load = std::make_shared<Load>();
    processor->loadImageFromURLs({QUrl::fromLocalFile(path)}, false, [load](bool ok, RVImagePtr image, QString e) {
        load->done = true;
        load->initial = ok ? image : nullptr;
        load->error = e;
    });
    // On a timeout the error still holds its opening text, so the message tells a silent load from
    // a refused one.
    if (!c->driveUntil([&] { return load->done; }, 60) || !load->initial) {
        *error = QStringLiteral("cannot load %1: %2").arg(path, load->error);
        return nullptr;
    }
    const RVImagePtr initial = load->initial;

    RVLayerPtr image = processor->activeLayer();
    RVLayerPtr filter = processor->effectsProvider().makeAdjustmentLayerWithIdentifier(QStringLiteral("ExposureAdjustmentLayer"),
                                                                                       image.get());
    if (!filter || filter->effects().isEmpty()) {
        *error = QStringLiteral("no exposure filter");
        return nullptr;
    }
    image->addLayer(filter);
    c->m_exposure = filter->effects().first()->parameterWithIdentifier(QStringLiteral("Exposure"));
    if (!c->m_exposure) {
        *error = QStringLiteral("no exposure parameter");
        return nullptr;
    }
    for (const QString& id : stack.filters) {
        RVLayerPtr added = addFilter(*processor, image.get(), id, error);
        if (!added)
            return nullptr;
        // Filters go in before masked layers, so the last entry is a masked one whenever any were
        // asked for. The exposure layer is not in this list.
        c->m_stackLayers.push_back(added);
    }
    for (int i = 0; i < stack.maskedLayers; ++i) {
        RVLayerPtr masked = addFilter(*processor, image.get(), QStringLiteral("ExposureAdjustmentLayer"), error);
        if (!masked)
            return nullptr;
        // One stroke down the picture, each layer's beside the last.
        RVMaskBrushController brush(masked);
        brush.beginStrokeUpdatePreview(false);
        for (int k = 0; k <= 20; ++k) {
            // For i = 9 the stroke runs from x 0.845 to 0.885 and from y 0.1 to 0.9. Ten strokes
            // stay within the picture; i = 11 would start at x 1.015.
            brush.updateAtRelativePoint(QPointF(0.08 + 0.085 * i + 0.002 * k, 0.1 + 0.04 * k), 0.05, 100, 50);
            RVScheduler::main().runUntilIdle();
        }
        brush.endStroke();
        c->m_stackLayers.push_back(masked);
    }
    QThreadPool::globalInstance()->waitForDone();
    RVScheduler::main().runUntilIdle();

    c->m_view->resize(viewSize);
    c->m_view->show();
    c->m_view->configureForImage(initial, processor->canvasSize(), initial, true);
    c->m_renderer.setWorkingProcessor(processor);
    const size_t since = c->m_shown.size();
    c->m_renderer.updateImagesWithInfo({{QStringLiteral("kRVChangeTypeStateInfoKey"), kRVImageProcessorLoadStateDidChangeNotification}});
    // Up to the not-cropped background, the last pass a change starts.
    if (!c->waitForFullPassPainted(since) || !c->driveUntil([&] { return c->m_view->processedNotCroppedLowResImage() != nullptr; })) {
        *error = QStringLiteral("the first passes never showed");
        return nullptr;
    }
    return c;
}

bool CanvasHarness::driveUntil(const std::function<bool()>& done, double timeout)
{
    const double end = now() + timeout;
    // Engine answers, paints and scheduler timers wake the loop; this one only bounds the wait.
    QTimer wake;
    // WaitForMoreEvents blocks until something arrives, so without this tick an idle loop would
    // never look at the timeout again. Times are in seconds, the tick in milliseconds.
    wake.start(50);
    while (!done()) {
        if (now() > end)
            return false;
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
        // Stamped before done() is asked again, so conditions on paintedAt see the paints of this
        // turn.
        notePainted();
    }
    return true;
}

QSize CanvasHarness::fullPassSize() const
{
    return m_renderer.obtainPreviewRequestParametersForScale(1).size.toSize();
}

std::optional<CanvasHarness::Shown> CanvasHarness::waitForFullPassPainted(size_t since, double timeout)
{
    std::optional<Shown> found;
    driveUntil([&] {
        // Asked anew on each turn, as the request's size can change with the view while the loop
        // runs.
        const QSize full = fullPassSize();
        // No early exit: if several full-size pictures qualify in one turn, the newest is
        // returned.
        for (size_t i = since; i < m_shown.size(); ++i)
            if (m_shown[i].paintedAt >= 0 && m_shown[i].image && m_shown[i].image->size().toSize() == full)
                found = m_shown[i];
        return found.has_value();
    }, timeout);
    return found;
}

std::optional<CanvasHarness::Shown> CanvasHarness::firstLowResPaintedSince(size_t since) const
{
    // Any size other than the present full one counts as low resolution, so ask before the view is
    // zoomed again. Unlike the full-pass wait, this takes the earliest match and does not run the
    // event loop.
    const QSize full = fullPassSize();
    for (size_t i = since; i < m_shown.size(); ++i)
        if (m_shown[i].paintedAt >= 0 && m_shown[i].image && m_shown[i].image->size().toSize() != full)
            return m_shown[i];
    return std::nullopt;
}

void CanvasHarness::settle()
{
    // Background passes are cancelled before the pool is waited for, then the events left over are
    // delivered. A preview pass is not cancelled here.
    m_renderer.cancelUpdatingCroppedBackground();
    m_renderer.cancelUpdatingNotCroppedBackground();
    QThreadPool::globalInstance()->waitForDone();
    QCoreApplication::processEvents();
    notePainted();
}

bool CanvasHarness::zoomToActualSize()
{
    // At 100 % already, this returns without waiting; a full pass due after a pan may still be
    // outstanding, and the caller must wait for it.
    if (m_view->imageScale() == 1)
        return true;
    const size_t since = m_shown.size();
    m_view->zoomToPercentage(100);
    if (!driveUntil([&] { return !m_view->croppedImageLayer()->isAnimating(); }))
        return false;
    return waitForFullPassPainted(since).has_value();
}

void CanvasHarness::setPreviewImage(const RVImagePtr& image, const QRectF& changedRect)
{
    const double arrived = now();
    m_view->setPreviewImage(image, changedRect);
    // Null pictures and partial updates reach the view but are not logged. The paint count is read
    // after the view took the picture: logged at 7 paints, it is stamped once the count reaches 8.
    if (image && changedRect.isNull())
        m_shown.push_back({arrived, now(), -1, m_paints, image});
}

void CanvasHarness::imageViewDidUpdateRegion(RVImageView*, const QRectF&, double)
{
    if (m_view->isDraggingImage())
        m_renderer.updateDraggedPreview();
    // Armed during a drag as well, so a full preview update follows the quick dragged one.
    m_regionTimer.arm(0.1, [this] { m_renderer.updatePreview(); });
}

bool CanvasHarness::eventFilter(QObject* watched, QEvent* event)
{
    // Counted before the surface handles the event, which is passed on and not consumed; the paint
    // has not happened yet at this point.
    if (event->type() == QEvent::Paint)
        ++m_paints;
    return QObject::eventFilter(watched, event);
}

void CanvasHarness::notePainted()
{
    // Called when the event loop hands back, so a paint counted here has ended and been flushed.
    const double t = now();
    // One paint stamps every picture still waiting, so two that arrived before it share the same
    // time.
    for (Shown& s : m_shown)
        if (s.paintedAt < 0 && m_paints > s.paintsBefore)
            s.paintedAt = t;
}
