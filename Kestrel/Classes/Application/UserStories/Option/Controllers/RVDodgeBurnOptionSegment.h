#pragma once
// The option bar of dodge and burn (mode 1003): the brush state (dodge, burn, erase), size (shown
// as the diameter), strength and softness with slider popovers and drag-to-adjust labels, Reset
// and Done. Every value lives in the application state's dodge-and-burn settings; the bar follows
// them through their notifications and does nothing outside the mode.
#include "Common/Controllers/RVViewController.h"

#include "RVSliderPopoverRow.h"

#include <QPointer>

class RVAbstractButton;
class RVDodgeBurnSettings;
class RVFineTuneTextField;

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
    RVAbstractButton* sizeButton() const { return m_sizeRow ? m_sizeRow->button() : nullptr; }
    RVAbstractButton* strengthButton() const { return m_strengthRow ? m_strengthRow->button() : nullptr; }
    RVAbstractButton* softnessButton() const { return m_softnessRow ? m_softnessRow->button() : nullptr; }
    RVFineTuneTextField* sizeLabel() const { return m_sizeRow ? m_sizeRow->label() : nullptr; }
    RVFineTuneTextField* strengthLabel() const { return m_strengthRow ? m_strengthRow->label() : nullptr; }
    RVFineTuneTextField* softnessLabel() const { return m_softnessRow ? m_softnessRow->label() : nullptr; }
    RVSingleSliderPopoverController* sizeSliderPopoverController() const { return m_sizeRow ? m_sizeRow->popover() : nullptr; }

    void cursorDidChange();
    void stateDidChange();
    void strengthDidChange();
    void popoverDidOpen();
    void popoverDidClose();

protected:
    QWidget* loadView() override;
    void viewDidLoad() override;

private:
    // A value row named `name`: its slider popover over `range` (minimum, maximum, default).
    RVSliderPopoverRow* makeRow(const char* caption, const QString& name, QWidget* bar, const long long (&range)[3],
                                double (RVDodgeBurnSettings::*getter)() const, void (RVDodgeBurnSettings::*setter)(double),
                                std::function<QString(double)> title, bool followCursor);
    // "dodge and burn values: size 100, strength 50%, softness 100%, dodgeButton" in the debug log.
    void logValues() const;
    void setLabelsEnabled(bool enabled);

    QPointer<RVAbstractButton> m_dodgeButton, m_burnButton, m_eraseButton;
    QPointer<RVSliderPopoverRow> m_sizeRow, m_strengthRow, m_softnessRow;
};
