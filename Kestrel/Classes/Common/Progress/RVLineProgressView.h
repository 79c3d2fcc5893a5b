#pragma once
// The progress bar: a rounded track with the filled part in the product colour, and a flare that
// sweeps across the filled part every 2 s. Continual mode runs one sweep at a time, chained, and
// can be told to stop after the current one. Calls from other threads move to the main thread.
#include "Common/Helpers/RVTimedAnimation.h"
#include "Common/Progress/RVProgressBarProtocol.h"

#include <QColor>
#include <QImage>
#include <QWidget>

class RVLineProgressView : public QWidget, public RVProgressBarProtocol {
    Q_OBJECT
public:
    explicit RVLineProgressView(QWidget* parent = nullptr);
    ~RVLineProgressView() override;

    double progress() const override { return m_progress; }
    void setProgress(double progress) override;
    void startProgress() override;
    void stopProgress() override;

    QColor color() const { return m_color; }
    void setColor(const QColor& color);
    QColor backgroundColor() const { return m_backgroundColor; }
    void setBackgroundColor(const QColor& color) { m_backgroundColor = color; }
    bool isContinual() const { return m_continual; }
    void setContinual(bool continual) { m_continual = continual; }
    bool animateOpacity() const { return m_animateOpacity; }
    void setAnimateOpacity(bool animate) { m_animateOpacity = animate; }
    bool shouldBeStopped() const { return m_shouldBeStopped; }
    QString hangImageName() const { return m_hangImageName; }
    void setHangImageName(const QString& name);

    // Restarts the flare now (main thread) or after the delay.
    void updateHangAnimationLayerAfterDelay(double seconds);
    void forceHangAnimation() { updateHangAnimationLayerAfterDelay(0); }
    void startHangAnimation();
    void stopHangAnimation();
    bool isHangAnimationRunning() const { return m_sweep.isRunning(); }
    bool isHangAnimationScheduled() const { return m_scheduled != 0; }
    // The filled part's width for the current size and progress (NaN counts as 0, clamped to 0…1).
    double filledWidth() const;
    int redrawCount() const { return m_redraws; }

    QSize sizeHint() const override { return QSize(200, 4); }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void requestRedraw();
    double clampedProgress() const;

    double m_progress = 0;
    QColor m_color = QColor(0xfd, 0xb8, 0x41);
    QColor m_backgroundColor = Qt::black;
    bool m_continual = false;
    bool m_animateOpacity = false;
    bool m_shouldBeStopped = false;
    QString m_hangImageName = QStringLiteral("pregress_flare");
    QImage m_flare;
    double m_flarePosition = -1;   // 0…1 along the sweep, -1 when not shown
    double m_flareOpacity = 1;
    RVTimedAnimation m_sweep;
    RVTaskToken m_scheduled = 0;
    int m_redraws = 0;
};
