#pragma once
// The generic editor of one effect and the base of the custom ones: a column of rows built from
// the effect's description (separator, title, presets, tabs, pop-up groups, grouped and ungrouped
// parameters). Rebinding to an effect of the same layout keeps the row controllers.
#include "Controllers/RVAdjustViewController/RVEffectViewModel.h"
#include "Controllers/RVEffectParametersGroups/RVEffectParametersPopupMenuGroupsViewController.h"

#include "RVServices/Views/RVSViewController.h"

#include <QList>
#include <QPointer>

#include <QVBoxLayout>

class RVEffectViewController : public RVSViewController,
                               public RVEffectViewModelObservingProtocol,
                               public RVEffectParametersPopupMenuGroupsViewControllerDelegate {
    Q_OBJECT
public:
    struct Item {
        enum class Kind { Separator, Header, Title, TabGroups, PopupGroups, Presets, Parameter };
        Kind kind = Kind::Separator;
        QString text;                   // a title
        RVEffectParameterPtr parameter; // a parameter
        bool operator==(const Item&) const = default;
    };

    explicit RVEffectViewController(QObject* parent = nullptr);
    ~RVEffectViewController() override;

    std::shared_ptr<RVEffectViewModel> viewModel() const { return m_viewModel; }
    virtual void setViewModel(const std::shared_ptr<RVEffectViewModel>& viewModel);
    std::shared_ptr<RVMainModelProtocol> mainModel() const;
    void setMainModel(const std::shared_ptr<RVMainModelProtocol>& model) { m_mainModel = model; }

    QList<Item> effectItems() const { return m_effectItems; }
    QList<RVSViewController*> controllers() const { return m_controllers; }
    int preferredHeight() const;
    void updateParameters();

    // Rows of an effect, in order.
    static QList<Item> itemsForEffect(const RVImageEffectPtr& effect);

    void effectViewModelEffectParameterDidChange(RVEffectViewModel*, const QVariantMap& info) override;
    void effectViewModelLayerEnableStateDidChange(RVEffectViewModel*) override { updateParameters(); }

    int popupMenuGroupsViewControllerSelectedTabIndex(RVEffectParametersPopupMenuGroupsViewController*) override;
    void popupMenuGroupsViewControllerDidSelectGroup(RVEffectParametersPopupMenuGroupsViewController*, int index) override;

protected:
    QWidget* loadView() override;
    void viewDidLoad() override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    virtual void configureEffectItems();
    void invalidateControllersForEffectItems(const QList<Item>& items);
    void configureOutlineView();
    RVSViewController* controllerForItem(const Item& item, int idx);

private:
    std::shared_ptr<RVEffectViewModel> m_viewModel;
    std::weak_ptr<RVMainModelProtocol> m_mainModel;
    QList<Item> m_effectItems;
    QList<RVSViewController*> m_controllers;
    QPointer<QVBoxLayout> m_layout;
};
