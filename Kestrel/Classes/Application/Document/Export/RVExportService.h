#pragma once
// The document's export renderer: every full-size image of the edit is rendered here, on a
// synchronised copy of the document's processor (or a processor the caller hands in), and the last
// one is kept until the edit changes. A request of the same size and sharpening as the kept image
// is answered from it without rendering: at once when its depth and colour space match, converted
// when only a smaller depth is asked (16 to 8 bits). Any other request renders anew. One request
// at a time: a request made while another renders takes over its callback. Main thread only.
#include "RVCore/Protocols/RVCoreTypes.h"

#include "RVFoundation/RVNotificationCenter.h"

#include <QPointer>
#include <QSizeF>
#include <QWidget>

#include <cstdint>
#include <functional>
#include <memory>

class RVDocument;

class RVExportService {
public:
    // The image, or none with the engine's reason (empty when it gave none).
    using Callback = std::function<void(const RVImagePtr& image, const QString& error)>;

    explicit RVExportService(std::weak_ptr<RVDocument> mainModel);
    ~RVExportService();
    RVExportService(const RVExportService&) = delete;
    RVExportService& operator=(const RVExportService&) = delete;

    // `colorSpace`: the engine colour-space code (0 none named, 1 sRGB, 2 Adobe RGB, 3 ProPhoto RGB,
    // 4 Display P3); `depth` 8 or 16. Not silent: "Processing..." shows on the document's window
    // while it works. No processor: a synchronised copy of the document's. The callback receives
    // the image, or none and why when no image could be rendered.
    void generateImageForExport(Callback callback, QSizeF newSize, std::int64_t colorSpace, std::uint64_t depth);
    void generateImageForExport(Callback callback, QSizeF newSize, std::int64_t colorSpace, std::uint64_t depth,
                                std::uint64_t sharpenLevel, bool silent, const RVImageProcessorPtr& processor);

    // The kept image; none after a change of the edit.
    RVImagePtr exportImage() const { return m_exportImage; }
    QSizeF newSize() const { return m_newSize; }
    std::uint64_t depth() const { return m_depth; }
    std::uint64_t sharpenLevel() const { return m_sharpenLevel; }
    std::int64_t colorSpace() const { return m_colorSpace; }
    // A different size or sharpening drops the kept image.
    void setNewSize(QSizeF size);
    void setSharpenLevel(std::uint64_t level);
    // A change of the document's edit: the kept image no longer shows it.
    void imageProcessorStateDidChange();

private:
    void observe(const RVImageProcessorPtr& processor);
    void render(const RVImageProcessorPtr& processor, std::uint64_t depth, std::int64_t colorSpace, bool silent);
    void finish(bool silent);
    void didEndExportHandler();
    void dropExportImage();

    std::weak_ptr<RVDocument> m_mainModel;
    RVImageProcessorPtr m_exportProcessor;
    QSizeF m_newSize;
    std::uint64_t m_depth = 0;
    std::uint64_t m_sharpenLevel = 0;
    std::int64_t m_colorSpace = 0;
    RVImagePtr m_exportImage;
    RVImagePtr m_delivered;                 // what the request's callback receives
    QString m_deliveredError;               // and why there is no image
    const void* m_keptFrom = nullptr;       // the document processor the kept image shows
    std::uint64_t m_generation = 0;         // counts changes of the edit
    Callback m_processCallback;
    QPointer<QWidget> m_progressWindow;
    std::uint64_t m_progressRequest = 0;
    const void* m_observed = nullptr;
    std::vector<RVObserverRegistration> m_observers;
    RVObserverRegistration m_progressObserver;
    std::shared_ptr<bool> m_alive = std::make_shared<bool>(true);
};
