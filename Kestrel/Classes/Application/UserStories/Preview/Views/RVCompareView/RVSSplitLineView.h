#pragma once
// The split line of the before/after compare: a 1-point black edge on each side of an amber line,
// with the left-right resize cursor. Presses and drags go to its owner; a double click too.
#include <QWidget>

#include <functional>

class RVSSplitLineView : public QWidget {
    Q_OBJECT
public:
    explicit RVSSplitLineView(QWidget* parent = nullptr);

    double lineWidth() const { return m_lineWidth; }   // 0: the whole width
    void setLineWidth(double width) { m_lineWidth = width; update(); }
    // (clickCount) for a press; the pointer's x in the parent for a drag.
    std::function<void(int)> onPress;
    std::function<void(double)> onDrag;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;

private:
    double m_lineWidth = 0;
};
