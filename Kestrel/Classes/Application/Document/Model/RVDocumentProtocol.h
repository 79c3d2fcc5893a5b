#pragma once
// What controllers of a window ask of its document: the image's identity, the engine processor,
// the history and whether there are unsaved changes.
#include "Common/Controllers/RVMainModelProtocol.h"
#include "RVCore/Protocols/RVCoreTypes.h"

#include <QString>
#include <QUrl>

#include <functional>

class RVDocumentProtocol : public virtual RVMainModelProtocol {
public:
    virtual QString originalImagePath() const = 0;
    virtual QString originalImageName() const = 0;
    virtual void setOriginalImageName(const QString& name) = 0;
    virtual QUrl originalImageURL() = 0;

    virtual RVImageProcessorPtr imageProcessor() const = 0;
    virtual RVImagePtr processedThumbnail() const = 0;
    virtual void setProcessedThumbnail(const RVImagePtr& thumbnail) = 0;
    // The alternate manager while one is set, else the document's own (made on first use).
    virtual RVHistoryManagerPtr historyManager() = 0;
    virtual RVHistoryManagerPtr alternateHistoryManager() const = 0;
    virtual void setAlternateHistoryManager(const RVHistoryManagerPtr& manager) = 0;

    virtual void runBlockWithoutHistoryRegistration(const std::function<void()>& block) = 0;
    virtual bool hasChanges() = 0;
    virtual void resetChanges() = 0;
    virtual bool documentLoaded() const = 0;
};
