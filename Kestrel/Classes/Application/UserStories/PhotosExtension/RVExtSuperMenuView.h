#pragma once
// The super menus' content view inside the photo library host. There the popover's own frame is
// not the menu's colour, so a view of the menu's colour goes behind everything in the popover
// window each time the menu enters a window; a menu without a colour leaves none.
#include "RVServices/Views/RVSuperMenuView.h"

#include <QPointer>

class RVExtSuperMenuView : public RVSuperMenuView {
    Q_OBJECT
public:
    using RVSuperMenuView::RVSuperMenuView;

    void setBackgroundColor(const QColor& color) override;

    // The coloured view behind the popover's content (not owned: it belongs to the popover window).
    QWidget* backgroundPopoverView() const { return m_backgroundPopoverView; }
    // A different view replaces the current one, which leaves its window and goes.
    void setBackgroundPopoverView(QWidget* view);

protected:
    void showEvent(QShowEvent* event) override;

private:
    void placeBackground();
    QPointer<QWidget> m_backgroundPopoverView;
};
