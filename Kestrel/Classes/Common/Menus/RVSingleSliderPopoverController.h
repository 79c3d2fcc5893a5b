#pragma once
// The one-slider popover's content: a slider with a minimum, maximum, default and initial value,
// reporting changes and the end of a change; 127 points wide unless told otherwise.
#include "Common/Controllers/RVBundleViewController.h"
#include "RVServices/Views/RVSuperPopoverController.h"

#include <QCursor>
#include <QPointer>

#include <functional>
#include <optional>

#include "Common/Controls/RVCorvaneSliderView.h"

class RVSingleSliderPopoverController : public RVBundleViewController, public RVPopoverPresentingDataSource {
    Q_OBJECT
public:
    explicit RVSingleSliderPopoverController(QObject* parent = nullptr);

    std::optional<double> minValue, maxValue, defaultValue, fillFromValue, initialValue;
    std::function<void(double)> valueDidChangeBlock;
    std::function<void(double)> valueDidEndChangingBlock;
    double width = 0;

    RVCorvaneSliderView* sliderView() const { return m_slider; }
    RVSuperPopoverController* superPopoverController() const;
    void updateSliderValue(double value);
    void closePopover();
    // Call after the view has loaded: it replaces the slider's change handler.
    void setCursorUpdateBlock(std::function<QCursor()> block);
    void updateSliderSlidingCursor();

    QRectF selectedItemRectForSuperPopover(RVSuperPopoverController* popover) override;

protected:
    QWidget* loadView() override;
    void viewDidLoad() override;

private:
    QPointer<RVCorvaneSliderView> m_slider;
    std::function<QCursor()> m_cursorUpdateBlock;
};
