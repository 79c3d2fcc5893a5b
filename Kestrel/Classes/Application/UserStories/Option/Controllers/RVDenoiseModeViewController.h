#pragma once
// The bar of the denoise mode: the strength preset (chosen for the photo's ISO speed at first),
// the amount of the noise-reduction layer, Done and Cancel. Done renders the working copy and adds
// it as the image layer "Denoise Layer" above the active layer, with one undo step; Cancel throws
// the working copy away. Both end the mode's hold and progress, also when the engine fails or does
// not answer in time.
#include "RVOptionBarKit.h"

#include "Common/Controllers/RVViewController.h"
#include "Common/Menus/RVASuperMenu.h"
#include "Service/Settings/RVDenoisePreset.h"

#include "RVFoundation/RVNotificationCenter.h"
#include "RVFoundation/RVScheduler.h"
#include "RVServices/Views/RVSSliderView.h"

#include <QPointer>

#include <memory>
#include <vector>

class RVAppStateProtocol;
class RVDocumentProtocol;

inline const QString kRVDenoisePresetChangedNotification = QStringLiteral("kRVDenoisePresetChangedNotification");

class RVDenoiseModeViewController : public RVViewController {
    Q_OBJECT
public:
    // How long Done waits for the engine's full-size render and the new layer's pixels.
    static constexpr double kApplyTimeout = 120;

    explicit RVDenoiseModeViewController(QObject* parent = nullptr);
    ~RVDenoiseModeViewController() override;

    // The presets this bar offers (the bundle's unless set, for tests).
    const QList<RVDenoisePreset>& strengthPresets() const { return m_strengthPresets; }
    void setStrengthPresets(const QList<RVDenoisePreset>& presets) { m_strengthPresets = presets; }
    int selectedStrengthPreset() const { return m_selected; }
    bool isTuned() const { return m_tuned; }

    void tune();
    int strengthPresetForCurrentISO() const;
    void applyStrengthPreset(int index);
    void setAmountFromSlider(double value);
    void adjustUI();
    void btnStrengthPressed();
    void btnDonePressed();
    void cancelButtonClick();
    void closeWithApply(bool apply);

    RVAbstractButton* btnStrenthPresets() const { return m_btnStrenthPresets; }
    RVAbstractButton* btnDone() const { return m_btnDone; }
    RVSSliderView* sliderView() const { return m_sliderView; }

protected:
    QWidget* loadView() override;
    void viewDidLoad() override;

private:
    std::shared_ptr<RVDocumentProtocol> document() const;
    std::shared_ptr<RVAppStateProtocol> appState() const;
    void updateBtnStrenthPresetsTitle();
    void applyAndSetAdjustMode();
    void cancelAndSetAdjustMode();
    // Ends what the mode's leaving holds: the layer's history step, the progress and the hold.
    void finishLeaving(bool historyOpened);
    void logShownControls();

    QList<RVDenoisePreset> m_strengthPresets;
    int m_selected = -1;
    bool m_tuned = false;
    bool m_holding = false;
    QPointer<RVAbstractButton> m_btnDone, m_btnCancel, m_btnStrenthPresets;
    QPointer<RVSSliderView> m_sliderView;
    std::unique_ptr<RVASuperMenu> m_presetMenu;
    std::vector<RVObserverRegistration> m_observers;
    std::shared_ptr<bool> m_applying;
    RVTaskToken m_applyTimeout = 0;
};
