#pragma once
// Runs a batch: every picked image (or bracket group) gets a fresh engine processor, the chosen
// look with its amount and an optional sharpening layer, and is written at the size of the export
// size rule in the chosen type with its source's metadata. The items ahead of the current one
// render meanwhile (as many at once as the cores, the memory budget and the items allow), each
// into a private staging folder in its output folder; what the user meets goes one item at a
// time, in list order: the existing-file question, the start, the move into place and the end of
// an item come only once the item before it has ended. While a question or an end callback is
// open no further render starts, and a stop or cancel ends the run at once, dropping the renders
// ahead. A canceled or failed item leaves no file. No source file is ever written: an output path
// that names any input of the run is refused for that item.
#include "RVBatchOptions.h"

#include "RVCore/Protocols/RVCoreTypes.h"

#include <QHash>
#include <QImage>
#include <QList>
#include <QSet>
#include <QSizeF>
#include <QString>
#include <QUrl>

#include <atomic>
#include <functional>
#include <map>
#include <memory>

class QTemporaryDir;
class RVBatchStagingFolder;
class QThreadPool;
class RVProject18ImageProcessorProtocol;

inline const QString kRVBatchErrorDomain = QStringLiteral("com.corvane.varion.batch");

enum RVBatchErrorCode : int {
    RVBatchErrorNone = 0,
    RVBatchErrorCannotSave = 1,     // no writer for the output type
    RVBatchErrorCannotOpen = 2,     // the source cannot be opened, or the render gave no image
    RVBatchErrorOutputIsInput = 3,  // the output path names an input of the run
    RVBatchErrorSystem = 4,         // the file system's error (folder, write)
};

struct RVBatchError {
    int code = RVBatchErrorNone;
    QString localizedDescription;
    int systemError = 0;   // RVBatchErrorSystem: the errno the system gave (ENOSPC for a full disk), when it gave one
    explicit operator bool() const { return code != RVBatchErrorNone; }
};

// Answers of the existing-file question.
enum RVBatchOverwriteAnswer : std::int64_t {
    RVBatchOverwriteReplace = 1000,
    RVBatchOverwriteStop = 1001,
    RVBatchOverwriteKeepBoth = 1002,
};

class RVCorvaneBatchProcessingController : public std::enable_shared_from_this<RVCorvaneBatchProcessingController> {
public:
    using StartBlock = std::function<void(const QString& sourcePath, const QString& outputPath)>;
    using EndBlock = std::function<void(const QList<QUrl>& urls, std::int64_t index, bool success, const RVBatchError& error, bool* stop)>;
    using CompletionBlock = std::function<void(bool finished)>;
    // Asked on the main thread for an existing output (the name without extension); sets
    // `applyToAll` to use the answer for every later collision of the run.
    using OverwriteBlock = std::function<std::int64_t(const QString& name, bool* applyToAll)>;
    using ImageBlock = std::function<void(const QImage& image)>;

    RVCorvaneBatchProcessingController();
    ~RVCorvaneBatchProcessingController();

    void setImageUrls(const QList<QUrl>& urls) { m_imageUrls = urls; }
    QList<QUrl> imageUrls() const { return m_imageUrls; }
    void setBrackets(const QList<QList<QUrl>>& brackets) { m_brackets = brackets; }
    void setUseBrackets(bool use) { m_useBrackets = use; }
    bool isUseBrackets() const { return m_useBrackets; }
    void setToneMappingOn(bool on) { m_toneMappingOn = on; }
    bool isToneMappingOn() const { return m_toneMappingOn; }
    void setBatchOptions(const RVBatchOptions& options) { m_batchOptions = options; }
    const RVBatchOptions& batchOptions() const { return m_batchOptions; }
    void setCancelProcessBlock(std::function<void()> block) { m_cancelProcessBlock = std::move(block); }
    // Empty: the standard modal alert.
    void setOverwriteBlock(OverwriteBlock block) { m_overwriteBlock = std::move(block); }
    // Items rendered at once; 0 (the default) sizes it from the cores and the memory budget. Never
    // more than the run has items.
    void setMaxItemsInFlight(int count) { m_maxItemsInFlight = count; }
    int itemsInFlightLimit(const QSizeF& firstImageSize) const;
    // The threads each of `inFlight` renders at once is given.
    static int threadsPerRender(int inFlight);
    // Renders started in the run so far, and how many ran at once at most.
    int rendersStarted() const { return m_rendersStarted; }
    int mostRendersAtOnce() const { return m_mostAtOnce; }

    std::int64_t itemCount() const { return m_useBrackets ? m_brackets.size() : m_imageUrls.size(); }
    void processImages(StartBlock start, EndBlock end, CompletionBlock completion);
    void cancelProcessing();

    bool canceled() const { return m_canceled.load(); }
    bool shouldStop() const { return m_shouldStop.load(); }
    std::int64_t currentProcessingImageIndex() const { return m_currentIndex.load(); }
    // The representative URL of the current item; empty past the last item, stopped or canceled.
    QUrl currentImageURL() const;

    static std::shared_ptr<RVProject18ImageProcessorProtocol> makeImageProcessor();
    static void applyPresetAmount(double amount, const RVLayerPtr& layer);
    // The output size for a source of `originalSize` under the options' resize rule.
    static QSizeF targetSize(const RVBatchOptions& options, const QSizeF& originalSize);

    // Preview of the item in work: the quick thumbnail, then the same rendered with the run's look.
    // Both blocks run on the main thread; the rendered one only while the item is still current.
    void getThumbnailWithSize(const QSizeF& size, ImageBlock original, ImageBlock rendered);
    void cancelAllThumbnailsGeneration();
    // The centre of the file's picture filling `size` points at the screen's scale; an empty image
    // when the file cannot be read.
    static QImage thumbnailForPath(const QString& path, const QSizeF& size, double scale);

private:
    struct Item {
        QList<QUrl> urls;
        QUrl representative;
    };
    // An item whose render was started ahead: done once its staged file is written (or it failed).
    struct Slot {
        bool done = false;
        RVBatchError error;
        bool writeFailed = false;   // the error is the engine's failed write of the staged file
        QString stagedPath;
        std::shared_ptr<RVBatchStagingFolder> staging;   // kept by the render too, so it outlives a stop
    };
    Item itemAt(std::int64_t index) const;
    // Moves the run on as far as it can: renders ahead, the current item's question and start,
    // and its end once its render is done.
    void advance();
    void dispatchRenders();
    void prepareItem(std::int64_t index);
    bool announceCurrent();
    void finishCurrent();
    QString outputFolderFor(const QUrl& url) const;
    QString exportPathForImage(const QUrl& url, std::int64_t index, bool* stop);
    std::int64_t askOverwrite(const QString& name);
    std::shared_ptr<RVBatchStagingFolder> stagingFolderFor(const QString& folder, int* systemError);
    void renderItem(std::int64_t index, std::uint64_t run, const QSizeF& target, const QString& stagedPath,
                    const std::shared_ptr<RVBatchStagingFolder>& staging);
    void itemRendered(std::int64_t index, std::uint64_t run, const RVBatchError& error, bool writeFailed = false);
    void completeBatchProcessing();
    void releaseProcessors();
    bool isInput(const QString& path) const;

    std::atomic<bool> m_canceled{false};
    std::atomic<bool> m_shouldStop{false};
    std::atomic<std::int64_t> m_currentIndex{0};
    bool m_useBrackets = false;
    bool m_toneMappingOn = false;
    RVBatchOptions m_batchOptions;
    QList<QUrl> m_imageUrls;
    QList<QList<QUrl>> m_brackets;
    std::function<void()> m_cancelProcessBlock;
    OverwriteBlock m_overwriteBlock;
    int m_maxItemsInFlight = 0;

    StartBlock m_start;
    EndBlock m_end;
    CompletionBlock m_completion;
    std::uint64_t m_run = 0;
    bool m_running = false;
    bool m_advancing = false;   // set while advance() runs, through the questions and callbacks it opens
    std::int64_t m_modalResultToUse = -1;
    std::int64_t m_current = 0;        // the item the user meets now
    bool m_announced = false;          // its question is answered and its start reported
    QString m_outputPath;              // its output path
    std::int64_t m_nextToRender = 0;
    int m_inFlightLimit = 1;
    int m_rendersStarted = 0;
    int m_mostAtOnce = 0;
    std::map<std::int64_t, std::shared_ptr<RVProject18ImageProcessorProtocol>> m_processors;
    std::map<std::int64_t, Slot> m_slots;
    QSet<QString> m_inputPaths;
    QHash<QString, std::shared_ptr<RVBatchStagingFolder>> m_staging;

    // Preview.
    std::shared_ptr<RVProject18ImageProcessorProtocol> m_thumbnailImageProcessor;
    std::unique_ptr<QThreadPool> m_thumbnailQueue;
    std::unique_ptr<QTemporaryDir> m_thumbnailFolder;
    std::shared_ptr<std::atomic<std::uint64_t>> m_thumbnailGeneration;
};
