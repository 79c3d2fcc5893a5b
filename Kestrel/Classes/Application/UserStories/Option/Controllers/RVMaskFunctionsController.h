#pragma once
// Mask functions on the edited layer's mask: invert, fill, copy, paste, and sliders for its density
// and feather. The commands go through the document's mask commands (a mask of another image size
// is not pasted); without an edited layer nothing happens.
#include "Common/Controllers/RVViewController.h"

#include <QPointer>
#include "Common/Controls/RVCorvaneSliderView.h"
#include "RVServices/Views/RVAbstractButton.h"


class RVMaskFunctionsController : public RVViewController {
    Q_OBJECT
public:
    // The feather slider shows a tenth of the mask's feather.
    static constexpr double kFeatherScale = 10;

    explicit RVMaskFunctionsController(QObject* parent = nullptr) : RVViewController(parent) {}

    void setMainModel(const std::shared_ptr<RVMainModelProtocol>& model) override;
    RVNotificationObserverList notificationObserversForMainModel() override;

    void btnInvertPressed(RVAbstractButton* sender);
    void btnFillPressed(RVAbstractButton* sender);
    void btnCopyPressed(RVAbstractButton* sender);
    void btnPastePressed(RVAbstractButton* sender);
    void validateBtnPaste();
    void configureSliders();

    RVAbstractButton* btnPaste() const { return m_btnPaste; }
    RVCorvaneSliderView* sliderViewDensity() const { return m_sliderViewDensity; }
    RVCorvaneSliderView* sliderViewFeather() const { return m_sliderViewFeather; }

protected:
    QWidget* loadView() override;
    void viewDidLoad() override;

private:
    void btnPressed(RVAbstractButton* sender, std::int64_t mark);

    QPointer<RVAbstractButton> m_btnPaste;
    QPointer<RVCorvaneSliderView> m_sliderViewDensity;
    QPointer<RVCorvaneSliderView> m_sliderViewFeather;
};
