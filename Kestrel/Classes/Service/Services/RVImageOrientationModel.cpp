/*
 * Follows one image processor at a time and passes its orientation notifications on to the model's
 * own observers.
 */
#include "RVImageOrientationModel.h"

#include "RVCore/RVCoreNotifications.h"

void RVImageOrientationModel::setProcessor(const std::shared_ptr<RVImageProcessorProtocol>& processor)
{
    if (processor == m_processor.lock())
        return;
    // The old registration goes first, so the previous processor can no longer trigger this model.
    m_observation.reset();
    m_processor = processor;
    if (!processor)
        return;
    const void* sender = static_cast<const RVImageProcessorProtocol*>(processor.get());
    // The callback captures this, so the registration is kept as a member and must not outlive the
    // model.
    m_observation = RVNotificationCenter::defaultCenter().observe(kRVImageProcessorImageOrientationDidChange, sender,
                                                                  [this](const RVNotification&) { imageOrientationDidChange(); });
}

std::int64_t RVImageOrientationModel::orientation() const
{
    const auto processor = m_processor.lock();
    return processor ? processor->orientation() : 0;
}

void RVImageOrientationModel::imageOrientationDidChange()
{
    notifyObserversWithSelector(&RVImageOrientationObservingProtocol::imageOrientationDidChange);
}
