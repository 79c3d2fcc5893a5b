#pragma once
// The option bar of free transform: width and height fields, aspect lock, angle (slider popover
// and drag-to-adjust label), mirrors, a quarter turn, Reset, Cancel and Done. The bar asks the
// canvas for size and angle changes through the transform settings and places the layer itself
// for mirrors, turns and Reset. Leaving the mode closes the tool's own history: its work becomes
// one "Free Transform: Apply" step of the document's history, or is taken back.
#include "Common/Controllers/RVViewController.h"

#include "Service/Settings/RVCropNumberFormatters.h"

#include "RVServices/Views/RVAbstractButton.h"

#include <QLineEdit>
#include <QPointer>

#include <vector>

class RVAppStateProtocol;
class RVDocumentProtocol;
class RVFineTuneTextField;
class RVSingleSliderPopoverController;
class RVTransformSettings;

class RVTransformModeViewController : public RVViewController {
    Q_OBJECT
public:
    explicit RVTransformModeViewController(QObject* parent = nullptr) : RVViewController(parent) {}
    ~RVTransformModeViewController() override;

    RVNotificationObserverList notificationObserversForMainModel() override;

    void widthChanged() { sizeChanged(true); }
    void heightChanged() { sizeChanged(false); }
    void onLockButtonClick();
    void showAngleSlider();
    void updateAngleWithValue(double degrees);
    void onFlipHorizontal();
    void onFlipVertical();
    void onRotateLeft();
    void btnResetPressed();
    void doneButtonClick();
    void cancelButtonClick();

    QLineEdit* widthTextField() const { return m_widthTextField; }
    QLineEdit* heightTextField() const { return m_heightTextField; }
    RVAbstractButton* lockButton() const { return m_lockButton; }
    RVAbstractButton* doneButton() const { return m_doneButton; }
    const RVCropTransformNumberFormatter& widthFormatter() const { return m_widthFormatter; }
    const RVCropTransformNumberFormatter& heightFormatter() const { return m_heightFormatter; }

protected:
    QWidget* loadView() override;
    void viewDidLoad() override;

private:
    std::shared_ptr<RVDocumentProtocol> document() const;
    std::shared_ptr<RVAppStateProtocol> appState() const;
    RVTransformSettings* settings() const;
    void sizeChanged(bool width);
    bool validateField(QLineEdit* field, const RVCropTransformNumberFormatter& formatter);
    void updateTransformInfo();
    void adjustTextFieldsMaxValues();
    void appTransitChangeCheck(bool apply);

    QPointer<QLineEdit> m_widthTextField, m_heightTextField;
    QPointer<RVAbstractButton> m_angleValueBtn, m_lockButton, m_doneButton, m_cancelButton;
    QPointer<RVFineTuneTextField> m_angleFineTuneTextField;
    QPointer<RVSingleSliderPopoverController> m_angleSliderPopoverController;
    RVCropTransformNumberFormatter m_widthFormatter, m_heightFormatter;
};
