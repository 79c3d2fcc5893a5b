#pragma once
// One continuous parameter as a titled slider. The slider shows the parameter's visible range and
// writes back through the inverse mapping; a whole drag (press to release) is one history step.
#include "Controllers/RVParamViewController/RVParamViewController.h"

#include "Common/Controls/RVCorvaneSliderView.h"

#include <QPointer>


class RVContinuousParamViewController : public RVParamViewController {
    Q_OBJECT
public:
    static constexpr int kPreferredHeight = 34;

    explicit RVContinuousParamViewController(const RVEffectParameterPtr& parameter, QObject* parent = nullptr);
    ~RVContinuousParamViewController() override;

    RVCorvaneSliderView* sliderView() { view(); return m_slider; }
    bool handleBlackPixels() const { return m_handleBlackPixels; }
    void setHandleBlackPixels(bool handle);
    bool handleWhitePixels() const { return m_handleWhitePixels; }
    void setHandleWhitePixels(bool handle);
    void setHighlightedCallback(std::function<void(bool)> block) override;

    // Between the parameter's range and the visible one. An empty range on either side maps to
    // the other side's minimum, so nothing that is not a number reaches the slider or the engine.
    double visibleParamValueFromValue(double value) const;
    double paramValueFromVisibleValue(double visibleValue) const;
    double visibleMin() const;
    double visibleMax() const;

    int preferredHeight() const override { return kPreferredHeight; }
    static QFont sliderFont();


protected:
    QWidget* loadView() override;
    void viewDidLoad() override;
    void parameterDidChange() override { configureSlider(); }
    void parameterValueDidChange(const RVNotification&) override;
    void parameterValueReset(const RVNotification&) override;
    void parameterDisable(const RVNotification& notification) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void configureSlider();
    void configureSliderValueBlocks();
    void writeVisibleValue(double visibleValue);
    // Tells the document's overlay pixels manager that a clipping drag starts or ends.
    void setClipping(bool dragging);
    void endDrag();

    QPointer<RVCorvaneSliderView> m_slider;
    bool m_handleBlackPixels = false;
    bool m_handleWhitePixels = false;
    bool m_pressed = false;       // the mouse holds the slider: the bracket stays open until release
    bool m_inBracket = false;
    RVEffectParameterPtr m_bracketParameter;
};
