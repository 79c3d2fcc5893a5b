#pragma once
// The top bar's three pop-ups: the tools without a button of their own, the fixed zoom levels,
// and opening or batch processing. Each is built once from the window's document and shown under
// the button pressed, centred on it.
#include "Common/Menus/RVASuperMenu.h"
#include "RVFoundation/RVNotificationCenter.h"

#include <memory>

class RVDocument;

class RVTopbarSelectionMenu : public RVASuperMenu {
    Q_OBJECT
public:
    using RVASuperMenu::RVASuperMenu;
    std::shared_ptr<RVDocument> mainModel() const { return m_mainModel.lock(); }
    // Centres the menu under `sender` the first time, then shows it.
    void showFrom(QWidget* sender);

protected:
    std::weak_ptr<RVDocument> m_mainModel;
    bool m_offsetSet = false;
};

class RVToolsSelectionController : public RVTopbarSelectionMenu {
    Q_OBJECT
public:
    static std::unique_ptr<RVToolsSelectionController> selectionControllerWithMainModel(const std::shared_ptr<RVDocument>& model);
    struct Entry {
        QString title;
        std::uint64_t mode;
        QString image;               // the image's name in the bundle
        QString keyHint;             // the key's character, shown as the row's value title
        std::uint64_t hintModifiers; // RVModifierFlag mask of the hint
    };
    // The items, Crop left out in a Photoshop or Photoshop Elements launch.
    static QList<Entry> menuItems();
    void setMainModel(const std::shared_ptr<RVDocument>& model);
    // The item of the current mode is marked.
    void validateMenuItems();

private:
    RVObserverRegistration m_transitEnd;
};

class RVZoomSelectionController : public RVTopbarSelectionMenu {
    Q_OBJECT
public:
    static std::unique_ptr<RVZoomSelectionController> selectionControllerWithMainModel(const std::shared_ptr<RVDocument>& model);
    // Fit to screen, a separator (-1), 25% to 1200%.
    static QList<std::int64_t> predefinedScales();
    static QString titleForMark(std::int64_t mark);
    // Whether the item of the mark is marked for the image scale: fit, or the rounded percentage.
    static bool validateForMark(std::int64_t mark, double imageScale, bool fitToScreen);
    void validateMenuItems();
};

class RVOpenSelectionController : public RVTopbarSelectionMenu {
    Q_OBJECT
public:
    static std::unique_ptr<RVOpenSelectionController> selectionControllerWithMainModel(const std::shared_ptr<RVDocument>& model);
    // 0 open, 1 batch processing; anything else does nothing.
    void handleActionWithOpenSelectionItem(std::int64_t index);
};
