/*
 * Places a popover window beside an anchor, shows it, and closes it again, posting a notification
 * for each. presentPopover turns the anchor into a global frame, shifts it sideways to fit the
 * screen, and works out where along its edge the arrow points. The closing methods and the
 * destructor meet in tearDown, guarded by m_shown so that one showing is closed once. Style and
 * layout are read while presenting, so they have to be set before it.
 */
#include "RVServices/Views/RVSuperPopoverController.h"

#include "RVFoundation/RVNotificationCenter.h"
#include "RVServices/Views/RVSuperPopoverWindow.h"

#include <QGuiApplication>
#include <QScreen>

const QString kRVSuperPopoverDidShow = QStringLiteral("kRVSuperPopoverDidShow");
const QString kRVSuperPopoverDidClose = QStringLiteral("kRVSuperPopoverDidClose");

RVSuperPopoverController::RVSuperPopoverController(QWidget* content, QWidget* ownerWindow)
    : m_content(content), m_owner(ownerWindow)
{
    m_window = new RVSuperPopoverWindow(this, ownerWindow);
    // This property lets popoverControllerIfAvailable get from a widget inside the popover to its
    // controller.
    m_window->setProperty("rvPopoverController", QVariant::fromValue(static_cast<QObject*>(this)));
    if (content)
        content->setParent(m_window);
}

RVSuperPopoverController::~RVSuperPopoverController()
{
    // Destruction while shown skips the close callback but still posts the close notification.
    // m_window is already null if the owner window was destroyed first.
    if (m_shown)
        tearDown(false);
    delete m_window;
}

bool RVSuperPopoverController::isShown() const
{
    return m_shown;
}

QRect RVSuperPopoverController::frameForAnchor(const QRectF& a, const QSize& size, std::uint64_t direction,
                                              const RVEdgeInsets& o, const QPointF& offset)
{
    // With zero offsets, an anchor at (100, 50) of 80x20 and a 200x107 window give (40, 70) by
    // default: centred on x = 140, top at the anchor's bottom. Any value other than the three
    // cases, RVPopoverArrowAny included, opens below.
    QPointF origin;
    switch (direction) {
    case RVPopoverArrowRight:
        origin = QPointF(a.right() + o.right, a.center().y() - size.height() / 2.0);
        break;
    case RVPopoverArrowLeft:
        origin = QPointF(a.left() - o.left - size.width(), a.center().y() - size.height() / 2.0);
        break;
    case RVPopoverArrowDown:
        origin = QPointF(a.center().x() - size.width() / 2.0, a.top() - o.top - size.height());
        break;
    default:
        origin = QPointF(a.center().x() - size.width() / 2.0, a.bottom() + o.bottom);
        break;
    }
    return QRect((origin + offset).toPoint(), size);
}

void RVSuperPopoverController::presentPopover(const QRectF& rect, QWidget* view, std::optional<QPointF> eventPosition,
                                              std::uint64_t arrowDirection, bool)
{
    if (!view || !m_window)
        return;
    QRectF anchor = rect;
    if (eventPosition) {
        // At an event: a small anchor at the pointer, opening at its right edge.
        anchor = QRectF(*eventPosition, QSizeF(10, 10));
        arrowDirection = RVPopoverArrowRight;
    }
    // An empty rectangle stands for the whole view.
    if (anchor.isEmpty())
        anchor = QRectF(view->rect());
    const QRectF global(view->mapToGlobal(anchor.topLeft().toPoint()), anchor.size());
    // The first pass sizes the window and lays out the content, which the frame and the data
    // source step below rely on. The arrow's position is not known yet, hence -1.
    m_window->arrange(arrowDirection, -1);
    QRect frame = frameForAnchor(global, m_window->size(), arrowDirection, m_style.offsetsFromPositionView,
                                 m_style.popoverOffset);
    // The left edge is checked last, so a popover wider than the screen keeps its left side
    // visible.
    if (QScreen* screen = view->screen()) {
        const QRect available = screen->availableGeometry();
        if (frame.right() > available.right())
            frame.moveRight(available.right());
        if (frame.left() < available.left())
            frame.moveLeft(available.left());
    }
    // Point the arrow at the anchor (or at the data source's item) rather than the window's middle.
    const bool horizontal = arrowDirection == RVPopoverArrowRight || arrowDirection == RVPopoverArrowLeft;
    // Measured from the shifted frame, so the arrow stays on the anchor: with the centre at x =
    // 1900 and a 200-pixel window moved from 1800 to 1720, it goes from 100 to 180.
    double along = horizontal ? global.center().y() - frame.top() : global.center().x() - frame.left();
    if (m_layout.dataSource && m_content && !horizontal) {
        const QRectF item = m_layout.dataSource->selectedItemRectForSuperPopover(this);
        if (!item.isEmpty()) {
            // The window slides until the item's centre is under the anchor. With along at 100 and
            // the item at 30, the frame moves 70 to the right and the arrow is drawn at 30.
            const double itemX = m_content->geometry().left() + item.center().x();
            frame.translate(int(along - itemX), 0);
            along = itemX;
        }
    }
    m_window->arrange(arrowDirection, along);
    m_window->setGeometry(frame);
    m_window->show();
    m_window->raise();
    // Set before posting, so observers of the notification find isShown true.
    m_shown = true;
    RVNotificationCenter::defaultCenter().post(kRVSuperPopoverDidShow, this);
}

void RVSuperPopoverController::closePopover(QObject*)
{
    if (m_shown)
        tearDown(true);
}

void RVSuperPopoverController::forceClosePopover(QObject*)
{
    if (m_shown)
        tearDown(false);
}

void RVSuperPopoverController::windowClosedByUser()
{
    if (m_shown)
        tearDown(true);
}

void RVSuperPopoverController::tearDown(bool runCallback)
{
    // Cleared first, so a callback or observer that closes the popover again does nothing.
    m_shown = false;
    if (m_window) {
        // While this flag is set, the window's closeEvent does not report a close by the user.
        m_window->m_closingInternally = true;
        m_window->hide();
        m_window->m_closingInternally = false;
    }
    // The callback may drop this controller; copy what the rest of the call needs first.
    auto callback = runCallback ? m_closeCallback : std::function<void()>();
    const void* sender = this;
    // Nothing from here on reads a member. The callback runs before the notification is posted.
    if (callback)
        callback();
    RVNotificationCenter::defaultCenter().post(kRVSuperPopoverDidClose, sender);
}

RVSuperPopoverController* RVSuperPopoverController::popoverControllerIfAvailable(QWidget* widget)
{
    if (!widget)
        return nullptr;
    // A window without the property yields an empty variant, which ends as nullptr through the
    // cast.
    QWidget* window = widget->window();
    return qobject_cast<RVSuperPopoverController*>(window->property("rvPopoverController").value<QObject*>());
}

void RVSuperPopoverController::applyMenuSettings(const RVSuperMenuSettings& settings)
{
    // The values are copied, so later changes to the menu's settings need another call. The
    // settings' arrowDirection is not taken over.
    m_layout.arrowSize = settings.arrowSize;
    m_style.cornerRadius = settings.cornerRadius;
    m_style.borderColor = settings.borderColor;
    m_style.borderWidth = settings.borderWidth;
    m_style.color = settings.color;
    m_style.shadow = settings.shadow;
    m_style.blurBackground = settings.blurBackground;
    m_style.contentEdgeInsets = settings.contentEdgeInsets;
    m_style.offsetsFromPositionView = settings.offsetsFromPositionView;
    m_style.popoverOffset = settings.popoverOffset;
}
