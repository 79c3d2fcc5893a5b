#pragma once
// The sky enhancer editor: one amount slider, enabled only while the engine sees sky in the
// layer's picture. The question is asked again whenever processing starts or ends and whenever a
// parameter changes.
#include "Controllers/RVCustomEffectViewController/RVCustomEffectViewController.h"
#include "Common/Controls/RVCorvaneSliderView.h"

#include "RVFoundation/RVNotificationCenter.h"

#include <QPointer>


class RVSkyEnhancerEffectViewController : public RVCustomEffectViewController {
    Q_OBJECT
public:
    explicit RVSkyEnhancerEffectViewController(QObject* parent = nullptr);

    QSize preferredContentSize() override { return QSize(0, 21 + 12); }
    void setViewModel(const std::shared_ptr<RVEffectViewModel>& viewModel) override;
    void configureView();
    void updateUI();
    void effectViewModelEffectParameterDidChange(RVEffectViewModel*, const QVariantMap&) override { updateUI(); }

    RVCorvaneSliderView* amountSlider() const { return m_amountSlider; }

protected:
    void viewDidLoad() override;

private:
    QPointer<RVCorvaneSliderView> m_amountSlider;
    RVImageEffectPtr m_configuredEffect;
    RVObserverRegistration m_startObservation, m_endObservation;
};
