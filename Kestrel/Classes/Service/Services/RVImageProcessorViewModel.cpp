/*
 * Mirrors an image processor for the toolbar: its active layer, that layer's filters, its Exif
 * data and its loading state. Processor notifications lead to setActiveLayer() and
 * takeExifFromProcessor(), layer notifications to setVisibleLayers(). The setters compare before
 * they store, so repeated notifications with the same content cause no repeated layer, count or
 * Exif callbacks. Loading state is the exception and is announced on every update.
 */
#include "Service/Services/RVImageProcessorViewModel.h"

#include "RVCore/Protocols/RVImageProcessorProtocol.h"
#include "RVCore/Protocols/RVLayerProtocol.h"
#include "RVCore/RVCoreNotifications.h"

namespace {

// Null entries are dropped along with the hidden layers; the order is kept.
RVLayerList withoutHidden(const RVLayerList& layers)
{
    RVLayerList shown;
    for (const RVLayerPtr& layer : layers)
        if (layer && !layer->hidden())
            shown << layer;
    return shown;
}

} // namespace

RVImageProcessorViewModel::RVImageProcessorViewModel(RVImageProcessorPtr processor)
{
    setProcessor(processor);
}

RVImageProcessorViewModel::~RVImageProcessorViewModel() = default;

QStringList RVImageProcessorViewModel::layerNotifications()
{
    return {kRVLayerEffectDidChanged, RVLayerDidChangeSublayersNotification};
}

void RVImageProcessorViewModel::setProcessor(const RVImageProcessorPtr& processor)
{
    if (processor == m_processor && !m_processorObservations.empty())
        return;
    // Cleared before the pointer changes, because the active-layer callback dereferences
    // m_processor without a check and must not run once it is null.
    m_processorObservations.clear();
    m_processor = processor;
    if (m_processor) {
        auto& center = RVNotificationCenter::defaultCenter();
        const void* sender = m_processor.get();
        m_processorObservations.push_back(center.observe(kRVImageProcessorActiveLayerDidChange, sender,
                                                         [this](const RVNotification&) {
                                                             setActiveLayer(m_processor->activeLayer());
                                                         }));
        for (const QString& name : {kRVImageProcessorDidUpdate, kRVImageProcessorImageDidLoad})
            m_processorObservations.push_back(
                center.observe(name, sender, [this](const RVNotification&) { onImageProcessorDidUpdate(); }));
    }
    setActiveLayer(m_processor ? m_processor->activeLayer() : nullptr);
    // Needed although setActiveLayer() does this too: that method returns early if the layer is
    // the same, for instance null for both processors.
    takeExifFromProcessor();
}

void RVImageProcessorViewModel::setActiveLayer(const RVLayerPtr& layer)
{
    if (layer == m_activeLayer)
        return;
    unsubscribeFromLayer();
    m_activeLayer = layer;
    subscribeForLayer(layer);
    // The filters and the Exif data are brought up to date before didChangeActiveLayer goes out,
    // so its observers find them current. Count and Exif callbacks can therefore arrive ahead of
    // it.
    setVisibleLayers(layer ? layer->subLayers() : RVLayerList());
    takeExifFromProcessor();
    notifyObserversWithSelector(&RVToolbarModelObservingProtocol::didChangeActiveLayer);
}

void RVImageProcessorViewModel::subscribeForLayer(const RVLayerPtr& layer)
{
    if (!layer)
        return;
    auto& center = RVNotificationCenter::defaultCenter();
    // Any sender: a filter that is hidden or shown posts its own sublayer change, which changes
    // what the active layer shows.
    for (const QString& name : layerNotifications())
        m_layerObservations.push_back(center.observe(name, nullptr, [this](const RVNotification& n) {
            onActiveLayerContentChange(n.sender);
        }));
}

void RVImageProcessorViewModel::unsubscribeFromLayer()
{
    m_layerObservations.clear();
}

void RVImageProcessorViewModel::onActiveLayerContentChange(const void* sender)
{
    if (!m_activeLayer)
        return;
    // Since the subscription accepts any sender, changes are filtered here by address: the active
    // layer itself or one of its direct sublayers. Deeper layers do not count.
    bool concerns = sender == m_activeLayer.get();
    const RVLayerList filters = m_activeLayer->subLayers();
    for (const RVLayerPtr& filter : filters)
        concerns = concerns || sender == filter.get();
    if (concerns)
        setVisibleLayers(m_activeLayer->subLayers());
}

void RVImageProcessorViewModel::setVisibleLayers(const RVLayerList& layers)
{
    // `layers` are all the active layer's filters (the engine's visibleLayers leaves out hidden ones).
    // Compared after filtering, so a change of a hidden flag alone is seen.
    const RVLayerList shown = withoutHidden(layers);
    if (shown != m_visibleLayers)
        m_visibleLayers = shown;
    // Counts hidden filters too. Hiding one of three leaves two visible layers and a count of 3,
    // so no count callback is sent.
    setFiltersCount(quint64(layers.size()));
}

void RVImageProcessorViewModel::setFiltersCount(quint64 count)
{
    if (count == m_filtersCount)
        return;
    m_filtersCount = count;
    notifyObserversWithSelector(&RVToolbarModelObservingProtocol::didChangeFiltersCount);
}

void RVImageProcessorViewModel::setExifInfo(const RVExifInfo& info, bool present)
{
    // The presence flag is compared as well, so an image with empty Exif data is told apart from
    // no loaded image.
    if (info == m_exifInfo && present == m_hasExifInfo)
        return;
    m_exifInfo = info;
    m_hasExifInfo = present;
    notifyObserversWithSelector(&RVToolbarModelObservingProtocol::didChangeExifInfo);
}

void RVImageProcessorViewModel::takeExifFromProcessor()
{
    if (!m_processor || !m_processor->isLoaded()) {
        setExifInfo(RVExifInfo(), false);
        return;
    }
    setExifInfo(RVExifInfo::fromExif(m_processor->exifInfo()), true);
}

void RVImageProcessorViewModel::onImageProcessorDidUpdate()
{
    // A load gives the processor its active layer without a change of the active layer.
    if (m_processor)
        setActiveLayer(m_processor->activeLayer());
    takeExifFromProcessor();
    // Sent last, when the layer and the Exif data already match the processor.
    notifyObserversWithSelector(&RVToolbarModelObservingProtocol::didChangeLoadingState);
}

QVariantMap RVImageProcessorViewModel::loadingState() const
{
    return m_processor ? m_processor->loadedImageState() : QVariantMap();
}
