#pragma once
// The option bar of the mask brush: draw and erase, the mask overlay, the brush picture, size,
// softness and opacity as buttons with slider popovers and as drag labels, the mask-tool menu, the
// mask functions, Reset (back to the mask as it was when editing of the layer began) and Done.
// Every value lives in the window's brush settings; the bar mirrors them through notifications.
#include "Common/Controllers/RVViewController.h"

#include "RVCore/Protocols/RVCoreTypes.h"

#include <QPointer>
#include "RVBrushControlController.h"
#include "RVBrushToolSelectionController.h"
#include "RVMaskFunctionsController.h"
#include "RVOptionBarKit.h"
#include "Common/Menus/RVSingleSliderPopoverController.h"

class RVBrushSettings;
class RVDocument;

class RVDrawingModeController : public RVViewController {
    Q_OBJECT
public:
    explicit RVDrawingModeController(QObject* parent = nullptr) : RVViewController(parent) {}

    void setMainModel(const std::shared_ptr<RVMainModelProtocol>& model) override;
    RVNotificationObserverList notificationObserversForMainModel() override;

    // Actions.
    void buttonDrawClick(RVAbstractButton* sender);
    void buttonEraseClick();
    void doneButtonClick();
    void onReset() { resetToInitialMask(); }
    void showMaskClick();
    // The brush presets, sliders and pen switches below the brush button.
    void brushButtonClicked();
    RVBrushControlController* brushControl() const { return m_brushControl; }
    void selectBrushToolButtonClicked(QWidget* sender);
    void btnSizePressed(QWidget* sender);
    void btnSoftnessPressed(QWidget* sender);
    void btnOpacityPressed(QWidget* sender);

    // Mirrors of the settings.
    void brushSettingsDidChange();
    void brushSettingsStateDidChange();
    void brushSettingsShowMaskDidChange();
    void updateValueButtons();
    void updateBrushIcon();

    void saveInitialMask();
    void resetToInitialMask();

    RVAbstractButton* drawButton() const { return m_drawButton; }
    RVAbstractButton* eraseButton() const { return m_eraseButton; }
    RVAbstractButton* showMaskButton() const { return m_showMaskButton; }
    RVAbstractButton* btnSize() const { return m_btnSize; }
    RVAbstractButton* btnSoftness() const { return m_btnSoftness; }
    RVAbstractButton* btnOpacity() const { return m_btnOpacity; }
    RVFineTuneTextField* sizeLabel() const { return m_sizeLabel; }
    RVFineTuneTextField* softnessLabel() const { return m_softnessLabel; }
    RVFineTuneTextField* opacityLabel() const { return m_opacityLabel; }
    RVSingleSliderPopoverController* sizeSliderPopoverController() const { return m_sizePopover; }
    RVSingleSliderPopoverController* softnessSliderPopoverController() const { return m_softnessPopover; }
    RVSingleSliderPopoverController* opacitySliderPopoverController() const { return m_opacityPopover; }
    RVMaskFunctionsController* maskFunctions() const { return m_maskFunctions; }
    RVMaskBufferPtr initialMask() const { return m_initialMask; }

protected:
    QWidget* loadView() override;
    void viewDidLoad() override;

private:
    std::shared_ptr<RVDocument> document() const;
    RVBrushSettings* settings() const;
    void configureFineTuneLabels();
    void popoverOpened(bool open);

    QPointer<RVAbstractButton> m_showMaskButton, m_drawButton, m_eraseButton, m_brushButton;
    QPointer<RVAbstractButton> m_btnSize, m_btnSoftness, m_btnOpacity, m_toolButton;
    QPointer<RVFineTuneTextField> m_sizeLabel, m_softnessLabel, m_opacityLabel;
    QPointer<RVSingleSliderPopoverController> m_sizePopover, m_softnessPopover, m_opacityPopover;
    QPointer<RVBrushToolSelectionController> m_brushToolSelectionController;
    QPointer<RVMaskFunctionsController> m_maskFunctions;
    QPointer<RVBrushControlController> m_brushControl;
    QPointer<QWidget> m_brushPopup;
    RVMaskBufferPtr m_initialMask;
};
