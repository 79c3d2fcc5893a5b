/*
 * Folds a single content widget by driving two values, the bottom gap and the content's opacity,
 * from one timed animation. Each step recomputes the size hint from the gap and pins the widget's
 * height to it, so a surrounding layout follows the fold. The collapsed flag overrides the gap: it
 * is cleared before a show starts and set only when a hide completes.
 */
#include "Common/Containers/RVCollapsedContainer.h"

#include <QGraphicsOpacityEffect>
#include <QPointer>

#include <cmath>

namespace {
constexpr double kFoldSeconds = 0.3;
}

RVCollapsedContainer::RVCollapsedContainer(QWidget* parent) : QWidget(parent)
{
    applyGeometry();
}

void RVCollapsedContainer::addContentView(QWidget* view, double separatorHeight)
{
    if (!view)
        return;
    m_separatorHeight = separatorHeight;
    m_content = view;
    view->setParent(this);
    m_opacity = new QGraphicsOpacityEffect(view);
    view->setGraphicsEffect(m_opacity);
    m_bottom = separatorHeight;
    // Visibility may be set before there is content, and is applied here. Content added while
    // hidden already has its full gap, so its first show fades in at full height without sliding.
    m_collapsed = !m_visible;
    setContentAlpha(m_visible ? 1 : 0);
    view->show();
    applyGeometry();
}

double RVCollapsedContainer::contentAlpha() const
{
    return m_opacity ? m_opacity->opacity() : 0;
}

void RVCollapsedContainer::setContentAlpha(double alpha)
{
    if (m_opacity)
        m_opacity->setOpacity(alpha);
}

void RVCollapsedContainer::setContentVisible(bool visible, bool animated)
{
    if (visible == m_visible)
        return;
    m_visible = visible;
    changeVisibleStateAnimated(animated);
}

void RVCollapsedContainer::changeVisibleStateAnimated(bool animated)
{
    if (!m_content)
        return;
    const bool visible = m_visible;
    const double contentHeight = m_content->sizeHint().height();
    if (visible)
        m_collapsed = false;
    // A running fold is cut short where it stands; its completion sees the state it left.
    m_animation.stop();
    const double fromBottom = m_bottom;
    const double toBottom = visible ? m_separatorHeight : -contentHeight;
    const double fromAlpha = contentAlpha();
    // An immediate hide leaves the opacity as it was, so the completion tests for zero only after
    // an animated one.
    const double toAlpha = visible ? 1.0 : (animated ? 0.0 : fromAlpha);
    QPointer<RVCollapsedContainer> self(this);
    m_animation.start(animated ? kFoldSeconds : 0,
        [this, fromBottom, toBottom, fromAlpha, toAlpha](double t) {
            const double e = RVTimedAnimation::easeOut(t);
            // With content 100 high and a separator of 8, a hide runs from 8 to -100; at e = 0.5
            // the gap is -46 and the height 54.
            m_bottom = fromBottom + (toBottom - fromBottom) * e;
            setContentAlpha(fromAlpha + (toAlpha - fromAlpha) * e);
            applyGeometry();
        },
        [self, visible, animated](bool) {
            if (!self || visible)
                return;
            // A show that interrupted the fade leaves the alpha above 0: keep its layout.
            if (animated && self->contentAlpha() != 0)
                return;
            self->m_collapsed = true;
            self->applyGeometry();
        });
}

QSize RVCollapsedContainer::sizeHint() const
{
    if (m_collapsed || !m_content)
        return QSize(m_content ? m_content->sizeHint().width() : 0, 0);
    const double h = m_content->sizeHint().height() + m_bottom;
    return QSize(m_content->sizeHint().width(), int(std::lround(std::max(0.0, h))));
}

void RVCollapsedContainer::applyGeometry()
{
    setFixedHeight(sizeHint().height());
    if (m_content)
        m_content->setGeometry(0, 0, width(), m_content->sizeHint().height());
}

void RVCollapsedContainer::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    // Only the width can differ here; the height comes from the hint.
    if (m_content)
        m_content->setGeometry(0, 0, width(), m_content->sizeHint().height());
}
