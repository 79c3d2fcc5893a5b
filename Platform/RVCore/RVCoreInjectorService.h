#pragma once
// The core framework's injector: makes processors, history managers and images by protocol.
// Product injectors derive from it and fall back to it for the engine protocols.
#include "RVClasses/RVBaseInjectorService.h"
#include "RVCore/Protocols/RVCoreTypes.h"

#include <QVariantMap>

#include <type_traits>

class RVCoreInjectorService : public RVBaseInjectorService {
public:
    // RVImageProcessorProtocol, RVCor18ImageProcessorProtocol, RVProject18ImageProcessorProtocol
    // and RVHistoryManagerProtocol; null for other protocols.
    template <class P>
    static std::shared_ptr<P> makeInstanceByProtocol()
    {
        if constexpr (std::is_base_of_v<P, RVProject18ImageProcessorProtocol>)
            return std::static_pointer_cast<P>(makeProcessor());
        else if constexpr (std::is_same_v<P, RVHistoryManagerProtocol>)
            return makeHistoryManager();
        else
            return std::shared_ptr<P>(RVBaseInjectorService::makeInstanceByProtocol<P>());
    }

    // RVImageProtocol with {"NSImageKey": QImage}; null for other protocols or a missing image.
    template <class P>
    static std::shared_ptr<P> makeInstanceByProtocol(const QVariantMap& params)
    {
        if constexpr (std::is_same_v<P, RVImageProtocol>)
            return makeImage(params);
        else
            return makeInstanceByProtocol<P>();
    }

    static std::shared_ptr<RVProject18ImageProcessorProtocol> makeProcessor();
    static RVHistoryManagerPtr makeHistoryManager();
    static RVImagePtr makeImage(const QVariantMap& params);
};
