#pragma once
// Two one-slider panels bound to an engine layer, 0…100 on the slider for the layer's 0…1:
// "Amount" (how strongly the layer applies; can be re-bound) and "Filters Amount" (how strongly
// its filters apply; bound for life). Both follow changes made elsewhere.
#include "Common/Controllers/RVViewController.h"
#include "Common/Controls/RVCorvaneSliderView.h"
#include "RVCore/Protocols/RVCoreTypes.h"
#include "RVFoundation/RVNotificationCenter.h"

#include <QPointer>

class RVLayerAmountSliderBase : public RVViewController {
    Q_OBJECT
public:
    RVLayerPtr layer() const { return m_layer; }
    RVCorvaneSliderView* sliderView() { view(); return m_slider; }

protected:
    RVLayerAmountSliderBase(const QString& title, QObject* parent);
    QWidget* loadView() override;
    void viewDidLoad() override;
    // Binds and configures the slider; nothing is observed for a null layer.
    void bind(const RVLayerPtr& layer);
    virtual double engineValue() const = 0;
    virtual void setEngineValue(double value) = 0;
    virtual double defaultSliderValue() const = 0;
    virtual QString notificationName() const = 0;

    RVLayerPtr m_layer;

private:
    void configureSlider();

    QString m_title;
    QPointer<RVCorvaneSliderView> m_slider;
    RVObserverRegistration m_observation;
};

class RVLayerAmountViewController : public RVLayerAmountSliderBase {
    Q_OBJECT
public:
    explicit RVLayerAmountViewController(const RVLayerPtr& layer, QObject* parent = nullptr);
    void setLayer(const RVLayerPtr& layer);

protected:
    double engineValue() const override;
    void setEngineValue(double value) override;
    double defaultSliderValue() const override { return m_defaultValue; }
    QString notificationName() const override;

private:
    double m_defaultValue = 100;
};

class RVLayerEffectsAmountViewController : public RVLayerAmountSliderBase {
    Q_OBJECT
public:
    explicit RVLayerEffectsAmountViewController(const RVLayerPtr& layer, QObject* parent = nullptr);

protected:
    double engineValue() const override;
    void setEngineValue(double value) override;
    double defaultSliderValue() const override { return 100; }
    QString notificationName() const override;
};
