#pragma once
// The observable wrapper of a document's image processor that the adjustment panels read (its
// active layer, visible filters, EXIF information). A document makes a new one per processor.
#include "RVCore/Protocols/RVCoreTypes.h"

#include <memory>

class RVImageProcessorViewModel {
public:
    explicit RVImageProcessorViewModel(RVImageProcessorPtr processor) : m_processor(std::move(processor)) {}
    virtual ~RVImageProcessorViewModel() = default;

    RVImageProcessorPtr processor() const { return m_processor; }
    void setProcessor(const RVImageProcessorPtr& processor) { m_processor = processor; }

private:
    RVImageProcessorPtr m_processor;
};

using RVImageProcessorViewModelPtr = std::shared_ptr<RVImageProcessorViewModel>;
