#pragma once
// The white balance editor of the "Temperature" and "Tint" parameters: a preset button with the
// effect's presets, a temperature slider on the Kelvin scale, a tint slider, and the pipette
// button (mode 1006). Moving a slider turns the preset into "Custom".
#include "Controllers/RVCustomEffectViewController/RVSegmentModeEffectViewController.h"

#include "RVFoundation/RVNotificationCenter.h"

#include <QPointer>

#include <functional>
#include <memory>

class RVASuperMenu;
class RVTCropDescription;
#include "Common/Controls/RVButton.h"
#include "Common/Controls/RVCorvaneSliderView.h"

// Posted by the pipette settings when the canvas stores a picked point; the object is the
// settings' effect.
inline const QString kRVPipetHotSpotNotification = QStringLiteral("kRVPipetHotSpotNotification");

class RVColorTemperatureEffectViewController : public RVSegmentModeEffectViewController {
    Q_OBJECT
public:
    // (value, reverse) → value: forward turns a slider position into Kelvin.
    using ValueMapper = std::function<double(double value, bool reverse)>;

    explicit RVColorTemperatureEffectViewController(QObject* parent = nullptr);
    ~RVColorTemperatureEffectViewController() override;

    static void registerEditor();

    std::uint64_t modeForEffect() const override { return 1006; }
    std::shared_ptr<RVFilterSettingsProtocol> makeEffectSettings() const override;
    QString effectSettingsPropertyName() const override { return QStringLiteral("pipetSettings"); }
    // The preset row and the two sliders at the heights they need.
    QSize preferredContentSize() override;

    void setViewModel(const std::shared_ptr<RVEffectViewModel>& viewModel) override;

    RVButton* collectionButton() { view(); return m_collectionButton; }
    RVCorvaneSliderView* temperatureSlider() { view(); return m_temperatureSlider; }
    RVCorvaneSliderView* tintSlider() { view(); return m_tintSlider; }
    RVASuperMenu* collectionMenu();
    RVEffectParameterPtr temperatureParameter() const { return m_temperatureParameter; }
    RVEffectParameterPtr tintParameter() const { return m_tintParameter; }
    // The Kelvin mapping when the temperature parameter holds Kelvin; empty for slider positions.
    ValueMapper valueMapper() const;

    void effectViewModelEffectParameterDidChange(RVEffectViewModel*, const QVariantMap& info) override;
    void effectViewModelEffectPresetDidChange(RVEffectViewModel*) override;
    void effectViewModelEffectDidResetParams(RVEffectViewModel*) override;

    void onCollectionButton();
    void collectionSelected(int index);
    void validateSelectedPreset();
    void configureCollectionMenu();
    void validateCollectionMenuWithIndex(int index);
    bool isDefaultValue() const;
    void validateHotSpot(const RVNotification& notification);
    void configureView();

    // Positions (0..1 along the track) of the gradient colours: colour `defaultIndex` sits at the
    // default, the others spread evenly below and above it, on the mapper's scale when given.
    static QList<double> colorLocations(double defaultValue, double minimumValue, double maximumValue, int colourCount,
                                        int defaultIndex, const ValueMapper& mapper = {});
    // Temperature and tint count as default when their whole parts match the defaults' (the
    // temperature first rounded to three decimals).
    static bool isDefaultTemperatureAndTint(double temperature, double defaultTemperature, double tint, double defaultTint);
    // The pipette's sample: the square of kPipetSampleSide pixels around a point of the cropped
    // picture, in image coordinates (origin at the bottom left), within the image.
    static constexpr int kPipetSampleSide = 5;
    static QRectF sampleRectForPoint(QPointF croppedPoint, const RVTCropDescription& crop, const QSizeF& imageSize);
    // Sets the temperature and tint that make the colour under the point neutral, as one undo
    // step; false when the engine finds no such setting.
    bool pickWhiteBalanceAt(QPointF point, const RVImageProcessorPtr& processor);

    // The pipette hot key: enters the pipette, or leaves it, when this editor is on screen and
    // edits the white balance of the active layer's develop filter while that filter shows.
    void pipetSwitchHandler();
    // A develop filter hidden while its pipette runs ends the pipette.
    void activeLayerDidChangeSublayers();
    // The active layer's develop filter when it, or one of its sublayers, holds the effect.
    static RVLayerPtr developLayerHoldingEffect(const RVLayerPtr& activeLayer, const RVImageEffectProtocol* effect);

protected:
    void viewDidLoad() override;

private:
    static constexpr int kMargin = 2, kSpacing = 3, kButtonRowHeight = 20;
    void configureSlider(RVCorvaneSliderView* slider, const RVEffectParameterPtr& parameter);
    void sliderMoved(const RVEffectParameterPtr& parameter, double sliderValue);
    void sliderReleased();
    double sliderValueOf(const RVEffectParameterPtr& parameter) const;
    void observeHotSpot();
    void addObservers();
    RVLayerPtr activeDevelopLayerWithEffect() const;

    QPointer<RVButton> m_collectionButton;
    QPointer<RVCorvaneSliderView> m_temperatureSlider, m_tintSlider;
    std::unique_ptr<RVASuperMenu> m_collectionMenu;
    RVEffectParameterPtr m_temperatureParameter, m_tintParameter;
    RVEffectParameterPtr m_dragged;   // the parameter of the slider being dragged
    RVObserverRegistration m_hotSpotObservation;
    RVObserverRegistration m_pipetSwitchObservation, m_sublayersObservation;
};
