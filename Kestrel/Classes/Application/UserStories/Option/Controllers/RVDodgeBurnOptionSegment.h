#pragma once
// The option bar of dodge and burn (mode 1003): the brush state (dodge, burn, erase), size (shown
// as the diameter), strength and softness with slider popovers and drag-to-adjust labels, Reset
// and Done. Every value lives in the application state's dodge-and-burn settings; the bar follows
// them through their notifications and does nothing outside the mode.
#include "Common/Controllers/RVViewController.h"

#include <QPointer>

class RVAbstractButton;
class RVDocument;
class RVDodgeBurnSettings;
class RVFineTuneTextField;
#include "Common/Menus/RVSingleSliderPopoverController.h"

class RVDodgeBurnOptionSegment : public RVViewController {
    Q_OBJECT
public:
    explicit RVDodgeBurnOptionSegment(QObject* parent = nullptr) : RVViewController(parent) {}

    RVNotificationObserverList notificationObserversForMainModel() override;
    std::shared_ptr<RVDodgeBurnSettings> settings() const;

    void onDodge();
    void onBurn();
    void onErase();
    void onSizeButtonClicked();
    void onStrengthButtonClicked();
    void onSoftnessButtonClicked();
    void onReset();
    void onDone();

    RVAbstractButton* dodgeButton() const { return m_dodgeButton; }
    RVAbstractButton* burnButton() const { return m_burnButton; }
    RVAbstractButton* eraseButton() const { return m_eraseButton; }
    RVAbstractButton* sizeButton() const { return m_sizeButton; }
    RVAbstractButton* strengthButton() const { return m_strengthButton; }
    RVAbstractButton* softnessButton() const { return m_softnessButton; }
    RVFineTuneTextField* sizeLabel() const { return m_sizeLabel; }
    RVFineTuneTextField* strengthLabel() const { return m_strengthLabel; }
    RVFineTuneTextField* softnessLabel() const { return m_softnessLabel; }
    RVSingleSliderPopoverController* sizeSliderPopoverController() const { return m_sizeSliderPopoverController; }

    void cursorDidChange();
    void stateDidChange();
    void strengthDidChange();
    void popoverDidOpen();
    void popoverDidClose();

protected:
    QWidget* loadView() override;
    void viewDidLoad() override;

private:
    std::shared_ptr<RVDocument> document() const;
    void configureFineTuneLabels();
    // "dodge and burn values: size 100, strength 50%, softness 100%, dodgeButton" in the debug log.
    void logValues() const;
    void openPopover(RVAbstractButton* anchor, long long min, long long max, long long def, double initial,
                     void (RVDodgeBurnSettings::*setter)(double), bool followCursor,
                     QPointer<RVSingleSliderPopoverController>& slot);

    QPointer<RVAbstractButton> m_dodgeButton, m_burnButton, m_eraseButton;
    QPointer<RVAbstractButton> m_sizeButton, m_strengthButton, m_softnessButton;
    QPointer<RVFineTuneTextField> m_sizeLabel, m_strengthLabel, m_softnessLabel;
    QPointer<RVSingleSliderPopoverController> m_sizeSliderPopoverController, m_strengthSliderPopoverController,
        m_softnessSliderPopoverController;
};
