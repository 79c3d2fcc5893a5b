#pragma once
// The option bars of the gradient (mode 9) and radial (mode 10) masks. The canvas draws the
// gradient into the edited layer's mask; the bar keeps the mask the layer had when it took it, and
// when the mode is left or the edited layer changes it turns whatever was drawn into one undo step
// named for the mode. Reset puts the kept mask back.
#include "Common/Controllers/RVViewController.h"

#include "RVCore/Protocols/RVCoreTypes.h"

#include <QPointer>
#include "RVBrushToolSelectionController.h"
#include "RVServices/Views/RVAbstractButton.h"


class RVGradientModeController : public RVViewController {
    Q_OBJECT
public:
    explicit RVGradientModeController(QObject* parent = nullptr) : RVViewController(parent) {}

    virtual QString modeApplyHistoryName() const { return QStringLiteral("Gradient Mask: Apply"); }
    // Records the usage event of an applied mask; the radial bar reports the same event.
    void fireAppliedUsageEvent() const;

    void setMainModel(const std::shared_ptr<RVMainModelProtocol>& model) override;
    RVNotificationObserverList notificationObserversForMainModel() override;

    void applyButtonClicked(RVAbstractButton* sender);
    void onReset() { cancelGradient(); }
    void showMaskClick();
    void selectBrushToolButtonClicked(QWidget* sender);

    // Takes the processor's edited layer when it is another one than the bar's.
    void layerUpdated();
    void apply();
    void cancelGradient();
    void appTransitPreEscape();

    RVLayerPtr layer() const { return m_layer; }
    RVMaskBufferPtr mask() const { return m_mask; }
    RVAbstractButton* showMaskButton() const { return m_showMaskButton; }
    RVAbstractButton* applyButton() const { return m_applyButton; }

protected:
    QWidget* loadView() override;
    void viewDidLoad() override;
    virtual void addModeButtons(QWidget* bar, class QHBoxLayout* row) { (void)bar; (void)row; }

private:
    void brushSettingsShowMaskDidChange();

    QPointer<RVAbstractButton> m_showMaskButton, m_applyButton, m_toolButton;
    QPointer<RVBrushToolSelectionController> m_brushToolSelectionController;
    RVLayerPtr m_layer;
    RVMaskBufferPtr m_mask;
    // The history level when the layer was taken: the drawn steps above it become the one step.
    std::int64_t m_startLevel = -1;
    bool m_applying = false;
};

class RVRadialGradientModeController : public RVGradientModeController {
    Q_OBJECT
public:
    using RVGradientModeController::RVGradientModeController;
    QString modeApplyHistoryName() const override { return QStringLiteral("Radial Mask: Apply"); }
    // Never leaves the button disabled or pushed.
    void invertButtonClicked(RVAbstractButton* sender);

protected:
    void addModeButtons(QWidget* bar, QHBoxLayout* row) override;
};
