/*
 * Builds and shows the sheet that the progress windows derive from. The constructor stacks a
 * full-size background view under a rounded panel, and subclasses add their own rows to the
 * panel's layout below the title. A caller then shows it in one of two ways: as a window-modal
 * dialog over another window, or as a child that covers a window and follows its size. Title
 * changes pass through the main scheduler before they touch the label.
 */
#include "Common/Progress/RVProgressWindow.h"

#include "RVServices/RVSApplication.h"
#include "RVServices/RVSLocalization.h"
#include "RVServices/Views/RVAbstractBackgroundView.h"

#include "RVFoundation/RVScheduler.h"

#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>
#include <QResizeEvent>
#include <QVBoxLayout>

namespace {

// The dark rounded panel that holds the title, the bar and the buttons.
class ProgressPanel : public QWidget {
public:
    using QWidget::QWidget;
protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        QPainterPath panel;
        panel.addRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 8, 8);
        painter.fillPath(panel, QColor(32, 32, 34, 245));
        painter.setPen(QColor(70, 70, 74));
        painter.drawPath(panel);
    }
};

} // namespace

RVProgressWindow::RVProgressWindow(const QString& title, QWidget* parent)
    : QWidget(parent, Qt::Dialog | Qt::FramelessWindowHint)
{
    setAttribute(Qt::WA_TranslucentBackground);
    setObjectName(QString::fromLatin1(metaObject()->className()));
    // Created before the panel, so it starts below it in the stacking order. It begins transparent
    // to the mouse and is switched on only by setShowDisabledBackground.
    m_backgroundDisablingView = new RVAbstractBackgroundView(this);
    m_backgroundDisablingView->setUserInteractionEnabled(true);
    m_backgroundDisablingView->setAttribute(Qt::WA_TransparentForMouseEvents, true);
    m_outer = new QVBoxLayout(this);
    m_outer->setContentsMargins(0, 0, 0, 0);
    m_panel = new ProgressPanel(this);
    m_panel->setMinimumWidth(320);
    m_outer->addWidget(m_panel, 0, Qt::AlignHCenter | Qt::AlignTop);
    m_layout = new QVBoxLayout(m_panel);
    m_layout->setContentsMargins(24, 18, 24, 18);
    m_layout->setSpacing(10);
    m_titleTextField = new QLabel(m_panel);
    m_titleTextField->setAlignment(Qt::AlignCenter);
    QPalette palette = m_titleTextField->palette();
    palette.setColor(QPalette::WindowText, QColor(225, 225, 225));
    m_titleTextField->setPalette(palette);
    m_layout->addWidget(m_titleTextField);
    setProgressTitle(title);
    // With an empty title the call above returns early, since m_title is already empty. This call
    // is what puts the "Loading..." text in the label.
    updateProgressTitle();
}

RVProgressWindow::~RVProgressWindow() = default;

void RVProgressWindow::setProgressTitle(const QString& title)
{
    // The key is translated before the comparison, so m_title holds the localized text and not the
    // key.
    const QString localized = title.isEmpty() ? QString() : RVSLocalization::localizedStringForKey(title, QString());
    if (localized == m_title)
        return;
    m_title = localized;
    updateProgressTitle();
}

QString RVProgressWindow::displayedTitle() const
{
    return m_title.isEmpty() ? RVSLocalization::localizedStringForKey(QStringLiteral("Loading..."), QString()) : m_title;
}

void RVProgressWindow::updateProgressTitle()
{
    // The guarded pointer turns the block into a no-op if the window is destroyed before it runs.
    QPointer<RVProgressWindow> self(this);
    RVScheduler::main().performOnMain([self] {
        if (self)
            self->m_titleTextField->setText(self->displayedTitle());
    });
}

void RVProgressWindow::setShowDisabledBackground(bool show)
{
    if (show == m_showDisabledBackground)
        return;
    m_showDisabledBackground = show;
    // The view's interaction flag and the Qt mouse attribute are opposites and have to change
    // together.
    m_backgroundDisablingView->setUserInteractionEnabled(!show);
    m_backgroundDisablingView->setAttribute(Qt::WA_TransparentForMouseEvents, !show);
    m_backgroundDisablingView->setBackgroundColor(show ? QColor(0, 0, 0, 90) : QColor());
}

void RVProgressWindow::adjustPosition()
{
    if (RVSApplication::launchMode() != RVLaunchModePhotosExtension)
        return;
    m_topOffset = 32;
    m_outer->setContentsMargins(0, int(m_topOffset), 0, 0);
}

void RVProgressWindow::presentInside(QWidget* window)
{
    if (!window)
        return;
    m_inside = true;
    // Qt::Widget drops the dialog flags, making this a plain child of the window. setParent also
    // hides the widget, so the show below is required.
    setParent(window, Qt::Widget);
    window->installEventFilter(this);
    setGeometry(window->rect());
    show();
    raise();
}

bool RVProgressWindow::eventFilter(QObject* watched, QEvent* event)
{
    // Follows the host's size. Returning the base result, not true, lets the host handle its own
    // resize too.
    if (m_inside && watched == parentWidget() && event->type() == QEvent::Resize)
        setGeometry(parentWidget()->rect());
    return QWidget::eventFilter(watched, event);
}

void RVProgressWindow::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    // The background is in no layout, so it is sized by hand here and kept under the panel.
    m_backgroundDisablingView->setGeometry(rect());
    m_backgroundDisablingView->lower();
}

void RVProgressWindow::presentOver(QWidget* window)
{
    QWidget* top = window ? window->window() : nullptr;
    // The flags are passed again because setParent without them would clear the dialog and
    // frameless flags.
    if (top && parentWidget() != top)
        setParent(top, windowFlags());
    setWindowModality(Qt::WindowModal);
    adjustSize();
    resize(sizeHint().expandedTo(minimumSizeHint()));
    if (top) {
        const QRect frame = top->geometry();
        // Centres on the frame: for a window at x 100, 1000 wide, a 320 wide sheet lands at 100 +
        // 340 = 440.
        move(frame.left() + (frame.width() - width()) / 2, frame.top() + 22);
    }
    // A finished fadeOut leaves the opacity lowered, so a sheet shown again needs it restored.
    setWindowOpacity(1.0);
    show();
    raise();
}

void RVProgressWindow::fadeOut(double seconds, std::function<void()> completion)
{
    m_fade.start(seconds,
        [this](double t) { setWindowOpacity(1.0 - t); },
        [this, completion = std::move(completion)](bool) {
            // Hidden first, so the completion finds the sheet already off the screen. It runs
            // whatever the flag passed to this block says.
            hide();
            if (completion)
                completion();
        });
}
