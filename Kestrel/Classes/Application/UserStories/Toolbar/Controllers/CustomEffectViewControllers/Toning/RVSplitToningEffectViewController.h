#pragma once
// The split toning editor: amount, the hue and saturation of the highlight and shadow tints, the
// balance between them, and a swatch beside each hue showing its tint.
#include "Controllers/RVCustomEffectViewController/RVCustomEffectViewController.h"
#include "Common/Controls/RVCorvaneSliderView.h"

#include <QColor>
#include <QPointer>


class RVSplitToningEffectViewController : public RVCustomEffectViewController {
    Q_OBJECT
public:
    explicit RVSplitToningEffectViewController(QObject* parent = nullptr);

    void setViewModel(const std::shared_ptr<RVEffectViewModel>& viewModel) override;
    QSize preferredContentSize() override { return QSize(0, 237); }

    void effectViewModelEffectParameterDidChange(RVEffectViewModel*, const QVariantMap& info) override;
    // A reset reports no parameter: every slider and both swatches follow.
    void effectViewModelEffectDidResetParams(RVEffectViewModel* model) override { effectViewModelEffectParameterDidChange(model, {}); }

    // The swatch of a tint: hue and saturation as fractions of their sliders' maxima, brightness
    // 0.9 × saturation + 0.1. The end colour of a saturation track is the hue at full strength.
    static QColor swatchColor(double hue, double hueMaximum, double saturation, double saturationMaximum);
    static QColor saturationTrackEnd(double hue, double hueMaximum);

    void configureView();
    void configureSliderForParameter(const RVEffectParameterPtr& parameter);
    void updateUI();

    RVCorvaneSliderView* amountSlider() const { return m_amountSlider; }
    RVCorvaneSliderView* highlightsHueSlider() const { return m_highlightsHueSlider; }
    RVCorvaneSliderView* highlightsSatSlider() const { return m_highlightsSatSlider; }
    RVCorvaneSliderView* shadowsHueSlider() const { return m_shadowsHueSlider; }
    RVCorvaneSliderView* shadowsSatSlider() const { return m_shadowsSatSlider; }
    RVCorvaneSliderView* balanceSlider() const { return m_balanceSlider; }
    QColor highlightsColor() const;
    QColor shadowsColor() const;
    QColor highlightsTrackEnd() const { return m_highlightsTrackEnd; }

protected:
    void viewDidLoad() override;

private:
    void recolour(bool highlights, bool track);

    QPointer<RVCorvaneSliderView> m_amountSlider, m_highlightsHueSlider, m_highlightsSatSlider, m_shadowsHueSlider,
        m_shadowsSatSlider, m_balanceSlider;
    QPointer<QWidget> m_highlightsColorView, m_shadowsColorView;
    QColor m_highlightsTrackEnd, m_shadowsTrackEnd;
    RVImageEffectPtr m_configuredEffect;
};
