#pragma once
// The context menu of a filter row: Reset, Delete, Blend (the blend modes), Mask (not for the
// develop filter) and Duplicate. Built anew at every showing; a request while it is open is
// ignored. The choices go through the filter model.
#include "Models/RVFilterModel.h"

#include <QObject>
#include <QMenu>
#include <QPointer>
class RVFilterMenuStateHandler;

class RVFilterMenuController : public QObject {
    Q_OBJECT
public:
    enum Tag { kBlendTag = 162, kDuplicateTag = 200, kMaskTag = 300 };

    explicit RVFilterMenuController(std::shared_ptr<RVFilterModel> model, QObject* parent = nullptr);
    ~RVFilterMenuController() override;

    std::shared_ptr<RVFilterModel> model() const { return m_model; }
    void setStateHandler(RVFilterMenuStateHandler* handler) { m_stateHandler = handler; }
    bool menuShown() const { return m_menuShown; }

    // The menu's items as built for the filter now, each enabled as validateMenuItem says.
    QMenu* buildMenu(QWidget* parent);
    void showMenuOn(QWidget* view);
    // The menu shown now, if any.
    QMenu* currentMenu() const { return m_menu; }

    void resetFilter() { m_model->resetFilter(); }
    void deleteFilter() { m_model->removeFilter(); }
    void duplicate() { m_model->duplicateFilter(); }
    void menuItemBlendHighlighted(QAction* item);
    void menuItemBlendPressed(QAction* item);

private:
    void menuDidClose();

    std::shared_ptr<RVFilterModel> m_model;
    RVFilterMenuStateHandler* m_stateHandler = nullptr;
    QPointer<QMenu> m_menu;
    bool m_menuShown = false;
};
