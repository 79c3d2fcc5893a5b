#include "RVCore/RVEnginePost.h"

#include "RVCore/Protocols/RVHistoryManagerProtocol.h"
#include "RVFoundation/RVNotificationCenter.h"

void RVEnginePost::post(const QString& name, const void* sender, const RVImageProcessorProtocol* processor,
                        const QVariantMap& userInfo)
{
    if (processor && !processor->notify())
        return;
    RVNotificationCenter::defaultCenter().postOnMainThread(name, sender, userInfo);
}

void RVEnginePost::recordChange(const RVImageProcessorProtocol* processor)
{
    if (!processor)
        return;
    if (auto history = processor->historyManager())
        history->recordChange();
}
