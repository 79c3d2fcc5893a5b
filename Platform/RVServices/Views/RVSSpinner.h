#pragma once
// A busy indicator: a ring of fading ticks that turns while animating. Driven by the main
// scheduler, so tests step it with the manual clock.
#include <QColor>
#include <QWidget>

#include "RVFoundation/RVScheduler.h"

class RVSSpinner : public QWidget {
    Q_OBJECT
public:
    explicit RVSSpinner(QWidget* parent = nullptr);
    ~RVSSpinner() override;

    void startAnimation();
    void stopAnimation();
    bool isAnimating() const { return m_animating; }
    bool isClockwise() const { return m_clockwise; }
    void setClockwise(bool clockwise) { m_clockwise = clockwise; }
    int step() const { return m_step; }
    QColor color = QColor(220, 220, 220);

    QSize sizeHint() const override { return QSize(20, 20); }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void tick();
    bool m_animating = false;
    bool m_clockwise = true;
    int m_step = 0;
    RVOneShotTimer m_timer;
};
