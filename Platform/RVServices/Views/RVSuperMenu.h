#pragma once
// A menu drawn in a popover: rows of super-menu items in the menu's settings. Choosing an enabled
// item closes the menu and runs the item's action; the close callback runs on every close.
#include "RVServices/Views/RVSuperMenuItem.h"
#include "RVServices/Views/RVSuperPopoverController.h"

#include <QList>
#include <QObject>

#include <memory>

class RVSuperMenuView;

class RVSuperMenu : public QObject {
    Q_OBJECT
public:
    explicit RVSuperMenu(QObject* parent = nullptr);
    ~RVSuperMenu() override;

    // Takes ownership of the item.
    void addItem(RVSuperMenuItem* item);
    void insertItem(RVSuperMenuItem* item, int index);
    void removeItem(RVSuperMenuItem* item);
    void removeAllItems();
    const QList<RVSuperMenuItem*>& itemArray() const { return m_items; }
    int indexOfItem(const RVSuperMenuItem* item) const;
    RVSuperMenuItem* itemAtIndex(int index) const;
    RVSuperMenuItem* itemWithTag(std::int64_t tag) const;

    RVSuperMenuSettings& settings() { return m_settings; }
    const RVSuperMenuSettings& settings() const { return m_settings; }
    // Also gives every item the settings' item settings.
    void setSettings(const RVSuperMenuSettings& settings);

    void setCloseCallback(std::function<void()> callback) { m_closeCallback = std::move(callback); }
    bool isOpen() const;
    void show(QWidget* sender) { show(sender, std::nullopt); }
    void show(QWidget* sender, std::optional<QPointF> eventPosition);
    void close();
    RVSuperPopoverController* popoverController() const { return m_popover.get(); }
    RVSuperMenu* supermenu() const { return m_supermenu; }
    // A debug line for each shown row ("control menu row <title> at x,y", its centre on the
    // screen), so a session driven from outside can point at it.
    void logRows() const;
    // Logs "<prefix>title [x,y wxh]; …" for every titled row, marking disabled ones, once the rows are
    // laid out (asked again every 50 ms, up to `tries` times).
    void logRowBoxes(const QString& prefix, int tries = 20);

protected:
    // The rows' view of the open popover, if any.
    RVSuperMenuView* shownView() const;
    // The popover the menu opens in; subclasses choose another kind.
    virtual std::unique_ptr<RVSuperPopoverController> popoverControllerForSender(QWidget* sender,
                                                                                std::optional<QPointF> eventPosition,
                                                                                QWidget* content);
    void choose(RVSuperMenuItem* item);

private:
    // The view of the class the injector binds to RVSuperMenuContentDisplaying, else a plain one.
    QWidget* makeContentView();
    friend class RVSuperMenuView;
    friend class RVSuperMenuItem;
    QList<RVSuperMenuItem*> m_items;
    RVSuperMenuSettings m_settings;
    std::unique_ptr<RVSuperPopoverController> m_popover;
    std::function<void()> m_closeCallback;
    RVSuperMenu* m_supermenu = nullptr;
};
