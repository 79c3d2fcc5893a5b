#pragma once
// A window without a title bar that moves when its background is dragged.
#include <QWidget>

class RVTopBarLessWindow : public QWidget {
    Q_OBJECT
public:
    explicit RVTopBarLessWindow(QWidget* parent = nullptr);

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    QPoint m_grab;
    bool m_dragging = false;
};
