/*
 * Counts finished items and shows them as text and as a bar. Each change of the counter or of its
 * maximum leads to one refresh, which reads both fields on the main scheduler and updates the
 * label and the bar together.
 */
#include "Common/Progress/RVProgressWithCounterWindow.h"

#include "Common/Progress/RVLineProgressView.h"

#include "RVFoundation/RVScheduler.h"
#include "RVServices/RVSLocalization.h"

#include <QLabel>
#include <QPointer>
#include <QVBoxLayout>

RVProgressWithCounterWindow::RVProgressWithCounterWindow(const QString& title, QWidget* parent)
    : RVProgressWindow(title, parent)
{
    m_lineProgressView = new RVLineProgressView(this);
    m_lineProgressView->setFixedHeight(4);
    m_lineProgressView->setMinimumWidth(260);
    m_percentTextField = new QLabel(this);
    m_percentTextField->setAlignment(Qt::AlignCenter);
    QPalette palette = m_percentTextField->palette();
    palette.setColor(QPalette::WindowText, QColor(190, 190, 190));
    m_percentTextField->setPalette(palette);
    contentLayout()->addWidget(m_lineProgressView);
    contentLayout()->addWidget(m_percentTextField);
    // Gives the label its first text, "0 of 0", and the bar its empty state before a maximum is
    // known.
    updateProgress();
}

void RVProgressWithCounterWindow::setCounterMaxValue(std::int64_t max)
{
    if (max == m_max)
        return;
    m_max = max;
    updateProgress();
}

void RVProgressWithCounterWindow::incrementCounter()
{
    ++m_counter;
    updateProgress();
}

void RVProgressWithCounterWindow::cancelAction()
{
    // Only runs the handler; the counter and the sheet stay as they are.
    if (m_cancelBlock)
        m_cancelBlock();
}

void RVProgressWithCounterWindow::forceHangAnimation()
{
    m_lineProgressView->forceHangAnimation();
}

void RVProgressWithCounterWindow::updateProgress()
{
    // The block reads the fields when it runs, not when it is queued, so it shows the newest
    // values. It does nothing once the window is gone.
    QPointer<RVProgressWithCounterWindow> self(this);
    RVScheduler::main().performOnMain([self] {
        if (!self)
            return;
        // Counter 3 with maximum 12 gives "3 of 12" and a bar at 0.25. A translation needs both
        // placeholders.
        self->m_percentTextField->setText(
            RVSLocalization::localizedStringForKey(QStringLiteral("%1 of %2")).arg(self->m_counter).arg(self->m_max));
        // No maximum yet: an empty bar, not a division by zero.
        self->m_lineProgressView->setProgress(self->m_max > 0 ? double(self->m_counter) / double(self->m_max) : 0.0);
    });
}
