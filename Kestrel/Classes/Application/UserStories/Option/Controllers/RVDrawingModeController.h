#pragma once
// The option bar of the mask brush: draw and erase, the mask overlay, the brush picture, size,
// softness and opacity as buttons with slider popovers and as drag labels, the mask-tool menu, the
// mask functions, Reset (back to the mask as it was when editing of the layer began) and Done.
// Every value lives in the window's brush settings; the bar mirrors them through notifications.
#include "Common/Controllers/RVViewController.h"

#include "Service/Settings/RVBaseSettings.h"

#include "RVCore/Protocols/RVCoreTypes.h"

#include <QPointer>
#include "RVBrushControlController.h"
#include "RVBrushToolSelectionController.h"
#include "RVMaskFunctionsController.h"
#include "RVOptionBarKit.h"
#include "RVSliderPopoverRow.h"

class RVBrushSettings;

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
    RVBrushControlController* brushControl() const { return m_brushPanel.controller(); }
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
    RVAbstractButton* btnSize() const { return m_sizeRow ? m_sizeRow->button() : nullptr; }
    RVAbstractButton* btnSoftness() const { return m_softnessRow ? m_softnessRow->button() : nullptr; }
    RVAbstractButton* btnOpacity() const { return m_opacityRow ? m_opacityRow->button() : nullptr; }
    RVFineTuneTextField* sizeLabel() const { return m_sizeRow ? m_sizeRow->label() : nullptr; }
    RVFineTuneTextField* softnessLabel() const { return m_softnessRow ? m_softnessRow->label() : nullptr; }
    RVFineTuneTextField* opacityLabel() const { return m_opacityRow ? m_opacityRow->label() : nullptr; }
    RVSingleSliderPopoverController* sizeSliderPopoverController() const { return m_sizeRow ? m_sizeRow->popover() : nullptr; }
    RVSingleSliderPopoverController* softnessSliderPopoverController() const
    {
        return m_softnessRow ? m_softnessRow->popover() : nullptr;
    }
    RVSingleSliderPopoverController* opacitySliderPopoverController() const
    {
        return m_opacityRow ? m_opacityRow->popover() : nullptr;
    }
    RVMaskFunctionsController* maskFunctions() const { return m_maskFunctions; }
    RVMaskBufferPtr initialMask() const { return m_initialMask; }

protected:
    QWidget* loadView() override;
    void viewDidLoad() override;

private:
    RVBrushSettings* settings() const;
    // A value row of the brush; `diameter`: shown and slid as twice the radius the settings hold.
    RVSliderPopoverRow* makeRow(const char* caption, const QString& name, const QString& buttonName, QWidget* bar,
                                RVSettingRange (RVBaseSettings::*range)() const, double (RVBaseSettings::*getter)() const,
                                void (RVBaseSettings::*setter)(double), bool diameter);
    void setLabelCursorsEnabled(bool enabled);

    QPointer<RVAbstractButton> m_showMaskButton, m_drawButton, m_eraseButton, m_brushButton, m_toolButton;
    QPointer<RVSliderPopoverRow> m_sizeRow, m_softnessRow, m_opacityRow;
    QPointer<RVBrushToolSelectionController> m_brushToolSelectionController;
    QPointer<RVMaskFunctionsController> m_maskFunctions;
    RVBrushControlPopup m_brushPanel;
    RVMaskBufferPtr m_initialMask;
};
