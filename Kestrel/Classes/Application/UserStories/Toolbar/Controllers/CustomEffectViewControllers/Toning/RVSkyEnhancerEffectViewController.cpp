/*
 * Keeps one amount slider in step with the effect's Amount parameter and with the layer's answer
 * on whether it has sky. viewDidLoad builds the slider and configureView binds it, both ending in
 * updateUI, which copies the value and asks the layer. setViewModel observes the start and end of
 * processing in the document's image processor, and each of those notifications runs updateUI
 * again. The answer comes back through a callback, so the slider stays disabled after binding
 * until a nonzero flag arrives.
 */
#include "Controllers/CustomEffectViewControllers/Toning/RVSkyEnhancerEffectViewController.h"

#include "Controllers/CustomEffectViewControllers/Toning/RVToningEditorKit.h"

#include "Application/Document/Model/RVDocument.h"
#include "Common/Controls/RVCorvaneSliderView.h"

#include "RVCore/Protocols/RVEffectParameterProtocol.h"
#include "RVCore/Protocols/RVImageEffectProtocol.h"
#include "RVCore/Protocols/RVImageProcessorProtocol.h"
#include "RVCore/Protocols/RVLayerProtocol.h"
#include "RVCore/RVCoreNotifications.h"
#include "RVServices/RVSThreading.h"

#include <QVBoxLayout>

RVSkyEnhancerEffectViewController::RVSkyEnhancerEffectViewController(QObject* parent)
    : RVCustomEffectViewController(parent)
{
}

void RVSkyEnhancerEffectViewController::viewDidLoad()
{
    RVCustomEffectViewController::viewDidLoad();
    auto* column = new QVBoxLayout(contentView());
    column->setContentsMargins(8, 0, 8, 0);
    m_amountSlider = new RVCorvaneSliderView(contentView());
    m_amountSlider->setTitle(QStringLiteral("Amount"));
    column->addWidget(m_amountSlider);
    configureView();
}

void RVSkyEnhancerEffectViewController::configureView()
{
    // A model set before viewDidLoad finds no slider and leaves m_configuredEffect as it was; the
    // call at the end of viewDidLoad then picks that model up.
    if (!m_amountSlider)
        return;
    m_configuredEffect = viewModel() ? viewModel()->effect() : nullptr;
    RVToningEditorKit::bindSlider(m_amountSlider, paramDict().value(QStringLiteral("Amount")));
    m_amountSlider->setEnabled(false);   // until the engine has answered
    updateUI();
}

void RVSkyEnhancerEffectViewController::setViewModel(const std::shared_ptr<RVEffectViewModel>& viewModel)
{
    // Dropped ahead of the early return below, so a model without a document or image processor
    // leaves no observer on the former processor.
    m_startObservation.reset();
    m_endObservation.reset();
    RVCustomEffectViewController::setViewModel(viewModel);
    if ((viewModel ? viewModel->effect() : nullptr) != m_configuredEffect)
        configureView();
    const auto doc = document();
    if (!doc || !doc->imageProcessor())
        return;
    QPointer<RVSkyEnhancerEffectViewController> self(this);
    auto again = [self](const RVNotification&) {
        if (self)
            self->updateUI();
    };
    m_startObservation = RVNotificationCenter::defaultCenter().observe(RVImageProcessorDidStartProcessingNotification,
                                                                       doc->imageProcessorSender(), again);
    m_endObservation = RVNotificationCenter::defaultCenter().observe(RVImageProcessorDidEndProcessingNotification,
                                                                     doc->imageProcessorSender(), again);
}

void RVSkyEnhancerEffectViewController::updateUI()
{
    if (!m_amountSlider)
        return;
    if (const RVEffectParameterPtr amount = paramDict().value(QStringLiteral("Amount")))
        m_amountSlider->setValue(amount->value());
    const auto model = viewModel();
    const RVLayerPtr layer = model ? model->layer() : nullptr;
    if (!layer)
        return;
    QPointer<RVSkyEnhancerEffectViewController> self(this);
    // The callback may come after the editor is gone and need not come on the main thread, so the
    // slider is touched only inside the main thread block, where self is tested.
    layer->getHasSkyFlag([self](int64_t flag) {
        performMainThreadBlock([self, flag] {
            if (self && self->m_amountSlider)
                self->m_amountSlider->setEnabled(flag != 0);
        });
    });
}
