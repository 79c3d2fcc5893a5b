#pragma once
// A canvas as a document window shows it, for the benchmarks: a real image processor over a decoded
// photo, an image view of a window's size, and the re-rendering passes between them. It notes when
// each preview picture reaches the view and when the view has painted it.
#include "Controllers/RVPreviewViewController/RVPreviewRenderer.h"
#include "RVImageView.h"

#include "RVCore/Protocols/RVImageProcessorProtocol.h"
#include "RVFoundation/RVScheduler.h"

#include <QElapsedTimer>
#include <QObject>
#include <QStringList>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

// What lies above the exposure filter: filters of the catalogue, each with its first slider
// moved off its default, then exposure filters each masked by one brush stroke.
struct CanvasStack {
    QStringList filters;
    int maskedLayers = 0;
};

class CanvasHarness : public QObject, public RVImageViewDelegate, public RVPreviewRenderTarget {
public:
    struct Shown {
        double arrivedAt = 0;     // seconds on the harness clock: handed to the view
        double shownAt = 0;       // the view has taken it in (layer contents rebuilt)
        double paintedAt = -1;    // end of the first paint after it arrived; -1 until then
        int paintsBefore = 0;
        RVImagePtr image;
    };

    // Loads `path`, adds an exposure filter (as a user who opened the Exposure panel) and `stack`
    // above it, and shows the image fitted in a view of `viewSize`, its first full pass painted.
    // Null with `error` set.
    static std::unique_ptr<CanvasHarness> open(const QString& path, QSize viewSize, bool useOpenGL, QString* error,
                                               const CanvasStack& stack = {});
    ~CanvasHarness() override;

    RVImageView& view() { return *m_view; }
    // The widget the layers are drawn on. Repaint this one for a synchronous frame: Qt leaves an
    // opaque child out when only its parent is repainted.
    QWidget* surface() const { return m_surface; }
    RVPreviewRenderer& renderer() { return m_renderer; }
    const RVImageProcessorPtr& processor() const { return m_processor; }
    const RVEffectParameterPtr& exposure() const { return m_exposure; }
    // The layers `stack` added, filters first.
    const std::vector<RVLayerPtr>& stackLayers() const { return m_stackLayers; }

    double now() const { return m_clock.nsecsElapsed() / 1e9; }
    // Runs the event loop (no sleeping) until `done` answers true; false after `timeout` seconds.
    bool driveUntil(const std::function<bool()>& done, double timeout = 30);
    // Drives until a full-pass picture of the current region that arrived after record `since` is
    // painted; its record, or nullopt on timeout.
    std::optional<Shown> waitForFullPassPainted(size_t since, double timeout = 30);
    // The first low-resolution picture painted after record `since`.
    std::optional<Shown> firstLowResPaintedSince(size_t since) const;
    // Cancels background passes not started yet and lets those in flight end, so that the next
    // change starts on an idle canvas.
    void settle();
    // Zooms to 100 % about the centre and waits for the full pass of the new region (at once when
    // already there).
    bool zoomToActualSize();

    const std::vector<Shown>& shown() const { return m_shown; }
    int paints() const { return m_paints; }
    QSize fullPassSize() const;

    // RVPreviewRenderTarget: forwarded to the view, each preview picture noted.
    QRectF croppedImageRegion() const override { return m_view->croppedImageRegion(); }
    QSizeF croppedImageSize() const override { return m_view->croppedImageSize(); }
    double croppedImageLayerSizeScale() const override { return m_view->croppedImageLayerSizeScale(); }
    void setPreviewImage(const RVImagePtr& image, const QRectF& changedRect) override;
    void setPreviewImageOfRegion(const RVImagePtr& image, const QRectF& region) override
    {
        ++m_draggedRenders;
        m_view->setPreviewImageOfRegion(image, region);
    }
    // Renders of the region under a dragging hand that reached the view so far.
    int draggedRenders() const { return m_draggedRenders; }
    bool isDraggingImage() const override { return m_view->isDraggingImage(); }
    void setProcessedCroppedLowRes(const RVImagePtr& image) override { m_view->setProcessedCroppedLowRes(image); }
    void setProcessedNotCroppedLowResImage(const RVImagePtr& image) override { m_view->setProcessedNotCroppedLowResImage(image); }

    // RVImageViewDelegate: while the hand drags, the region under it is rendered; after a pan, zoom
    // or resize a full pass follows 0.1 s later, as the
    // preview controller asks for it.
    void imageViewDidUpdateRegion(RVImageView*, const QRectF&, double) override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    explicit CanvasHarness(bool useOpenGL);
    void notePainted();

    QElapsedTimer m_clock;
    std::unique_ptr<RVImageView> m_view;
    QWidget* m_surface = nullptr;
    RVPreviewRenderer m_renderer{this};
    RVImageProcessorPtr m_processor;
    RVEffectParameterPtr m_exposure;
    std::vector<RVLayerPtr> m_stackLayers;
    RVOneShotTimer m_regionTimer;
    std::vector<Shown> m_shown;
    int m_paints = 0;
    int m_draggedRenders = 0;
};
