#pragma once
// The row of one continuous parameter: a titled slider over the parameter's visible range. A drag
// writes the engine parameter at every movement, inside one continuous-change bracket from the
// first movement to the release, so the drag is one history step. The slider follows the engine
// (undo, resets, presets) and greys out on the disable notification.
#include "RVCore/Protocols/RVCoreTypes.h"
#include "RVFoundation/RVNotificationCenter.h"

#include "RVServices/Views/RVSViewController.h"

#include <QPointer>

class RVCorvaneSliderView;

class RVContinuousParamViewController : public RVSViewController {
    Q_OBJECT
public:
    static constexpr int kRowHeight = 34;

    explicit RVContinuousParamViewController(RVEffectParameterPtr parameter, QObject* parent = nullptr);
    ~RVContinuousParamViewController() override;

    RVEffectParameterPtr parameter() const { return m_parameter; }
    RVCorvaneSliderView* sliderView();
    int preferredHeight() const { return kRowHeight; }

    // The mapping between the parameter's range and the range the slider shows.
    double visibleParamValueFromValue(double value) const;
    double paramValueFromVisibleValue(double visible) const;

    // Moves the slider to the parameter's value.
    void parameterValueDidChange();
    void parameterDisable(bool disabled);

protected:
    QWidget* loadView() override;

private:
    void configureSlider();
    void configureSliderValueBlocks();
    double visibleMin() const;
    double visibleMax() const;

    RVEffectParameterPtr m_parameter;
    QPointer<RVCorvaneSliderView> m_slider;
    std::vector<RVObserverRegistration> m_observations;
};
