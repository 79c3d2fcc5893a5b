#pragma once
// The rows of a super menu inside its popover.
#include <QWidget>

class RVSuperMenu;
class RVSuperMenuItem;

class RVSuperMenuView : public QWidget {
    Q_OBJECT
public:
    explicit RVSuperMenuView(RVSuperMenu* menu, QWidget* parent = nullptr);
    QSize sizeHint() const override;
    // The row under a point (nullptr between rows or on a separator).
    RVSuperMenuItem* itemAt(const QPoint& point) const;
    QRect rectForItem(const RVSuperMenuItem* item) const;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    int rowHeight(const RVSuperMenuItem* item) const;
    RVSuperMenu* m_menu;
    RVSuperMenuItem* m_highlighted = nullptr;
};
