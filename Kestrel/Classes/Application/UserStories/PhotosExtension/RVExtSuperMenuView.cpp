#include "Application/UserStories/PhotosExtension/RVExtSuperMenuView.h"

#include "RVFoundation/RVLog.h"
#include "RVServices/Views/RVSView.h"

#include <QEvent>
#include <QPainter>

namespace {

const QString kBackgroundName = QStringLiteral("backgroundPopoverView");

QString box(const QWidget* widget)
{
    const QPoint at = widget->mapToGlobal(QPoint(0, 0));
    return QStringLiteral("%1 [%2,%3 %4x%5]").arg(widget->objectName()).arg(at.x()).arg(at.y())
        .arg(widget->width()).arg(widget->height());
}

// Fills the popover window's whole frame, and grows and shrinks with it. It paints only where the
// window has drawn its body, so the rounded corners and the arrow keep their outline.
class RVPopoverBackgroundView : public RVSView {
public:
    explicit RVPopoverBackgroundView(QWidget* frame) : RVSView(frame)
    {
        setObjectName(kBackgroundName);
        setAttribute(Qt::WA_TransparentForMouseEvents);
        setGeometry(frame->rect());
        frame->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched == parent() && event->type() == QEvent::Resize)
            setGeometry(parentWidget()->rect());
        return false;
    }
    void paintEvent(QPaintEvent*) override
    {
        if (!color().isValid() || color().alpha() == 0)
            return;
        QPainter painter(this);
        painter.setCompositionMode(QPainter::CompositionMode_SourceAtop);
        painter.fillRect(rect(), color());
    }
};

} // namespace

void RVExtSuperMenuView::setBackgroundColor(const QColor& color)
{
    auto* background = qobject_cast<RVSView*>(m_backgroundPopoverView.data());
    if (background && color.isValid())
        background->setColor(color);
    RVSuperMenuView::setBackgroundColor(color);
}

void RVExtSuperMenuView::setBackgroundPopoverView(QWidget* view)
{
    if (view == m_backgroundPopoverView)
        return;
    if (QWidget* earlier = m_backgroundPopoverView) {
        // Out of the window now, deleted later: the window may be walking its children.
        earlier->hide();
        earlier->setParent(nullptr);
        earlier->deleteLater();
    }
    m_backgroundPopoverView = view;
}

void RVExtSuperMenuView::showEvent(QShowEvent* event)
{
    placeBackground();
    RVSuperMenuView::showEvent(event);
}

void RVExtSuperMenuView::placeBackground()
{
    // The frame is the popover window: the parent of its content, which holds this view.
    QWidget* frame = window() != this ? window() : nullptr;
    if (!backgroundColor().isValid() || !frame) {
        setBackgroundPopoverView(nullptr);
        RV_LOG_DEBUG(QStringLiteral("extension menu background: none"));
        return;
    }
    auto* background = new RVPopoverBackgroundView(frame);
    background->setColor(backgroundColor());
    background->lower();
    background->show();
    setBackgroundPopoverView(background);

    QStringList boxes;
    for (const QWidget* shown : frame->findChildren<QWidget*>(kBackgroundName, Qt::FindDirectChildrenOnly))
        boxes << box(shown);
    RV_LOG_DEBUG(QStringLiteral("extension menu background: %1; popover [%2,%3 %4x%5]").arg(boxes.join(QStringLiteral("; ")))
                     .arg(frame->x()).arg(frame->y()).arg(frame->width()).arg(frame->height()));
}
