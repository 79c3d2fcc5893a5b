#pragma once
// The generic editor of one effect: a column of parameter rows made from the effect's description.
// Continuous parameters get a slider row; the other kinds of control are not listed.
#include "Controllers/RVAdjustViewController/RVEffectViewModel.h"

#include "RVServices/Views/RVSViewController.h"

#include <QList>
#include <QPointer>
#include <QVBoxLayout>

class RVContinuousParamViewController;

class RVEffectViewController : public RVSViewController, public RVEffectViewModelObservingProtocol {
    Q_OBJECT
public:
    explicit RVEffectViewController(QObject* parent = nullptr);
    ~RVEffectViewController() override;

    std::shared_ptr<RVEffectViewModel> viewModel() const { return m_viewModel; }
    void setViewModel(const std::shared_ptr<RVEffectViewModel>& viewModel);
    QList<RVContinuousParamViewController*> controllers() const { return m_controllers; }
    int preferredHeight();

    // Every row back to the engine's values (after undo, resets with notifications off).
    void reloadValues();

    void effectViewModelEffectDidResetParams(RVEffectViewModel*) override { reloadValues(); }
    void effectViewModelEffectPresetDidChange(RVEffectViewModel*) override { reloadValues(); }

protected:
    QWidget* loadView() override;

private:
    void rebuildRows();

    std::shared_ptr<RVEffectViewModel> m_viewModel;
    QList<RVContinuousParamViewController*> m_controllers;
    QPointer<QVBoxLayout> m_layout;
};
