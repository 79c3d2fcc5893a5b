#pragma once
// The bar of the crop mode: the aspect-ratio menu with the custom ratios, the ratio lock, the crop
// width and height, the straightening angle (slider, popover and drag label, within ±45°), the
// guides, turns and mirrors of the image, Reset, Apply and Cancel. It edits the crop settings'
// description; Apply hands that description to the image processor.
#include "RVCropCustomRatioWindow.h"
#include "RVOptionBarKit.h"

#include "Common/Controllers/RVViewController.h"
#include "Common/Menus/RVASuperMenu.h"
#include "Common/Menus/RVSingleSliderPopoverController.h"
#include "Service/Settings/RVCropNumberFormatters.h"
#include "Service/Settings/RVCropRatios.h"

#include "RVClasses/RVTCropDescription.h"

#include "RVFoundation/RVNotificationCenter.h"
#include "RVFoundation/RVScheduler.h"
#include "RVServices/Views/RVSSliderView.h"

#include <QLineEdit>
#include <QPointer>
#include <QRectF>

#include <memory>
#include <vector>

class RVAppStateProtocol;

class RVCropModeSettings;

inline const QString kRVCropDescParamDidChangeNotification = QStringLiteral("RVCropDescParamDidChangeNotification");

class RVCropModeViewController : public RVViewController {
    Q_OBJECT
public:
    // How long Apply waits for the canvas to show the new crop before it lets the mode go on.
    static constexpr double kApplyTimeout = 10;

    explicit RVCropModeViewController(QObject* parent = nullptr);
    ~RVCropModeViewController() override;

    // Actions.
    void btnRatioPressed();
    void cropRatioMenuItemSelected(std::int64_t tag);
    void enterCustomAspectRatioPressed();
    // The custom dialog's answer: stores a new ratio, then applies it; always true.
    bool customRatioEntered(const QSizeF& ratio);
    void toggleLockButton();
    void widthChanged() { sizeFieldChanged(true); }
    void heightChanged() { sizeFieldChanged(false); }
    void btnAnglePressed();
    void updateAngleWithValue(double degrees);
    void endUpdatingAngle();
    void toggleGuides(bool goldenRatio);
    void rotateButtonClicked() { rotateFlip(0); }
    void flipHorButtonClicked() { rotateFlip(2); }
    void flipVertButtonClicked() { rotateFlip(3); }
    void btnResetPressed();
    void applyButtonClick();
    void cancelButtonClick();

    void applyAspectRatio(const QSizeF& ratio);
    void updateWithDescription(const RVTCropDescription& description);
    void validateMenuSelection();
    RVASuperMenu* cropRatioMenu();
    RVCropRatios::CustomRatioStore& customRatios() { return m_customRatios; }

    QLineEdit* widthTextField() const { return m_widthTextField; }
    QLineEdit* heightTextField() const { return m_heightTextField; }
    RVAbstractButton* btnRatio() const { return m_btnRatio; }
    RVAbstractButton* lockButton() const { return m_lockButton; }
    RVAbstractButton* angleValueBtn() const { return m_angleValueBtn; }
    RVAbstractButton* applyButton() const { return m_applyButton; }
    RVAbstractButton* ruleOfThirdsButton() const { return m_ruleOfThirdsButton; }
    RVAbstractButton* goldenRationButton() const { return m_goldenRationButton; }
    RVFineTuneTextField* angleFineTuneTextField() const { return m_angleFineTuneTextField; }
    RVSSliderView* angleSlider() const { return m_angleSlider; }
    RVCropCustomRatioWindow* cropRatioWindow() const { return m_cropRatioWindow; }
    const RVCropTransformNumberFormatter& widthFormatter() const { return m_widthFormatter; }

protected:
    QWidget* loadView() override;
    void viewDidLoad() override;

private:
    std::shared_ptr<RVAppStateProtocol> appState() const;
    RVCropModeSettings* settings() const;
    QSizeF canvasSize() const;
    void sizeFieldChanged(bool width);
    bool validateSizeField(QLineEdit* field, const RVCropTransformNumberFormatter& formatter);
    void configureRatioButtonWithRatio(const QSizeF& ratio);
    void refreshGuidesButtons();
    void announceChange(const QVariantMap& userInfo = {});
    void installRotation(double degrees, bool adjusting);
    void rotateFlip(std::int64_t operation);
    void appTransitChangeCheck(bool apply);
    void releaseHold();
    void logShownControls();
    void logShownMenuRows();

    QPointer<QLineEdit> m_widthTextField, m_heightTextField;
    QPointer<RVAbstractButton> m_angleValueBtn, m_btnRatio, m_ruleOfThirdsButton, m_goldenRationButton, m_lockButton,
        m_applyButton, m_cancelButton;
    QPointer<RVFineTuneTextField> m_angleFineTuneTextField;
    QPointer<RVSSliderView> m_angleSlider;
    QPointer<RVSingleSliderPopoverController> m_angleSliderPopoverController;
    QPointer<RVCropCustomRatioWindow> m_cropRatioWindow;
    std::unique_ptr<RVASuperMenu> m_cropRatioMenu;
    RVCropRatios::CustomRatioStore m_customRatios;
    RVCropTransformNumberFormatter m_widthFormatter{50, 99999}, m_heightFormatter{50, 99999};
    QRectF m_turnBase;      // the crop the current turn shrinks from
    QRectF m_lastTurnFit;   // what the last turn made of it
    std::vector<RVObserverRegistration> m_observers;
    std::vector<RVObserverRegistration> m_holdObservers;
    bool m_holding = false;
    RVTaskToken m_holdTimeout = 0;
};
