#pragma once
// The rows of a super menu inside its popover.
#include "RVServices/Views/RVSuperMenuContentDisplaying.h"

#include <QColor>
#include <QWidget>

class RVSuperMenu;
class RVSuperMenuItem;

class RVSuperMenuView : public QWidget, public RVSuperMenuContentDisplaying {
    Q_OBJECT
public:
    explicit RVSuperMenuView(RVSuperMenu* menu = nullptr, QWidget* parent = nullptr);

    void setSuperMenu(RVSuperMenu* menu) override;
    // The popover paints the menu's fill; the colour is kept for views that show it elsewhere.
    void setBackgroundColor(const QColor& color) override;
    QColor backgroundColor() const { return m_backgroundColor; }
    QWidget* contentView() override { return this; }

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
    QColor m_backgroundColor;
};
