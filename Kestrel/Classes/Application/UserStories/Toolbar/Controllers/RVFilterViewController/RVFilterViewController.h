#pragma once
// One row of the filter list: a rounded box with the filter's header on top and its tool area
// below, shown while the row is expanded. The box has the accent border "#FDB841" while the filter
// is edited on the canvas (at alpha 0.3 when the filter is off), tracks the pointer and opens the
// filter menu at the header.
#include "Controllers/RVFilterViewController/RVFilterViewModel.h"

#include "Common/Controllers/RVMainModelProtocol.h"
#include "RVServices/Views/RVSViewController.h"

#include "Controllers/RVFilterMenuController/RVFilterMenuController.h"

#include <QPointer>

#include <functional>

class RVAdjustListHeaderController;
class RVAdjustViewController;
class RVFilterMenuController;

class RVFilterViewController : public RVSViewController, public RVFilterViewModelObservingProtocol {
    Q_OBJECT
public:
    explicit RVFilterViewController(QObject* parent = nullptr);
    ~RVFilterViewController() override;

    std::shared_ptr<RVFilterViewModel> viewModel() const { return m_viewModel; }
    void setViewModel(const std::shared_ptr<RVFilterViewModel>& viewModel);
    RVFilterMenuController* menuController() const { return m_menuController; }
    void setMenuController(RVFilterMenuController* controller);
    RVAdjustListHeaderController* headerController();
    RVAdjustViewController* toolController();

    // 0 while the row shows no filter or its filter is hidden.
    int preferredHeight();
    bool isRowHidden() const;
    bool borderShown() const { return m_borderWidth > 0; }
    QColor borderColor() const { return m_borderColor; }
    // The main model the header is made for (by protocol) when the row's view loads.
    void setPartsModel(const std::shared_ptr<RVMainModelProtocol>& model) { m_partsModel = model; }
    // Called when the row's height changes (expanded, collapsed, rows rebuilt).
    void setLayoutChanged(std::function<void()> block) { m_layoutChanged = std::move(block); }

    void reloadUI();
    void validateBorder();

    void handleChangesWith(RVAbstractModel* model) override;
    void filterViewModelDidChangeExpandedStatus(RVFilterViewModel*) override;
    void filterVMDidChangeBorderStatus(RVFilterViewModel*) override { validateBorder(); }
    void filterVMDidChangeEnabledStatus(RVFilterViewModel*) override { validateBorder(); }
    void filterViewModelShowMenuOnHeader(RVFilterViewModel*) override;
    void filterViewModelShowMenuOnTool(RVFilterViewModel*) override;

protected:
    QWidget* loadView() override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void validateExpansion();
    void notifyLayoutChanged();

    std::shared_ptr<RVFilterViewModel> m_viewModel;
    QPointer<RVFilterMenuController> m_menuController;
    RVAdjustListHeaderController* m_header = nullptr;
    RVAdjustViewController* m_tool = nullptr;
    QPointer<QWidget> m_filterContainer, m_headerContainer, m_toolContainer;
    QColor m_borderColor;
    int m_borderWidth = 0;
    std::function<void()> m_layoutChanged;
    std::weak_ptr<RVMainModelProtocol> m_partsModel;
};
