// The document written as, and read from, a saved-edit package.
#include "Application/Document/Model/RVDocument.h"

#include "Application/Document/Package/RVDocumentPackageFormat.h"
#include "Application/Document/Package/RVDocumentPackageWriter.h"

#include "RVCore/Protocols/RVImageProcessorProtocol.h"   // with the product protocols
#include "RVCore/Protocols/RVHistoryManagerProtocol.h"
#include "RVFoundation/RVLog.h"
#include "RVFoundation/RVUserDefaults.h"
#include "RVServices/RVSLocalization.h"
#include "RVServices/RVServiceUtils.h"

#include <QFileInfo>

// The document's own flag wins once it is set. Until then the user default is read on each call,
// so the answer can change between calls; writeToPackage ends that by storing the answer in the
// member, and readFromPath does so when the package carries the flag.
bool RVDocument::needSaveFullHistory() const
{
    return m_needSaveFullHistory.value_or(RVUserDefaults::standard().boolForKey(RVDocumentPackage::kSaveHistoryKey));
}

bool RVDocument::deleteOrigResources() const
{
    return m_deleteOrigResources.value_or(
        RVUserDefaults::standard().boolForKey(RVDocumentPackage::kDeleteOrigResourcesKey));
}

// Gathers the history, thumbnail and options and returns the writer's result unchanged. The two
// flags are stored before the write, so they stay set even when it fails. The document's URL,
// package identity and lock are not touched here; they change through setFileURL.
RVDocumentPackageResult RVDocument::writeToPackage(const QString& packagePath, bool forCopy)
{
    RVDocumentPackageContent content;
    content.historyManager = m_historyManager ? m_historyManager : historyManager();
    // The alternate manager is passed on only when it differs from the main one, so a document
    // without a tool's history leaves historyManagerInUse unset.
    if (m_alternateHistoryManager && m_alternateHistoryManager != content.historyManager)
        content.historyManagerInUse = m_alternateHistoryManager;
    content.originalImagePath = m_originalImagePath;
    content.thumbnail = m_quickLookThumbnail.isNull() ? preview() : m_quickLookThumbnail;

    // From now on the document keeps its flags, whatever later happens to the defaults.
    m_needSaveFullHistory = needSaveFullHistory();
    m_deleteOrigResources = deleteOrigResources();
    RVDocumentPackageOptions options;
    options.saveHistory = *m_needSaveFullHistory;
    options.removeOriginalCachedTextures = *m_deleteOrigResources;
    options.forCopy = forCopy;
    // Asked anew at each write and, unlike the two flags above, not kept in the document.
    options.zipped = RVDocumentPackageWriter::isWinCompatibleEnabled();
    // Brush strokes that became a layer mask change the current state, which is written again.
    if (auto processor = std::dynamic_pointer_cast<RVCor18ImageProcessorProtocol>(m_imageProcessor))
        options.resaveCurrentState = processor->migrateBrushStackToLayerMask();
    return RVDocumentPackageWriter::writePackage(packagePath, content, options);
}

namespace {
// Each "%@" of `text` in turn takes the next of `values`.
QString filledIn(QString text, const QStringList& values)
{
    // The search resumes behind each inserted value, so a "%@" inside a value is not filled in
    // turn. "a %@ b %@" with "X%@" and "7": the first hit is at 2, from becomes 2 + 3 = 5, and the
    // result is "a X%@ b 7". Values without a placeholder left are dropped.
    qsizetype from = 0;
    for (const QString& value : values) {
        const qsizetype at = text.indexOf(QStringLiteral("%@"), from);
        if (at < 0)
            break;
        text.replace(at, 2, value);
        from = at + value.size();
    }
    return text;
}
} // namespace

// Keeps the URL, the package identity and the lock in step, so the URL should change only through
// here. An empty or non-local URL leaves the document with no identity and no lock.
void RVDocument::setFileURL(const QUrl& url)
{
    m_fileURL = url;
    const QString path = url.isLocalFile() ? QFileInfo(url.toLocalFile()).absoluteFilePath() : QString();
    // This snapshot is the baseline packageChangedOnDisk compares with, so it stands for the
    // package as it was at this call.
    m_packageIdentity = path.isEmpty() ? RVPackageIdentity() : RVPackageIdentity::of(path);
    if (path.isEmpty()) {
        m_packageLock.release();
        return;
    }
    // After readFromPath the lock is usually held for this very path already and is simply kept.
    if (m_packageLock.holds() && m_packageLock.packagePath() == path)
        return;
    int64_t holder = 0;
    // Failing to get the lock is only logged: the URL stays set, so having a file URL does not
    // prove that the lock is held.
    if (!m_packageLock.acquire(path, &holder))
        RV_LOG_WARNING(QStringLiteral("%1 is open in process %2 as well").arg(path).arg(holder));
}

// Compares the package's identity now with the one setFileURL took. Without a local URL, or when
// nothing existed at the path at that time, there is no baseline and the answer is false.
bool RVDocument::packageChangedOnDisk() const
{
    if (!m_fileURL.isLocalFile() || !m_packageIdentity.exists)
        return false;
    return RVPackageIdentity::of(QFileInfo(m_fileURL.toLocalFile()).absoluteFilePath()) != m_packageIdentity;
}

// Takes the lock, reads, then adopts the result. Until the read has succeeded only the lock and
// the preview change; the history manager pointer, URL, flags and original image are assigned
// after the check.
RVDocumentPackageResult RVDocument::readFromPath(const QString& path, const QString& typeName,
                                                 const QString& replacementImagePath)
{
    // A package another editor has open stays with it: two editors saving one package in place
    // would each replace what the other saved.
    const QString packagePath = QFileInfo(path).absoluteFilePath();
    int64_t holder = 0;
    // With a replacement image no lock is taken, because such a document ends up without a file
    // URL below. A lock already held for this path is not requested again.
    if (replacementImagePath.isEmpty() && !(m_packageLock.holds() && m_packageLock.packagePath() == packagePath)
        && !m_packageLock.acquire(packagePath, &holder)) {
        RV_LOG_WARNING(QStringLiteral("%1 is open in process %2").arg(packagePath).arg(holder));
        RVDocumentPackageResult held = RVDocumentPackageResult::failure(
            RVSLocalization::localizedStringForKey(QStringLiteral("The document \"%@\" could not be opened."))
                .replace(QStringLiteral("%@"), QFileInfo(path).fileName()),
            filledIn(RVSLocalization::localizedStringForKey(
                         QStringLiteral("It is open in another %@ window (process %@). Close it there first.")),
                     {RVServiceUtils::applicationName(), QString::number(holder)}));
        // Lets the caller tell this refusal from a package that cannot be read.
        held.heldByAnotherEditor = true;
        return held;
    }
    RVDocumentPackageReadRequest request;
    request.typeName = typeName;
    request.replacementImagePath = replacementImagePath;
    request.historyManager = m_historyManager;
    request.makeHistoryManager = [this] { return newHistoryManager(); };
    RVDocumentPackageReadResult read = RVDocumentPackageReader::readFromPath(path, request);
    // Stands before the success check because the reader can deliver a thumbnail even for a
    // package it fails to read.
    if (!read.preview.isNull())
        m_preview = read.preview;
    if (!read.ok()) {
        RV_LOG_ERROR(QStringLiteral("!readFromPath(%1): %2").arg(path, read.result.messageText));
        // A document that had no URL before has no package to guard after a failed read, so the
        // lock goes back.
        if (!m_fileURL.isValid())
            m_packageLock.release();
        return read.result;
    }
    setHistoryManager(read.historyManager);
    m_historyLevelToApply = read.historyManager ? read.historyManager->currentLevelOfHistory() : kHistoryLevelNotFound;
    // With a replacement image the empty URL makes setFileURL release the lock and clear the
    // identity, which detaches the document from the package it was read from.
    setFileURL(replacementImagePath.isEmpty() ? QUrl::fromLocalFile(path) : QUrl());
    // A flag the package does not carry leaves the document's own value as it was.
    if (read.needSaveFullHistory)
        m_needSaveFullHistory = read.needSaveFullHistory;
    if (read.deleteOrigResources)
        m_deleteOrigResources = read.deleteOrigResources;
    m_originalImagePath = read.originalImagePath;
    setOriginalImageName(read.originalImageName);
    // Only a regular file is offered to the engine; otherwise it loads the package's cached copy.
    m_originalImageURL = read.originalImageURL;
    if (read.originalImageURL.isValid())
        setURL(read.originalImageURL);
    return read.result;
}
