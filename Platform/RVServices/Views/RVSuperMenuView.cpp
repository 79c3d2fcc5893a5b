/*
 * Measures, paints and hit-tests a menu's rows straight from the menu's item list, keeping no row
 * positions of its own. sizeHint and rectForItem walk the items with the same heights, margin and
 * spacing, so a change to one must be made in the other. paintEvent and itemAt both take their
 * rows from rectForItem, which keeps the drawn and the clickable areas equal. Moving the mouse
 * sets the highlight and opens submenus; releasing the left button hands a row without a submenu
 * to the menu.
 */
#include "RVServices/Views/RVSuperMenuView.h"

#include "RVServices/Views/RVSuperMenu.h"

#include <QMouseEvent>
#include <QPainter>

namespace {
constexpr int kRowHeight = 22;
constexpr int kHintGap = 24;   // between a title and its key hint
constexpr int kIconSize = 16;

// An item's picture at no more than the icon height, its width following (a colour pair is wide).
QSize iconSize(const RVSuperMenuItem* item)
{
    // The first listed size sets the proportions: 64x32 is fitted into 160x16 and becomes 32x16,
    // while 32x16 stays as it is. An icon that lists no sizes gets 16x16.
    const QList<QSize> sizes = item->image().availableSizes();
    const QSize natural = sizes.isEmpty() ? QSize(kIconSize, kIconSize) : sizes.first();
    return natural.height() <= kIconSize ? natural : natural.scaled(QSize(10 * kIconSize, kIconSize), Qt::KeepAspectRatio);
}
}

RVSuperMenuView::RVSuperMenuView(RVSuperMenu* menu, QWidget* parent) : QWidget(parent), m_menu(menu)
{
    // Without tracking, move events come only while a button is held, and hovering would neither
    // highlight a row nor open a submenu.
    setMouseTracking(true);
    resize(sizeHint());
}

void RVSuperMenuView::setSuperMenu(RVSuperMenu* menu)
{
    m_menu = menu;
    // The highlight points at an item of the previous menu, so it must not outlive the switch.
    m_highlighted = nullptr;
    resize(sizeHint());
    update();
}

void RVSuperMenuView::setBackgroundColor(const QColor& color)
{
    m_backgroundColor = color;
}

int RVSuperMenuView::rowHeight(const RVSuperMenuItem* item) const
{
    if (item->isHidden())
        return 0;
    return item->isSeparatorItem() ? int(item->settings().separatorHeight) : kRowHeight;
}

QSize RVSuperMenuView::sizeHint() const
{
    int width = 80;
    if (!m_menu)
        return QSize(width, 0);
    // With default settings, two plain rows around a separator need 4 + 4 + 22 + 9 + 22 = 61
    // pixels. Spacing is added after every item, hidden ones and the last included, as in
    // rectForItem.
    int height = int(m_menu->settings().topMargin + m_menu->settings().bottomMargin);
    for (const RVSuperMenuItem* item : m_menu->itemArray()) {
        const RVSuperMenuItemSettings& s = item->settings();
        const QFontMetrics metrics(s.font);
        if (!item->isSeparatorItem() && !item->isHidden()) {
            const QString hint = item->keyHint();
            // Each part added here matches one that paintEvent draws. With default margins, a
            // 60-pixel title and a 40-pixel hint need 20 + 60 + 20 + 24 + 40 = 164 pixels.
            width = qMax(width, int(s.leftMargin + (item->image().isNull() ? 0 : iconSize(item).width() + 4)
                                   + metrics.horizontalAdvance(item->title()) + s.rightMargin
                                   + (item->submenu() ? 12 : 0)
                                   + (hint.isEmpty() ? 0 : kHintGap + metrics.horizontalAdvance(hint))));
        }
        height += rowHeight(item) + int(m_menu->settings().itemsSpacing);
    }
    return QSize(width, height);
}

QRect RVSuperMenuView::rectForItem(const RVSuperMenuItem* wanted) const
{
    if (!m_menu)
        return {};
    int y = int(m_menu->settings().topMargin);
    for (const RVSuperMenuItem* item : m_menu->itemArray()) {
        const int h = rowHeight(item);
        // The row takes the widget's real width, so it also fills a view made wider than sizeHint.
        // An item that is not in the menu gives a null rectangle.
        if (item == wanted)
            return QRect(0, y, width(), h);
        y += h + int(m_menu->settings().itemsSpacing);
    }
    return {};
}

RVSuperMenuItem* RVSuperMenuView::itemAt(const QPoint& point) const
{
    if (!m_menu)
        return nullptr;
    for (RVSuperMenuItem* item : m_menu->itemArray()) {
        // Disabled rows are returned too, so callers check isEnabled where it matters.
        if (!item->isSeparatorItem() && !item->isHidden() && rectForItem(item).contains(point))
            return item;
    }
    return nullptr;
}

void RVSuperMenuView::paintEvent(QPaintEvent*)
{
    if (!m_menu)
        return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    for (const RVSuperMenuItem* item : m_menu->itemArray()) {
        if (item->isHidden())
            continue;
        const QRect row = rectForItem(item);
        const RVSuperMenuItemSettings& s = item->settings();
        if (item->isSeparatorItem()) {
            painter.setPen(QPen(s.separatorColor, s.separatorLineWidth));
            // The half pixel puts a line one pixel wide on a pixel's centre; on a whole coordinate
            // antialiasing would smear it over two.
            const double y = row.center().y() + 0.5;
            painter.drawLine(QPointF(row.left() + 6, y), QPointF(row.right() - 6, y));
            continue;
        }
        const bool highlighted = item == m_highlighted && item->isEnabled();
        // Settings without a colour (a missing look value) fall back to the plain text colour.
        auto pick = [](const QColor& wanted, const QColor& fallback) { return wanted.isValid() ? wanted : fallback; };
        const QColor plain = pick(s.offStateColor, Qt::white);
        if (highlighted)
            painter.fillRect(row, pick(s.selectionColor, QColor(89, 129, 182)));
        // The on colour wins over the highlight colour, so a checked row keeps it under the mouse.
        QColor text = item->state() ? pick(s.onStateColor, plain) : (highlighted ? pick(s.highlightColor, plain) : plain);
        if (!item->isEnabled())
            text.setAlphaF(float(s.disabledStateAlpha));
        painter.setPen(text);
        painter.setFont(s.font);
        // The tick sits inside the left margin, so checked and unchecked titles start at the same
        // place.
        if (item->state())
            painter.drawText(QRectF(row.left() + 4, row.top(), s.leftMargin - 4, row.height()), Qt::AlignCenter,
                             QStringLiteral("\u2713"));
        double titleLeft = row.left() + s.leftMargin;
        if (!item->image().isNull()) {
            const QSize size = iconSize(item);
            const QRect icon(int(titleLeft), row.top() + (row.height() - size.height()) / 2, size.width(), size.height());
            item->image().paint(&painter, icon, Qt::AlignCenter, item->isEnabled() ? QIcon::Normal : QIcon::Disabled);
            titleLeft += size.width() + 4;
        }
        painter.drawText(QRectF(titleLeft, row.top(), row.right() - s.rightMargin - titleLeft, row.height()),
                         Qt::AlignLeft | Qt::AlignVCenter, item->title());
        if (item->submenu())
            painter.drawText(QRectF(row.right() - s.rightMargin, row.top(), s.rightMargin - 4, row.height()),
                             Qt::AlignRight | Qt::AlignVCenter, QStringLiteral("\u203a"));
        if (const QString hint = item->keyHint(); !hint.isEmpty()) {
            // The hint keeps 60% of the text's opacity, so a disabled row at 0.5 shows it at 0.3.
            // It shares the title's span, and only the gap reserved in sizeHint keeps the two
            // apart.
            QColor dim = text;
            dim.setAlphaF(dim.alphaF() * 0.6f);
            painter.setPen(dim);
            painter.drawText(QRectF(row.left() + s.leftMargin, row.top(), row.width() - s.leftMargin - s.rightMargin,
                                    row.height()),
                             Qt::AlignRight | Qt::AlignVCenter, hint);
        }
    }
}

void RVSuperMenuView::mouseMoveEvent(QMouseEvent* event)
{
    RVSuperMenuItem* item = itemAt(event->position().toPoint());
    // Moves within one row stop here, so repainting and opening a submenu happen only when the row
    // changes.
    if (item == m_highlighted)
        return;
    m_highlighted = item;
    update();
    // The row's top-right corner, in this view's coordinates, is passed as the event position.
    if (item && item->submenu() && item->isEnabled() && !item->submenu()->isOpen())
        item->submenu()->show(this, QPointF(rectForItem(item).topRight()));
}

void RVSuperMenuView::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton || !m_menu)
        return;
    // Choosing stays the last step because it can close the menu that shows this view.
    if (RVSuperMenuItem* item = itemAt(event->position().toPoint()); item && !item->submenu())
        m_menu->choose(item);
}

void RVSuperMenuView::leaveEvent(QEvent*)
{
    // No move event arrives once the mouse is outside, so the last row would otherwise stay lit.
    m_highlighted = nullptr;
    update();
}
