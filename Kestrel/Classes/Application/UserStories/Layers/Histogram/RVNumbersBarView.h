#pragma once
// Eleven numbered zone cells, 0 (black) to 10 (white), under the histogram. A click toggles a
// cell's selection; the bar tells its delegate how many are selected. Unselected cells show only
// while the pointer is over the panel.
#include <QColor>
#include <QList>
#include <QPointer>
#include <QWidget>

#include <functional>

class RVNumbersBarView;

class RVNumbersBarCell : public QWidget {
    Q_OBJECT
public:
    explicit RVNumbersBarCell(RVNumbersBarView* bar);
    int number = 0;
    double backgroundIntensity = 0;
    bool isCellEnabled() const { return m_enabled; }
    void setCellEnabled(bool enabled);
    bool mouseOver() const { return m_mouseOver; }
    void setMouseOver(bool over);
    std::function<void()> callback;
    // The text's grey: light on dark cells, dark from intensity 0.6 up.
    double textWhite() const { return backgroundIntensity < 0.6 ? 0.9 : 0.2; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;

private:
    RVNumbersBarView* m_bar;
    bool m_enabled = false;
    bool m_mouseOver = false;
};

class RVNumbersBarView : public QWidget {
    Q_OBJECT
public:
    explicit RVNumbersBarView(QWidget* parent = nullptr);
    static int contentColorCount() { return 11; }
    QList<RVNumbersBarCell*> cells() const { return m_cells; }
    QList<RVNumbersBarCell*> selectedCells() const;
    QList<RVNumbersBarCell*> unselectedCells() const;
    QList<int> activeNumbers() const;
    void positionCells();
    void showUnactiveNumbersBarCells();
    void hideUnactiveNumbersBarCells();
    void resetCells();
    void cellStateDidChange(RVNumbersBarCell* cell);
    // Told the selected count on every toggle.
    std::function<void(int)> selectedCellCountDidChange;
    std::function<void()> action;   // the pointer passed over an unselected cell

protected:
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent*) override {}

private:
    QList<RVNumbersBarCell*> m_cells;
    bool m_unselectedShown = false;
};
