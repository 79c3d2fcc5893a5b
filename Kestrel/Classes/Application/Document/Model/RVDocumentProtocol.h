#pragma once
// What controllers of a window ask of its document beyond its services (RVMainModelProtocol): the
// image's identity, the processed thumbnail, the alternate history and whether there are unsaved
// changes.
#include "Common/Controllers/RVMainModelProtocol.h"
#include "RVCore/Protocols/RVCoreTypes.h"

#include <QString>
#include <QUrl>

#include <functional>
#include <memory>

class RVDocumentProtocol : public virtual RVMainModelProtocol {
public:
    virtual QString originalImagePath() const = 0;
    virtual QString originalImageName() const = 0;
    virtual void setOriginalImageName(const QString& name) = 0;
    virtual QUrl originalImageURL() = 0;
    // The saved document this one was read from or last saved as; empty for an image never saved.
    virtual QUrl fileURL() const = 0;

    virtual RVImagePtr processedThumbnail() const = 0;
    virtual void setProcessedThumbnail(const RVImagePtr& thumbnail) = 0;
    virtual RVHistoryManagerPtr alternateHistoryManager() const = 0;
    // A new manager for the processor, not yet the document's (a tool's own history).
    virtual RVHistoryManagerPtr newHistoryManager() = 0;
    virtual void setAlternateHistoryManager(const RVHistoryManagerPtr& manager) = 0;

    virtual void runBlockWithoutHistoryRegistration(const std::function<void()>& block) = 0;
    virtual bool hasChanges() = 0;
    virtual void resetChanges() = 0;
    virtual bool documentLoaded() const = 0;
    // Loads the image into the engine as the window moves into editing.
    virtual void loadModel() = 0;
};

// The document side of a window's main model; null for a model that is no document.
inline std::shared_ptr<RVDocumentProtocol> RVDocumentOf(const std::shared_ptr<RVMainModelProtocol>& model)
{
    return std::dynamic_pointer_cast<RVDocumentProtocol>(model);
}
