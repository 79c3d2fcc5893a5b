#pragma once
// The strip above the filter list: the add-filters button (pushed while the catalogue shows), save
// as look, reset all, and the title button with the all-filters menu. The product subclass lets the
// add button open and close the catalogue and hides the lens and transform buttons.
#include "Models/RVToolbarStateModel.h"

#include "RVCore/Protocols/RVCoreTypes.h"

#include "Common/Controllers/RVViewController.h"
#include "RVServices/Views/RVAbstractButton.h"
#include "Service/Protocols/RVInjectableProtocols.h"

#include <QPointer>

#include <memory>

class RVASuperMenu;

class RVAdjustHeaderViewController : public RVViewController,
                                     public RVToolbarHeaderProtocol,
                                     public RVToolbarStateModelObservingProtocol {
    Q_OBJECT
public:
    explicit RVAdjustHeaderViewController(QObject* parent = nullptr);
    ~RVAdjustHeaderViewController() override;

    void setMainModel(const std::shared_ptr<RVMainModelProtocol>& model) override;
    RVNotificationObserverList notificationObserversForMainModel() override;

    void setToolbarStateModel(const std::shared_ptr<RVToolbarStateModel>& model);
    void editingEnabledStateDidChange(RVToolbarStateModel*) override { validateFiltersButton(); }

    RVAbstractButton* addFiltersButton() { view(); return m_addFiltersButton; }
    RVAbstractButton* createPresetButton() { view(); return m_createPresetButton; }
    RVAbstractButton* restartEffectsButton() { view(); return m_restartEffectsButton; }
    RVAbstractButton* lensButton() { view(); return m_lensButton; }
    RVAbstractButton* transformButton() { view(); return m_transformButton; }
    RVAbstractButton* titleButton() { view(); return m_titleButton; }

    virtual bool activeLayerHasLensAndTransform() const;
    virtual void addFilters();
    virtual void showEffectsPopover(bool show);

    // The all-filters menu as the title button shows it (made afresh each time).
    std::unique_ptr<RVASuperMenu> makeAllFiltersMenu();
    void btnNamePressed();
    // Asks the window's look creation for a look of the active layer's filters.
    void createNewPreset();
    // The filters of `layer` go: it takes the empty workspace.
    static void deleteAllFilters(const RVLayerPtr& layer);
    // Leaves the lens or transform mode when the new active layer cannot be tuned there.
    void observeActiveLayerDidChange();
    void onLayersHaveBeenChanged();
    void validateFiltersButton();
    void validateButtons();

protected:
    QWidget* loadView() override;
    void viewDidLoad() override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool validModeForFiltersMenu() const;
    bool hasFilters() const;
    bool hiddenMark(std::int64_t mark) const;
    void executeMark(std::int64_t mark);

    std::shared_ptr<RVToolbarStateModel> m_toolbarStateModel;
    QPointer<RVAbstractButton> m_addFiltersButton, m_createPresetButton, m_restartEffectsButton, m_lensButton,
        m_transformButton, m_titleButton;
    std::unique_ptr<RVASuperMenu> m_menu;
    std::vector<RVObserverRegistration> m_observations;
};

class RVCorAdjustHeaderViewController : public RVAdjustHeaderViewController {
    Q_OBJECT
public:
    using RVAdjustHeaderViewController::RVAdjustHeaderViewController;
    bool activeLayerHasLensAndTransform() const override { return false; }
    void addFilters() override;
    void showEffectsPopover(bool show) override;
};
