#pragma once
// The batch input list: the accepted image files in the order of their names (the order the
// picking page shows and the batch numbers them in) and the user's selection.
// Picked files and folders are checked and expanded on a queue of width 1, their metadata read in
// parallel with our EXIF reader; a file is listed once however often, and through whatever links
// or folders, it is picked. Bracket groups are not formed here: the list stays flat.
#include <QList>
#include <QObject>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QUrl>

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>

class QThreadPool;

enum RVBatchFileKind : std::uint64_t {
    RVBatchFileImage = 0,        // acceptable (or a duplicate)
    RVBatchFileRefusedRaw = 1,   // camera RAW refused because an unsupported-RAW handler is set
    RVBatchFileFolder = 2,
    RVBatchFileInvalid = 3,      // missing, not an image, unreadable, CMYK or Lab
};

class RVBatchPreviewModel : public QObject {
    Q_OBJECT
public:
    explicit RVBatchPreviewModel(QObject* parent = nullptr);
    ~RVBatchPreviewModel() override;

    void addURLs(const QList<QUrl>& urls, bool includeSubfolders);
    // `known` holds the canonical paths already taken (the list, and earlier finds of this run).
    bool isUrlValidForBatch(const QUrl& url, RVBatchFileKind* kind, const QSet<QString>& known) const;
    bool isUrlValidForBatch(const QUrl& url, RVBatchFileKind* kind = nullptr) const;
    bool urlAlreadyAdded(const QUrl& url) const;
    void removeURLs(const QList<QUrl>& urls);
    void clearPhotos();
    void clearUrlParsingQueue();

    QList<QUrl> URLs() const { return m_urls; }
    // The list's order: by file name as a person reads it (numbers by their value, case aside),
    // then by the whole path.
    static bool listsBefore(const QUrl& a, const QUrl& b);
    QList<QUrl> selectedURLs() const { return QList<QUrl>(m_selected.begin(), m_selected.end()); }
    void setSelected(const QUrl& url, bool selected);
    QList<QList<QUrl>> brackets() const { return {}; }
    bool useBrackets() const { return m_useBrackets; }
    void setUseBrackets(bool use) { m_useBrackets = use; }
    bool isToneMappingOn() const { return m_toneMappingOn; }
    void setIsToneMappingOn(bool on) { m_toneMappingOn = on; }
    bool parsingURLs() const { return m_parsing > 0; }
    void setUnsupportedRawHandler(std::function<void(const QList<QUrl>&)> handler) { m_unsupportedRawHandler = std::move(handler); }
    // Waits for the parse runs queued so far (tests and the picking page's Process button).
    void waitForParsing();

signals:
    void batchPreviewModelDidChange();
    void foundInvalidFile(const QString& path);
    void batchPreviewModelDidFinishLoadURLs();

private:
    struct RunResult {
        QList<QUrl> found;
        QStringList foundCanonical;
        QList<QUrl> raw;
        QStringList invalid;
        QSet<QString> known;   // the canonical paths taken before the run and by it
    };
    RunResult parse(const QList<QUrl>& urls, bool includeSubfolders, QSet<QString> known) const;
    // Merges files in name order into the list.
    void insertInNameOrder(const QList<QUrl>& found);
    // The validity test and the size check from one read of the file. `listedPath`: a folder's
    // listing has already named it a file at this absolute path, so it is not asked of the file
    // system again.
    bool check(const QUrl& url, RVBatchFileKind* kind, const QSet<QString>& known, const QSet<QString>& extensions, bool* tooSmall,
               const QString* canonical = nullptr, const QString* listedPath = nullptr) const;

    QList<QUrl> m_urls;
    QSet<QString> m_canonicalPaths;
    std::uint64_t m_canonicalGeneration = 0;   // counts the changes to m_canonicalPaths
    QSet<QUrl> m_selected;
    bool m_useBrackets = false;
    bool m_toneMappingOn = false;
    int m_parsing = 0;
    std::function<void(const QList<QUrl>&)> m_unsupportedRawHandler;
    std::unique_ptr<QThreadPool> m_parsingQueue;
    std::shared_ptr<std::atomic<bool>> m_alive;
};
