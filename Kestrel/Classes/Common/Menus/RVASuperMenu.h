#pragma once
// The application's super menu, menu items and popover controller.
#include "Common/Controllers/RVBundleViewController.h"
#include "RVServices/Views/RVSuperMenu.h"

class QWidgetAction;

class RVASuperMenu : public RVSuperMenu {
    Q_OBJECT
public:
    using RVSuperMenu::RVSuperMenu;

protected:
    std::unique_ptr<RVSuperPopoverController> popoverControllerForSender(QWidget* sender,
                                                                        std::optional<QPointF> eventPosition,
                                                                        QWidget* content) override;

private:
    // Puts the rows of the widget items over their places in the menu's rows.
    void embedItemWidgets(QWidget* content);
};

class RVASuperMenuItem : public RVSuperMenuItem {
    Q_OBJECT
public:
    using RVSuperMenuItem::RVSuperMenuItem;
};

// An item in the application's item style.
class RVAppStyleMenuItem : public RVExtendedSuperMenuItem {
    Q_OBJECT
public:
    explicit RVAppStyleMenuItem(const QString& title = {}, Action action = {}, const QIcon& image = {});
    static RVAppStyleMenuItem* itemWithTitle(const QString& title, Action action = {})
    {
        return new RVAppStyleMenuItem(title, std::move(action));
    }
    static RVAppStyleMenuItem* separatorItem();
};

// A row whose content is a widget (a slider, say): the menu shows the action's widget in the row.
// The item owns the action; the row is never chosen as a whole.
class RVASuperMenuWidgetItem : public RVAppStyleMenuItem {
    Q_OBJECT
public:
    explicit RVASuperMenuWidgetItem(QWidgetAction* widgetAction);
    QWidgetAction* widgetAction() const { return m_widgetAction; }

private:
    QWidgetAction* m_widgetAction;
};

// A popover showing a view controller's view; it owns the controller.
class RVASuperPopoverController : public RVSuperPopoverController {
    Q_OBJECT
public:
    RVASuperPopoverController(RVSViewController* contentViewController, QWidget* ownerWindow);
    RVSViewController* contentViewController() const { return m_contentController; }

private:
    QPointer<RVSViewController> m_contentController;
};
