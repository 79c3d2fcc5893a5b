#pragma once
// The panel of the black-and-white channels effect: its presets, and its channels in tab groups
// under an advanced control that switches the panel between tall (192) and short (35) and tells
// the owner, so the filter list can measure the row again.
#include "Common/Controllers/RVViewController.h"
#include "RVCore/Protocols/RVCoreTypes.h"

#include <QPointer>

class RVBWHeaderViewController;
class RVButton;
class RVContainer;
class RVEffectParametersPresetsViewController;
class RVEffectParametersTabGroupsViewController;

class RVBWHeaderViewControllerProtocol {
public:
    virtual ~RVBWHeaderViewControllerProtocol() = default;
    virtual void mbHeaderHeightDidChangeWithItem(RVBWHeaderViewController* header) = 0;
};

class RVBWHeaderViewController : public RVViewController {
    Q_OBJECT
public:
    static constexpr int kTallHeight = 192;
    static constexpr int kShortHeight = 35;

    explicit RVBWHeaderViewController(QObject* parent = nullptr);
    ~RVBWHeaderViewController() override;

    RVImageEffectPtr effect() const { return m_effect; }
    // A different effect is kept and the embedded controllers are made again.
    void setEffect(const RVImageEffectPtr& effect);
    // Not owned; the owner outlives the panel.
    void setDelegate(RVBWHeaderViewControllerProtocol* delegate) { m_delegate = delegate; }
    int64_t itemIndex() const { return m_itemIndex; }
    void setItemIndex(int64_t index) { m_itemIndex = index; }
    bool close() const { return m_close; }

    int heightForCurrentState() const { return m_close ? kShortHeight : kTallHeight; }
    RVEffectParametersTabGroupsViewController* tabGroupsViewController() const { return m_tabGroupsViewController; }
    RVEffectParametersPresetsViewController* presetsViewController() const { return m_presetsViewController; }
    void setTabGroupsViewController(RVEffectParametersTabGroupsViewController* controller);
    void setPresetsViewController(RVEffectParametersPresetsViewController* controller);
    RVButton* advancedButton() const { return m_advancedButton; }

    // The advanced control's action.
    void onAdvanced();

protected:
    QWidget* loadView() override;
    void viewDidLoad() override;

private:
    void configure();
    void validateHeightConstraint();

    RVImageEffectPtr m_effect;
    RVBWHeaderViewControllerProtocol* m_delegate = nullptr;
    int64_t m_itemIndex = 0;
    bool m_close = false;
    QPointer<RVContainer> m_presetsView, m_tabGroupsView;
    QPointer<QWidget> m_advancedView;
    QPointer<RVButton> m_advancedButton;
    RVEffectParametersTabGroupsViewController* m_tabGroupsViewController = nullptr;
    RVEffectParametersPresetsViewController* m_presetsViewController = nullptr;
};
