/*
 * Turns the scroller's colour and sizes into a Qt style sheet and sets it on a scroll bar. The two
 * install methods pick the area's vertical or horizontal bar and store the insets on the area as
 * the dynamic property rvScrollerInsets.
 */
#include "RVServices/Views/RVAbstractScroller.h"

#include <QAbstractScrollArea>
#include <QScrollBar>

void RVAbstractScroller::applyTo(QScrollBar* bar) const
{
    if (!bar)
        return;
    // The thickness of a vertical bar is its width and the handle's length its height; a
    // horizontal bar swaps the two.
    const bool vertical = bar->orientation() == Qt::Vertical;
    const QString sizeKey = vertical ? QStringLiteral("width") : QStringLiteral("height");
    // Each arg() fills the lowest marker left, so the calls must keep the order of the numbers.
    // With the default fields a vertical bar gets a width of 3px, a knob alpha of 0.2 and a radius
    // of 0.
    bar->setStyleSheet(QStringLiteral(
        "QScrollBar { background: transparent; %1: %2px; margin: 0; }"
        "QScrollBar::handle { background: rgba(%3,%4,%5,%6); border-radius: %7px; min-%8: 20px; }"
        "QScrollBar::add-line, QScrollBar::sub-line { %1: 0; height: 0; width: 0; }"
        "QScrollBar::add-page, QScrollBar::sub-page { background: transparent; }")
        .arg(sizeKey).arg(qMax(scrollerWidth, knobSlotWidth))
        .arg(knobColor.red()).arg(knobColor.green()).arg(knobColor.blue()).arg(knobColor.alphaF())
        .arg(qMin(cornerRadius, scrollerWidth / 2))
        .arg(vertical ? QStringLiteral("height") : QStringLiteral("width")));
}

void RVAbstractScroller::installAsVerticalScroller(QAbstractScrollArea* area, const QMargins& insets) const
{
    if (!area)
        return;
    applyTo(area->verticalScrollBar());
    area->setProperty("rvScrollerInsets", QVariant::fromValue(insets));
}

void RVAbstractScroller::installAsHorizontalScroller(QAbstractScrollArea* area, const QMargins& insets) const
{
    if (!area)
        return;
    applyTo(area->horizontalScrollBar());
    area->setProperty("rvScrollerInsets", QVariant::fromValue(insets));
}
