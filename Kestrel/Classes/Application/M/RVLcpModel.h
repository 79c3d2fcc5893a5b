#pragma once
// Whether a lens-correction profile is known for the image of a processor.
#include "RVClasses/RVAbstractModel.h"
#include "RVCore/Protocols/RVCoreTypes.h"

class RVLcpModel : public RVAbstractModel {
public:
    explicit RVLcpModel(RVImageProcessorPtr processor) : m_processor(std::move(processor)) {}
    RVImageProcessorPtr processor() const { return m_processor; }
    void setProcessor(RVImageProcessorPtr processor) { m_processor = std::move(processor); }
    // No for a processor without image information.
    bool lcpAvailable() const;

private:
    RVImageProcessorPtr m_processor;
};
