#pragma once
// The observable orientation of a document's image processor: listeners hear of every change the
// processor announces.
#include "RVClasses/RVAbstractModel.h"
#include "RVCore/Protocols/RVImageProcessorProtocol.h"
#include "RVFoundation/RVNotificationCenter.h"

#include <cstdint>
#include <memory>

class RVImageOrientationModel;

class RVImageOrientationObservingProtocol : public virtual RVAbstractModelObservingProtocol {
public:
    virtual void imageOrientationDidChange(RVImageOrientationModel* model) = 0;
};

class RVImageOrientationModel : public RVAbstractModel {
public:
    // Held weakly; a new processor replaces the observation of the old one.
    void setProcessor(const std::shared_ptr<RVImageProcessorProtocol>& processor);
    std::shared_ptr<RVImageProcessorProtocol> processor() const { return m_processor.lock(); }
    // The processor's EXIF orientation, 0 without one.
    std::int64_t orientation() const;
    void imageOrientationDidChange();

private:
    std::weak_ptr<RVImageProcessorProtocol> m_processor;
    RVObserverRegistration m_observation;
};
