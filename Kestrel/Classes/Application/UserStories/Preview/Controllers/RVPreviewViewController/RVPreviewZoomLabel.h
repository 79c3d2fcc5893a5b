#pragma once
// The zoom label over the canvas: "Zoom: 235%" shown at full opacity on every scale change, faded
// out over 1.0 s once 2.0 s have passed since the last show. A show during the fade brings it back
// at once.
#include <QLabel>
#include <QPointer>
#include <QTimer>

class QGraphicsOpacityEffect;
class QPropertyAnimation;

class RVPreviewZoomLabel {
public:
    static constexpr int kShowMilliseconds = 2000;
    static constexpr int kFadeMilliseconds = 1000;

    RVPreviewZoomLabel();
    ~RVPreviewZoomLabel();

    // The label's text for an image scale (1.0 is 100 %); the prefix localized or as it stands.
    static QString textForScale(double scale, bool localized);

    void show(QWidget* parent, double scale);
    // Transparent at once, with no fade pending.
    void hide();
    QLabel* label() const { return m_label; }
    double opacity() const;

private:
    void fade();
    void place();

    QPointer<QLabel> m_label;
    QPointer<QGraphicsOpacityEffect> m_opacity;
    QPointer<QPropertyAnimation> m_fade;
    QTimer m_timer;
};
