/*
 * Lays out a centred row of small cells that can be selected by a click and lit by the pointer. A
 * cell keeps its own state, and after a click it reports to the bar, which counts the selected
 * cells anew and passes the number to its owner. Hovering over an unselected cell reaches the
 * owner by a second callback.
 */
#include "RVNumbersBarView.h"

#include <QPainter>

#include <cmath>

RVNumbersBarCell::RVNumbersBarCell(RVNumbersBarView* bar) : QWidget(bar), m_bar(bar) {}

void RVNumbersBarCell::setCellEnabled(bool enabled)
{
    m_enabled = enabled;
    update();
}

void RVNumbersBarCell::setMouseOver(bool over)
{
    m_mouseOver = over;
    update();
    // Fires on entering and on leaving alike. Selected cells stay silent, and so do hidden ones,
    // whose visible region is empty.
    if (callback && !m_enabled && !visibleRegion().isEmpty())
        callback();
}

void RVNumbersBarCell::enterEvent(QEnterEvent*) { setMouseOver(true); }
void RVNumbersBarCell::leaveEvent(QEvent*) { setMouseOver(false); }

void RVNumbersBarCell::mousePressEvent(QMouseEvent*)
{
    // The state has to change before the bar is told, because the bar counts the selected cells at
    // that moment.
    setCellEnabled(!m_enabled);
    if (m_bar)
        m_bar->cellStateDidChange(this);
}

void RVNumbersBarCell::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), QColor::fromRgbF(float(backgroundIntensity), float(backgroundIntensity), float(backgroundIntensity)));
    const QColor orange(255, 137, 24);
    if (m_enabled) {
        painter.fillRect(rect(), orange);
    } else if (m_mouseOver) {
        painter.setPen(QPen(orange, 2));
        // The pen is 2 pixels wide and centred on the outline, so an inset of 1 keeps the whole
        // stroke inside the cell.
        painter.drawRect(rect().adjusted(1, 1, -1, -1));
    }
    painter.setRenderHint(QPainter::TextAntialiasing);
    QFont font = painter.font();
    font.setPixelSize(10);
    painter.setFont(font);
    const float white = float(textWhite());
    painter.setPen(QColor::fromRgbF(white, white, white));
    painter.drawText(rect(), Qt::AlignCenter, QString::number(number));
}

RVNumbersBarView::RVNumbersBarView(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("numbersBarView"));
    positionCells();
}

void RVNumbersBarView::positionCells()
{
    qDeleteAll(m_cells);
    m_cells.clear();
    const int n = contentColorCount();
    // A cell is 19 wide with a gap of 3, hence the step of 22; the added 3 takes off the gap after
    // the last cell. For 11 cells in a width of 300, (-242 + 300 + 3) * 0.5 = 30.5, so the row
    // starts at 30.
    const double x0 = std::floor((n * -22 + width() + 3) * 0.5);
    const int y = int(std::round((height() - 19) * 0.5));
    for (int i = 0; i < n; ++i) {
        auto* cell = new RVNumbersBarCell(this);
        cell->setGeometry(int(x0) + 22 * i, y, 19, 14);
        // Spreads the greys evenly from 0 for the first cell to 1 for the last; cell 5 of 11 gets
        // 0.5. This needs at least two cells.
        cell->backgroundIntensity = double(i) / (n - 1);
        cell->number = i;
        // The action is looked up when the callback runs, so the owner may set it after the cells
        // have been made.
        cell->callback = [this] {
            if (action)
                action();
        };
        cell->setVisible(m_unselectedShown);
        m_cells << cell;
    }
}

// Moves the existing cells with the formula of positionCells(), whereas calling that method would
// recreate them and lose the selection.
void RVNumbersBarView::resizeEvent(QResizeEvent*)
{
    const int n = contentColorCount();
    const double x0 = std::floor((n * -22 + width() + 3) * 0.5);
    const int y = int(std::round((height() - 19) * 0.5));
    for (int i = 0; i < m_cells.size(); ++i)
        m_cells[i]->setGeometry(int(x0) + 22 * i, y, 19, 14);
}

QList<RVNumbersBarCell*> RVNumbersBarView::selectedCells() const
{
    QList<RVNumbersBarCell*> out;
    for (auto* c : m_cells)
        if (c->isCellEnabled())
            out << c;
    return out;
}

QList<RVNumbersBarCell*> RVNumbersBarView::unselectedCells() const
{
    QList<RVNumbersBarCell*> out;
    for (auto* c : m_cells)
        if (!c->isCellEnabled())
            out << c;
    return out;
}

QList<int> RVNumbersBarView::activeNumbers() const
{
    QList<int> out;
    for (auto* c : m_cells)
        if (c->isCellEnabled() || c->mouseOver())
            out << c->number;
    return out;
}

void RVNumbersBarView::showUnactiveNumbersBarCells()
{
    m_unselectedShown = true;
    for (auto* c : unselectedCells())
        c->show();
}

void RVNumbersBarView::hideUnactiveNumbersBarCells()
{
    m_unselectedShown = false;
    for (auto* c : unselectedCells())
        c->hide();
}

void RVNumbersBarView::resetCells()
{
    for (auto* c : selectedCells()) {
        c->setCellEnabled(false);
        // A cell that loses its selection falls under the rule for unselected cells and disappears
        // if those are hidden.
        c->setVisible(m_unselectedShown);
    }
}

void RVNumbersBarView::cellStateDidChange(RVNumbersBarCell*)
{
    if (selectedCellCountDidChange)
        selectedCellCountDidChange(int(selectedCells().size()));
}
