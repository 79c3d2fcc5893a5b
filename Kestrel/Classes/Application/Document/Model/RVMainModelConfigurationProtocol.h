#pragma once
// What a document class configures about itself: the engine processor it asks for, its window
// controllers and whether it shows the onboarding screen first.
#include <typeindex>

class RVMainModelConfigurationProtocol {
public:
    virtual ~RVMainModelConfigurationProtocol() = default;
    virtual std::type_index imageProcessorConcreteProtocol() const = 0;
    virtual void makeWindowControllers() = 0;
    virtual bool isShowUserOboarding() const = 0;
};
