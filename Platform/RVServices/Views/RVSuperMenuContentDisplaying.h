#pragma once
// What a super menu shows its rows in. A menu asks the injector for the class bound to this
// protocol each time it opens, and uses RVSuperMenuView when nothing is bound; a host that draws
// popovers its own way binds a subclass. The object is its content view: whoever takes the view
// (the popover) owns the object.
class QColor;
class QWidget;
class RVSuperMenu;

class RVSuperMenuContentDisplaying {
public:
    virtual ~RVSuperMenuContentDisplaying() = default;
    // The menu whose rows are shown (not owned).
    virtual void setSuperMenu(RVSuperMenu* menu) = 0;
    // The menu's fill; an invalid colour is no colour.
    virtual void setBackgroundColor(const QColor& color) = 0;
    virtual QWidget* contentView() = 0;
};
