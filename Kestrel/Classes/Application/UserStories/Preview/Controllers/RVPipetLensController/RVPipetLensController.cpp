/*
 * Keeps a loupe panel beside the pointer while the image view is in Pipette mode. An event filter
 * on the image view turns pointer movement into pointerMovedTo, which places the panel at once and
 * asks the delegate for a sample; the answer fills and shows the panel and may come later.
 * m_request ties the two ends together: each request and each hide raises it, so an answer
 * overtaken by either is dropped.
 */
#include "RVPipetLensController.h"

#include "RVPipetLensViewController.h"

#include "Views/RVImageView/RVImageView.h"

#include "RVFoundation/RVLog.h"

#include <QEvent>
#include <QMouseEvent>
#include <QWidget>

namespace {
constexpr int kOffset = 24;   // the panel's corner from the pointer
} // namespace

RVPipetLensController::RVPipetLensController(RVImageView* imageView, QWidget* root, RVPipetLensControllerDelegate* delegate)
    : m_imageView(imageView), m_root(root), m_delegate(delegate)
{
    if (m_root) {
        m_view = new RVPipetLensViewController(m_root);
        m_view->adjustSize();
        m_view->hide();
    }
    if (m_imageView) {
        // Without tracking, Qt sends mouse moves only while a button is held.
        m_imageView->setMouseTracking(true);
        m_imageView->installEventFilter(this);
    }
}

RVPipetLensController::~RVPipetLensController()
{
    if (m_imageView)
        m_imageView->removeEventFilter(this);
    delete m_view.data();
}

bool RVPipetLensController::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_imageView) {
        if (event->type() == QEvent::MouseMove || event->type() == QEvent::HoverMove ||
            event->type() == QEvent::TabletMove)
            pointerMovedTo(QCursor::pos());
        else if (event->type() == QEvent::Leave || event->type() == QEvent::Hide)
            hide();
        // A pick may end the pipette without the pointer moving: the canvas repaints in its new mode.
        else if (event->type() == QEvent::Paint && m_view && m_view->isVisible() && m_imageView->mode() != RVImageView::Pipette)
            hide();
    }
    // The filter only observes: the image view still receives the events handled above.
    return QObject::eventFilter(watched, event);
}

void RVPipetLensController::pointerMovedTo(QPoint globalPoint)
{
    // Leaving Pipette mode goes through hide() so that a sample still on its way is cancelled as
    // well.
    if (!m_imageView || !m_view || !m_delegate || m_imageView->mode() != RVImageView::Pipette) {
        hide();
        return;
    }
    // Placed before the sample is asked for, so a visible panel follows the pointer without
    // waiting for the answer.
    place(globalPoint);
    // With requests 7 and 8 both pending, the answer to 7 finds m_request at 8 and is ignored. A
    // hide in between makes it 9 and drops the answer to 8 too.
    const quint64 request = ++m_request;
    // The answer may arrive after this controller is destroyed; the guarded pointer is then null
    // and the callback returns.
    QPointer<RVPipetLensController> self(this);
    m_delegate->getLensImageForPoint(globalPoint, QSize(kSampleSide, kSampleSide),
                                     [self, request](const QImage& sample, const QColor& centre) {
                                         // Only the newest answer is shown; an empty one hides the loupe.
                                         if (!self || request != self->m_request || !self->m_view)
                                             return;
                                         if (sample.isNull() || !centre.isValid()) {
                                             self->m_view->hide();
                                             return;
                                         }
                                         self->m_view->updateWithImage(sample, centre.redF(), centre.greenF(), centre.blueF());
                                         self->m_view->adjustSize();
                                         self->m_view->show();
                                         self->m_view->raise();
                                         const QRect box(self->m_view->mapToGlobal(QPoint(0, 0)), self->m_view->size());
                                         RV_LOG_DEBUG(QStringLiteral("pipette loupe [%1,%2 %3x%4]: %5 %6 %7")
                                                          .arg(box.x()).arg(box.y()).arg(box.width()).arg(box.height())
                                                          .arg(self->m_view->redText(), self->m_view->greenText(),
                                                               self->m_view->blueText()));
                                     });
}

void RVPipetLensController::place(QPoint globalPoint)
{
    if (!m_root || !m_view)
        return;
    const QPoint p = m_root->mapFromGlobal(globalPoint);
    const QSize size = m_view->sizeHint().expandedTo(m_view->size());
    // With a root 800 wide and a panel 100 wide, a pointer at x = 700 gives 724 + 100 = 824, which
    // is too far right, so the corner moves to 700 - 24 - 100 = 576. Each axis flips on its own.
    QPoint corner = p + QPoint(kOffset, kOffset);
    // Kept inside the canvas: it flips to the pointer's other side near an edge.
    if (corner.x() + size.width() > m_root->width())
        corner.setX(p.x() - kOffset - size.width());
    if (corner.y() + size.height() > m_root->height())
        corner.setY(p.y() - kOffset - size.height());
    m_view->move(corner);
}

void RVPipetLensController::hide()
{
    // Raised even when the panel is already hidden: otherwise a late answer would show it again
    // after the pointer has left.
    ++m_request;
    if (m_view)
        m_view->hide();
}
