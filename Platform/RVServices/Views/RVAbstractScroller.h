#pragma once
// The thin overlay scroller of the panels, applied to a scroll area's bars as a style.
#include <QColor>
#include <QMargins>

class QAbstractScrollArea;
class QScrollBar;

class RVAbstractScroller {
public:
    double cornerRadius = 0;
    QColor knobColor = QColor(255, 255, 255, 51);
    double scrollerWidth = 3;
    double knobSlotWidth = 3;

    static double defaultScrollerWidth() { return 15; }

    // Styles the bar; the insets are kept as viewport margins on the scroll area.
    void applyTo(QScrollBar* bar) const;
    void installAsVerticalScroller(QAbstractScrollArea* area, const QMargins& insets) const;
    void installAsHorizontalScroller(QAbstractScrollArea* area, const QMargins& insets) const;
};
