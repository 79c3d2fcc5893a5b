#pragma once
// The option bar of clone and stamp: the brush picture, size (shown as the diameter), opacity and
// softness, each with a slider popover and a drag-to-adjust label, and Apply. Leaving the mode with
// Apply asks the settings to apply, which the canvas turns into a layer; any other way out adds
// nothing.
#include "Common/Controllers/RVViewController.h"

#include <QPointer>

class RVAbstractButton;
class RVCloneAndStampSettings;
class RVDocument;
class RVFineTuneTextField;
class RVSingleSliderPopoverController;

class RVCloneModeViewController : public RVViewController {
    Q_OBJECT
public:
    explicit RVCloneModeViewController(QObject* parent = nullptr) : RVViewController(parent) {}

    RVNotificationObserverList notificationObserversForMainModel() override;

    void btnDiametrPressed();
    void btnOpacityPressed();
    void btnSoftnessPressed();
    void onApply();
    void closeWithApply(bool apply);

    RVAbstractButton* diameterButton() const { return m_diameterButton; }
    RVAbstractButton* opacityButton() const { return m_opacityButton; }
    RVAbstractButton* softnessButton() const { return m_softnessButton; }
    RVAbstractButton* brushButton() const { return m_brushButton; }
    RVAbstractButton* applyButton() const { return m_applyButton; }
    RVFineTuneTextField* sizeFineTuneTextField() const { return m_sizeFineTuneTextField; }

protected:
    QWidget* loadView() override;
    void viewDidLoad() override;

private:
    std::shared_ptr<RVDocument> document() const;
    RVCloneAndStampSettings* settings() const;
    void adjustDiameterButton();
    void adjustOpacityButton();
    void adjustSoftnessButton();
    void updateBrushIcon();
    void configureFineTuneLabels();
    void popoverDidOpen();
    void popoverDidClose();
    void appTransitChangeCheck(bool apply);
    QCursor adjustCursor() const;

    QPointer<RVAbstractButton> m_diameterButton, m_opacityButton, m_softnessButton, m_brushButton, m_applyButton;
    QPointer<RVFineTuneTextField> m_sizeFineTuneTextField, m_opacityFineTuneTextField, m_softnessFineTuneTextField;
    QPointer<RVSingleSliderPopoverController> m_sizeSliderPopoverController, m_opacitySliderPopoverController,
        m_softnessSliderPopoverController;
};
