#pragma once
// The observable wrapper of a document's image processor that the adjustment panels read: its
// active layer, the active layer's visible filters with their count, and its EXIF information. A
// document makes a new one per processor. Main thread only.
#include "RVClasses/RVAbstractModel.h"
#include "RVCore/Protocols/RVCoreTypes.h"
#include "RVCore/RVExifInfo.h"
#include "RVFoundation/RVNotificationCenter.h"

#include <QStringList>

#include <memory>
#include <vector>

class RVImageProcessorViewModel;

class RVToolbarModelObservingProtocol : public virtual RVAbstractModelObservingProtocol {
public:
    virtual void didChangeActiveLayer(RVImageProcessorViewModel*) {}
    virtual void didChangeFiltersCount(RVImageProcessorViewModel*) {}
    virtual void didChangeExifInfo(RVImageProcessorViewModel*) {}
    virtual void didChangeLoadingState(RVImageProcessorViewModel*) {}
};

class RVImageProcessorViewModel : public RVAbstractModel {
public:
    RVImageProcessorViewModel() : RVImageProcessorViewModel(nullptr) {}
    explicit RVImageProcessorViewModel(RVImageProcessorPtr processor);
    ~RVImageProcessorViewModel() override;

    RVImageProcessorPtr processor() const { return m_processor; }
    void setProcessor(const RVImageProcessorPtr& processor);

    RVLayerPtr activeLayer() const { return m_activeLayer; }
    void setActiveLayer(const RVLayerPtr& layer);
    // The active layer's filters that are not hidden.
    RVLayerList visibleLayers() const { return m_visibleLayers; }
    void setVisibleLayers(const RVLayerList& layers);
    // The active layer's filters as the engine counts them, hidden ones included.
    quint64 filtersCount() const { return m_filtersCount; }
    void setFiltersCount(quint64 count);
    RVExifInfo exifInfo() const { return m_exifInfo; }
    bool hasExifInfo() const { return m_hasExifInfo; }
    void setExifInfo(const RVExifInfo& info, bool present = true);
    QVariantMap loadingState() const;

    // The names observed on the active layer.
    static QStringList layerNotifications();

private:
    void subscribeForLayer(const RVLayerPtr& layer);
    void unsubscribeFromLayer();
    void onActiveLayerContentChange(const void* sender);
    void onImageProcessorDidUpdate();
    void takeExifFromProcessor();

    RVImageProcessorPtr m_processor;
    RVLayerPtr m_activeLayer;
    RVLayerList m_visibleLayers;
    quint64 m_filtersCount = 0;
    RVExifInfo m_exifInfo;
    bool m_hasExifInfo = false;
    std::vector<RVObserverRegistration> m_processorObservations;
    std::vector<RVObserverRegistration> m_layerObservations;
};

using RVImageProcessorViewModelPtr = std::shared_ptr<RVImageProcessorViewModel>;
