/*
 * Computes histogram bitmaps on a one-thread pool and hands them back to the main scheduler for
 * painting. Each request takes a new number from a shared atomic counter, and a job carries on
 * only while its number is still the current one. The job works on copied values and reaches the
 * widget only through a guarded pointer on the main scheduler.
 */
#include "RVHistogramView.h"

#include "RVCore/RVHistogram.h"
#include "RVFoundation/RVScheduler.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPointer>

RVHistogramView::RVHistogramView(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("histogramView"));
    m_queue.setMaxThreadCount(1);
}

RVHistogramView::~RVHistogramView()
{
    ++*m_generation;   // what still runs delivers nothing
    m_queue.clear();
    m_queue.waitForDone();
}

void RVHistogramView::setImage(const RVImagePtr& image)
{
    if (image == m_image)
        return;
    m_image = image;
    doUpdateHistogramImage();
}

void RVHistogramView::setType(int type)
{
    if (type == m_type)
        return;
    m_type = type;
    doUpdateHistogramImage();
}

void RVHistogramView::setHistogramImage(const QImage& image)
{
    // QImage compares contents here, so an identical bitmap causes neither a repaint nor a signal.
    if (image == m_histogramImage)
        return;
    m_histogramImage = image;
    update();
    emit histogramImageChanged();
}

void RVHistogramView::waitForComputation() { m_queue.waitForDone(); }

void RVHistogramView::doUpdateHistogramImage()
{
    // Counted up before the null check, so that clearing the picture also discards a result still
    // on its way.
    const std::uint64_t generation = ++*m_generation;
    m_queue.clear();   // what waits is superseded
    const RVImagePtr image = m_image;
    if (!image)
        return;        // no picture: the last histogram stays
    const int type = m_type;
    const bool curve = m_curve;
    const qreal scale = devicePixelRatioF();
    const QSize pixels(int(width() * scale), int(scale * height()));
    auto current = m_generation;
    QPointer<RVHistogramView> self(this);
    ++m_computations;
    m_queue.start([image, type, curve, pixels, generation, current, self] {
        if (current->load() != generation)
            return;
        QImage bitmap = RVHistogram::histogramImage(image, type, curve, pixels);
        if (bitmap.isNull() || current->load() != generation)
            return;
        RVScheduler::main().async([bitmap, generation, current, self] {
            // Checked again because a newer request or the widget's destruction may have come
            // while this call was queued.
            if (self && current->load() == generation)
                self->setHistogramImage(bitmap);
        });
    });
}

void RVHistogramView::paintEvent(QPaintEvent*)
{
    if (m_histogramImage.isNull())
        return;
    QPainter painter(this);
    painter.drawImage(rect(), m_histogramImage);
}

void RVHistogramView::mouseReleaseEvent(QMouseEvent* event)
{
    // Types run from 0 to 4: a click on type 3 gives 4, and the next gives 0.
    if (m_enabled && event->button() == Qt::LeftButton)
        setType(m_type + 1 > 4 ? 0 : m_type + 1);
    QWidget::mouseReleaseEvent(event);
}
