#pragma once
// The base of the editors whose "operation" button enters a canvas tuning mode for their effect
// (vignette centre 1001, bi-colour gradient 1002, dodge and burn 1003, graduated filters 1005,
// pipette 1006, sun rays 1009). A click makes the mode's settings object (or, for 1002 and 1005,
// hands the effect to the active filter model) and starts the transition; the button follows the
// mode machine: pushed only on the editor whose effect is being tuned.
//
// Subclasses answer modeForEffect() and makeEffectSettings(), and place operationButton() in
// their layout.
#include "Controllers/RVCustomEffectViewController/RVCustomEffectViewController.h"

#include "Common/Controllers/RVNotificationObserver.h"

#include <vector>

class RVAbstractButton;
class RVAppStateProtocol;

class RVSegmentModeEffectViewController : public RVCustomEffectViewController {
    Q_OBJECT
public:
    explicit RVSegmentModeEffectViewController(QObject* parent = nullptr);
    ~RVSegmentModeEffectViewController() override;

    // The push-on/push-off button, made on first use; pushed while this editor's mode runs for its
    // effect.
    RVAbstractButton* operationButton();

    // The canvas mode the button enters.
    virtual std::uint64_t modeForEffect() const = 0;
    // A new settings object of the editor's class (its effectSettingsClass); the base binds it to
    // the effect and layer when it is an RVFilterSettingsBinding.
    virtual std::shared_ptr<RVFilterSettingsProtocol> makeEffectSettings() const = 0;
    // The application-state accessor that hands the settings to the tuning mode.
    virtual QString effectSettingsPropertyName() const { return {}; }

    // The button's action; the button has already toggled its pushed state.
    void onOperation(RVAbstractButton* sender);
    // Sends the Esc command: the pipette, vignette and sun-ray modes go back to navigation, the
    // others apply.
    void closeOperation();
    bool shouldEnableOperationButton() const;

    virtual RVNotificationObserverList notificationObserversForMainModel();
    void setViewModel(const std::shared_ptr<RVEffectViewModel>& viewModel) override;

    void appTransitStart(const RVNotification& notification);
    void activeLayerDidChange(const RVNotification& notification);
    // Closes the mode when undo or redo leaves this editor's filter outside the active layer.
    virtual void historyCurrentLevelDidChange(const RVNotification& notification);

    // The effect the running or starting tuning mode works on, when it is one of this editor's.
    RVImageEffectPtr tunedEffect() const;

protected:
    std::shared_ptr<RVAppStateProtocol> appState() const;

private:
    void registerObservers();

    QPointer<RVAbstractButton> m_operationButton;
    std::vector<RVObserverRegistration> m_registrations;
    RVObserverRegistration m_historyObservation;
};
