/*
 * Keeps one child label on the widget that asked last and drives its visibility through an opacity
 * effect. A show sets the effect to full and restarts the single-shot timer; the timeout starts
 * the fade, and the end of the fade hides the widget. The label is parent to both effect and
 * animation, so the QPointers turn null if the parent widget destroys it first.
 */
#include "RVPreviewZoomLabel.h"

#include "RVFoundation/RVLog.h"
#include "RVServices/RVSLocalization.h"

#include <QGraphicsOpacityEffect>
#include <QPropertyAnimation>

#include <cmath>

RVPreviewZoomLabel::RVPreviewZoomLabel()
{
    m_timer.setSingleShot(true);
    m_timer.setInterval(kShowMilliseconds);
    QObject::connect(&m_timer, &QTimer::timeout, [this] { fade(); });
}

RVPreviewZoomLabel::~RVPreviewZoomLabel() { delete m_label.data(); }

QString RVPreviewZoomLabel::textForScale(double scale, bool localized)
{
    // Halves round away from zero: a scale of 0.125 gives 12.5 and shows as 13.
    const long percent = long(std::roundf(float(scale * 100)));
    const QString prefix = localized ? RVSLocalization::localizedStringForKey(QStringLiteral("Zoom:")) : QStringLiteral("Zoom:");
    return QStringLiteral("%1 %2%").arg(prefix).arg(percent);
}

void RVPreviewZoomLabel::show(QWidget* parent, double scale)
{
    if (!parent)
        return;
    if (!m_label || m_label->parentWidget() != parent) {
        // A running fade is a child of the old label and dies with it, so m_fade is already null
        // below after a change of parent.
        delete m_label.data();
        m_label = new QLabel(parent);
        m_label->setObjectName(QStringLiteral("scaleTextField"));
        m_label->setAttribute(Qt::WA_TransparentForMouseEvents);
        m_label->setStyleSheet(QStringLiteral(
            "QLabel { background: rgba(20, 20, 22, 210); color: white; padding: 4px 10px; border-radius: 4px; }"));
        m_opacity = new QGraphicsOpacityEffect(m_label);
        m_label->setGraphicsEffect(m_opacity);
    }
    if (m_fade) {
        // An animation stopped before its end does not emit finished, so the interrupted fade
        // cannot hide the label that is about to be shown.
        m_fade->stop();
        delete m_fade.data();
    }
    m_label->setText(textForScale(scale, true));
    RV_LOG_INFO(QStringLiteral("zoom label: %1").arg(m_label->text()));
    m_opacity->setOpacity(1.0);
    place();
    m_label->show();
    m_label->raise();
    m_timer.start();
}

void RVPreviewZoomLabel::hide()
{
    m_timer.stop();
    if (m_fade) {
        m_fade->stop();
        delete m_fade.data();
    }
    if (m_opacity)
        m_opacity->setOpacity(0);
}

double RVPreviewZoomLabel::opacity() const
{
    if (!m_label || m_label->isHidden() || !m_opacity)
        return 0;
    return m_opacity->opacity();
}

void RVPreviewZoomLabel::fade()
{
    if (!m_label || !m_opacity)
        return;
    m_fade = new QPropertyAnimation(m_opacity, "opacity", m_label);
    m_fade->setDuration(kFadeMilliseconds);
    m_fade->setStartValue(1.0);
    m_fade->setEndValue(0.0);
    QPointer<QLabel> label = m_label;
    QPropertyAnimation* animation = m_fade;
    QObject::connect(animation, &QPropertyAnimation::finished, label, [label] {
        if (label)
            label->hide();
        RV_LOG_INFO(QStringLiteral("zoom label faded"));
    });
    animation->start(QAbstractAnimation::DeleteWhenStopped);
}

void RVPreviewZoomLabel::place()
{
    QWidget* parent = m_label->parentWidget();
    // Sized to the new text first, because the centring reads the width: a 100 by 30 label in an
    // 800 by 600 parent lands at 350, 546.
    m_label->adjustSize();
    // Bottom centre of the canvas, clear of the picture's edge.
    m_label->move((parent->width() - m_label->width()) / 2, parent->height() - m_label->height() - 24);
}
