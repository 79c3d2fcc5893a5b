/*
 * Paints a thin bar whose flare shows that work goes on while the value stands still. A new value
 * calls off the current sweep and schedules the next one; its ticks move m_flarePosition for
 * paintEvent, and its completion queues a further sweep. startHangAnimation and stopHangAnimation
 * do not change threads themselves, so they must be called on the main thread.
 */
#include "Common/Progress/RVLineProgressView.h"

#include "RVFoundation/RVBundle.h"

#include <QPainter>
#include <QPainterPath>
#include <QPointer>

#include <cmath>

namespace {
constexpr double kSweepSeconds = 2.0;
constexpr double kFlareWidth = 60;

// Runs `task` on the main thread with `view` still alive; true when the call was moved there.
template <class F>
bool hopToMain(RVLineProgressView* view, F task)
{
    if (RVScheduler::main().isMainThread())
        return false;
    QPointer<RVLineProgressView> guard(view);
    RVScheduler::main().async([guard, task] {
        if (guard)
            task();
    });
    return true;
}
}

RVLineProgressView::RVLineProgressView(QWidget* parent) : QWidget(parent)
{
    setHangImageName(m_hangImageName);
}

RVLineProgressView::~RVLineProgressView()
{
    // The scheduled restart holds a plain this, so it must not outlive the view.
    if (m_scheduled)
        RVScheduler::main().cancel(m_scheduled);
}

void RVLineProgressView::setHangImageName(const QString& name)
{
    m_hangImageName = name;
    const QString path = RVBundle::pathForResource(name, QStringLiteral("png"));
    // Without a usable image m_flare stays null, and paintEvent draws a gradient instead.
    m_flare = path.isEmpty() ? QImage() : QImage(path);
}

void RVLineProgressView::setColor(const QColor& color)
{
    if (color == m_color)
        return;
    m_color = color;
    requestRedraw();
}

void RVLineProgressView::setProgress(double progress)
{
    if (hopToMain(this, [this, progress] { setProgress(progress); }))
        return;
    if (m_continual) {
        // A continual bar is full whatever value comes in, and its sweeps are not restarted.
        m_progress = 1;
        return;
    }
    if (progress == m_progress)
        return;
    m_progress = progress;
    // Each new value puts the flare off by another 2 s, so values that arrive faster than that
    // keep it away.
    updateHangAnimationLayerAfterDelay(kSweepSeconds);
    requestRedraw();
}

double RVLineProgressView::clampedProgress() const
{
    // std::clamp would let NaN through, so it is caught first. At width 200 a progress of 0.25
    // fills 50 and 1.5 fills 200.
    return std::isnan(m_progress) ? 0.0 : std::clamp(m_progress, 0.0, 1.0);
}

double RVLineProgressView::filledWidth() const
{
    return width() * clampedProgress();
}

void RVLineProgressView::requestRedraw()
{
    // Counts requests, not paints: Qt may merge several update() calls, and the flare's own frames
    // are left out.
    ++m_redraws;
    update();
}

void RVLineProgressView::updateHangAnimationLayerAfterDelay(double seconds)
{
    if (hopToMain(this, [this, seconds] { updateHangAnimationLayerAfterDelay(seconds); }))
        return;
    stopHangAnimation();
    if (seconds <= 0) {
        startHangAnimation();
        return;
    }
    // The restart is always scheduled on the main queue, never on a worker's own loop.
    m_scheduled = RVScheduler::main().after(seconds, [this] {
        // The token is used up now; a value other than 0 means that a restart is still pending.
        m_scheduled = 0;
        startHangAnimation();
    });
}

void RVLineProgressView::stopHangAnimation()
{
    if (m_scheduled) {
        RVScheduler::main().cancel(m_scheduled);
        m_scheduled = 0;
    }
    m_sweep.stop();     // its completion sees an unfinished sweep and chains nothing
    m_flarePosition = -1;
    update();
}

void RVLineProgressView::startHangAnimation()
{
    m_sweep.start(kSweepSeconds,
        [this](double t) {
            m_flarePosition = t;
            // Over one sweep the sine makes two pulses: 0 at t = 0, full at 0.25, 0 at 0.5, full
            // again at 0.75.
            m_flareOpacity = m_animateOpacity ? std::abs(std::sin(t * M_PI * kSweepSeconds)) : 1.0;
            update();
        },
        [this](bool finished) {
            m_flarePosition = -1;
            update();
            if (!finished)
                return;
            if (m_continual) {
                show();
                // The stop request is used up here and no further sweep is queued, which ends the
                // chain.
                if (m_shouldBeStopped) {
                    m_shouldBeStopped = false;
                    return;
                }
            }
            // Repeating sweeps, or the next sweep of a chain.
            RVScheduler::main().async([guard = QPointer<RVLineProgressView>(this)] {
                // Before this step runs, the view may have gone or a new value may have started or
                // scheduled a sweep, which must not be started over.
                if (guard && !guard->m_sweep.isRunning() && !guard->m_scheduled)
                    guard->startHangAnimation();
            });
        });
}

// In continual mode a stop that has not taken effect yet is taken back, and the running sweep goes
// on chaining; otherwise a new sweep starts at once.
void RVLineProgressView::startProgress()
{
    if (hopToMain(this, [this] { startProgress(); }))
        return;
    if (!m_continual)
        show();
    else if (m_shouldBeStopped)
        m_shouldBeStopped = false;
    else
        forceHangAnimation();
}

void RVLineProgressView::stopProgress()
{
    if (hopToMain(this, [this] { stopProgress(); }))
        return;
    if (!m_continual) {
        stopHangAnimation();
        hide();
        return;
    }
    m_shouldBeStopped = true;
    hide();
}

void RVLineProgressView::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF bounds = rect();
    QPainterPath track;
    track.addRoundedRect(bounds, 2, 2);
    painter.fillPath(track, m_backgroundColor);
    const QRectF filled(bounds.topLeft(), QSizeF(filledWidth(), bounds.height()));
    if (filled.width() <= 0)
        return;
    QPainterPath bar;
    bar.addRoundedRect(filled, 2, 2);
    painter.fillPath(bar, m_color);
    if (m_flarePosition < 0)
        return;
    // The flare enters from the left edge and leaves past the right edge of the filled part.
    painter.setClipPath(bar);
    painter.setOpacity(m_flareOpacity);
    // The centre of the flare. With 100 filled it runs from -30 to 130, so the 60 wide flare
    // covers -60 to 0 at the start and 100 to 160 at the end, both outside the clip.
    const double x = -kFlareWidth / 2 + m_flarePosition * (filled.width() + kFlareWidth);
    const QRectF flare(x - kFlareWidth / 2, bounds.top(), kFlareWidth, bounds.height());
    if (!m_flare.isNull()) {
        painter.drawImage(flare, m_flare);
    } else {
        QLinearGradient glow(flare.topLeft(), flare.topRight());
        glow.setColorAt(0, QColor(255, 255, 255, 0));
        glow.setColorAt(0.5, QColor(255, 255, 255, 170));
        glow.setColorAt(1, QColor(255, 255, 255, 0));
        painter.fillRect(flare, glow);
    }
}
