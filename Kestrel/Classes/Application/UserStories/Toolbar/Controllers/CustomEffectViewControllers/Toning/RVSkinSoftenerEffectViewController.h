#pragma once
// The skin softener editor: the filter's parameter list and three pipettes. The operation button
// starts the list of picked colours afresh, the included and excluded pipettes add to it; one click
// on the canvas (mode 1006) stores the point and ends the pick.
#include "Controllers/CustomEffectViewControllers/Toning/RVParameterRows.h"
#include "Controllers/RVCustomEffectViewController/RVSegmentModeEffectViewController.h"

#include "RVFoundation/RVNotificationCenter.h"

#include <QPointF>

class RVButton;
class QVBoxLayout;

class RVSkinSoftenerEffectViewController : public RVSegmentModeEffectViewController {
    Q_OBJECT
public:
    explicit RVSkinSoftenerEffectViewController(QObject* parent = nullptr);

    std::uint64_t modeForEffect() const override;
    std::shared_ptr<RVFilterSettingsProtocol> makeEffectSettings() const override;
    QString effectSettingsPropertyName() const override { return QStringLiteral("pipetSettings"); }
    static constexpr int kButtonRoom = 42;
    QSize preferredContentSize() override { return QSize(0, m_rows.height() + kButtonRoom); }

    void setViewModel(const std::shared_ptr<RVEffectViewModel>& viewModel) override;
    RVNotificationObserverList notificationObserversForMainModel() override;

    // Tag 0 the operation button, 1 the included pipette, 2 the excluded one.
    void onPipette(std::uint64_t tag, bool pushed);
    // The hot spot of a pick, in the processor's canvas coordinates.
    void validateHotSpot(QPointF hotSpot);
    void appTransitStart(const RVNotification& notification);

    std::uint64_t pipetteActionType() const { return m_pipetteActionType; }
    QList<RVAbstractButton*> buttons();

protected:
    void viewDidLoad() override;
    void configureEffectItems() override;

private:
    RVParameterRows m_rows;
    QPointer<QVBoxLayout> m_column;
    QPointer<RVButton> m_includedColorsPipette, m_excludedColorsPipette;
    std::uint64_t m_pipetteActionType = 0;
    RVObserverRegistration m_hotSpotObservation;
};
