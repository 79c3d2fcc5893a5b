/*
 * Shows a fraction as a bar with an optional rounded percentage, and can offer a cancel button.
 * The setters store their value and then refresh through one of two paths: one for the bar and its
 * text, one for the button's visibility. Both run on the main scheduler and read the fields at
 * that moment.
 */
#include "Common/Progress/RVProgressWithPercentsWindow.h"

#include "Common/Progress/RVLineProgressView.h"

#include "RVFoundation/RVScheduler.h"
#include "RVServices/RVSLocalization.h"
#include "RVServices/Views/RVAbstractButton.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QVBoxLayout>

#include <cmath>

RVProgressWithPercentsWindow::RVProgressWithPercentsWindow(const QString& title, QWidget* parent)
    : RVProgressWindow(title, parent)
{
    auto* row = new QHBoxLayout;
    row->setSpacing(10);
    m_lineProgressView = new RVLineProgressView(this);
    m_lineProgressView->setFixedHeight(4);
    m_lineProgressView->setMinimumWidth(220);
    m_percentTextField = new QLabel(this);
    m_percentTextField->setMinimumWidth(36);
    m_percentTextField->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    QPalette palette = m_percentTextField->palette();
    palette.setColor(QPalette::WindowText, QColor(190, 190, 190));
    m_percentTextField->setPalette(palette);
    // The stretch of 1 gives the spare width to the bar, while the label keeps at least 36 pixels.
    row->addWidget(m_lineProgressView, 1);
    row->addWidget(m_percentTextField);
    contentLayout()->addLayout(row);
    m_cancelButton = new RVAbstractButton(this);
    m_cancelButton->setText(RVSLocalization::localizedStringForKey(QStringLiteral("Cancel")));
    m_cancelButton->setBackgroundColor(QColor(60, 60, 64));
    contentLayout()->addWidget(m_cancelButton, 0, Qt::AlignHCenter);
    // The click goes through cancelAction, so a direct call and a press of the button run the same
    // handler.
    connect(m_cancelButton, &QAbstractButton::clicked, this, [this] { cancelAction(); });
    // These two calls bring the new views in line with the field defaults: percentage shown at 0%,
    // cancel button hidden.
    updateProgress();
    updateUILayout();
}

void RVProgressWithPercentsWindow::setShowPercents(bool show)
{
    if (show == m_showPercents)
        return;
    m_showPercents = show;
    updateProgress();
}

void RVProgressWithPercentsWindow::setShowCancel(bool show)
{
    if (show == m_showCancel)
        return;
    m_showCancel = show;
    updateUILayout();
}

void RVProgressWithPercentsWindow::setProgress(double progress)
{
    if (progress != m_progress)
        m_progress = progress;
    // Runs even when the value is unchanged, so setting the same progress again still pushes it to
    // the bar.
    updateProgress();
}

void RVProgressWithPercentsWindow::forceHangAnimation()
{
    m_lineProgressView->forceHangAnimation();
}

void RVProgressWithPercentsWindow::cancelAction()
{
    if (m_cancelBlock)
        m_cancelBlock();
}

void RVProgressWithPercentsWindow::updateProgress()
{
    // Guards against the window being destroyed before the block runs.
    QPointer<RVProgressWithPercentsWindow> self(this);
    RVScheduler::main().performOnMain([self] {
        if (!self)
            return;
        self->m_percentTextField->setVisible(self->m_showPercents);
        self->m_lineProgressView->show();
        // The text is rounded to whole percents while the bar below gets the exact fraction: 0.426
        // reads "43%", and 0.997 already reads "100%".
        self->m_percentTextField->setText(QString::asprintf("%.0f%%", self->m_progress * 100));
        self->m_lineProgressView->setProgress(self->m_progress);
    });
}

void RVProgressWithPercentsWindow::updateUILayout()
{
    // Same guard as in updateProgress; the button's visibility is taken from m_showCancel when the
    // block runs.
    QPointer<RVProgressWithPercentsWindow> self(this);
    RVScheduler::main().performOnMain([self] {
        if (self)
            self->m_cancelButton->setVisible(self->m_showCancel);
    });
}
