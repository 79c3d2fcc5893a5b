// The opening side of the document controller: the Open command, files from the desktop or a drop,
// one document per URL, the empty window's reuse and the zipped-package fallback.
#include "RVDocumentController.h"

#include "Application/DocumentActions/RVHostStoredEdit.h"
#include "Application/Document/Package/RVDocumentPackageFormat.h"
#include "Application/Document/Package/RVPackageUnzip.h"
#include "Service/Protocols/RVModes.h"

#include "RVCore/RVImagePrefetch.h"
#include "RVCore/RVImageProcessor.h"
#include "RVCore/RVPresetConstants.h"
#include "RVCore/RVZipArchiveHelper.h"
#include "RVFoundation/RVBundle.h"
#include "RVFoundation/RVLocalFileName.h"
#include "RVFoundation/RVLog.h"
#include "RVFoundation/RVScheduler.h"
#include "RVFoundation/RVUserDefaults.h"
#include "RVServices/RVSApplication.h"
#include "RVServices/RVSLocalization.h"
#include "RVServices/RVSPluginModeManager.h"

#include <QDir>
#include <QFileInfo>
#include <QPointer>
#include <QTemporaryDir>

#include <utility>

namespace {

// The last folder is kept under this key as URL text, not as a plain path;
// URLsFromRunningOpenPanel both writes it and reads it back.
const QString kOpenDocumentDirKey = QStringLiteral("RVOpenDocumentDirURL");
const QString kImageType = QStringLiteral("ImageType");

// The extension is given without its dot and compared without case. QFileInfo::suffix takes what
// follows the last dot, so "look.v2.JPG" has the suffix "JPG" and matches "jpg", while a name
// without a dot has an empty suffix.
bool hasExtension(const QString& path, const QString& extension)
{
    return QFileInfo(path).suffix().compare(extension, Qt::CaseInsensitive) == 0;
}

} // namespace

QStringList RVDocumentController::pluginHDRPaths() const
{
    return RVSPluginModeManager::sharedManager().HDRPaths();
}

bool RVDocumentController::pluginSmartObjectDataExists() const
{
    return RVSPluginModeManager::sharedManager().psSmartObjectDataExists();
}

QString RVDocumentController::pluginImagePath() const
{
    return RVSPluginModeManager::sharedManager().imagePath();
}

// Reading the list also prunes it: closed documents are dropped here, not when they close. Other
// methods call this just for that effect before they look at m_documents directly. The caller
// receives a copy of the list, so changing it does not touch the controller's own.
QList<std::shared_ptr<RVOpenedDocumentProtocol>> RVDocumentController::documents()
{
    m_documents.removeIf([](const std::shared_ptr<RVOpenedDocumentProtocol>& d) { return d->isClosed(); });
    return m_documents;
}

// Counts without pruning, since a const method cannot change m_documents. Closed entries still in
// the list are skipped, so the answer agrees with the size of what documents() would return.
int RVDocumentController::documentCount() const
{
    return int(std::count_if(m_documents.begin(), m_documents.end(),
                             [](const std::shared_ptr<RVOpenedDocumentProtocol>& d) { return !d->isClosed(); }));
}

// Null and an already listed document are ignored. The second case is normal: a reused empty
// window hands back a document that is in the list already.
void RVDocumentController::addDocument(const std::shared_ptr<RVOpenedDocumentProtocol>& document)
{
    if (document && !m_documents.contains(document))
        m_documents << document;
}

// The pointer is compared for identity and not dereferenced, and a document that is not listed
// changes nothing.
void RVDocumentController::removeDocument(const RVOpenedDocumentProtocol* document)
{
    m_documents.removeIf([document](const std::shared_ptr<RVOpenedDocumentProtocol>& d) { return d.get() == document; });
}

// A directory counts as a document package whatever its name. A plain file does so by its
// extension, which is how a zipped package gets here. Everything else is taken for an image,
// including a path that does not exist.
QString RVDocumentController::typeForURL(const QUrl& url)
{
    const QFileInfo info(url.toLocalFile());
    return info.isDir() || hasExtension(info.fileName(), RVDocumentPackage::kExtension) ? kDocumentType : kImageType;
}

// Two ways in: from a sender the open panel runs and a cancelled panel opens nothing; otherwise an
// untitled document is made and shown. The drag mark is cleared first because applicationOpenFiles
// sets it and it would otherwise carry over to this open.
void RVDocumentController::openDocument(bool fromSender, bool moveTabToNewWindow)
{
    setIsOpenByDrag(false);
    if (fromSender) {
        const QList<QUrl> urls = URLsFromRunningOpenPanel();
        if (!urls.isEmpty())
            openDocumentsWithContentsOfURLs(urls, moveTabToNewWindow);
        return;
    }
    if (!openUntitledDocumentAndDisplay(true))
        RV_LOG_ERROR(QStringLiteral("[self openUntitledDocumentAndDisplay:YES error:%1]").arg(QString()));
}

// Collects the extensions of every declared document type in their declared order. Preset packs
// are left out in any letter case, while duplicates are matched exactly, so "jpg" and "JPG" would
// both stay in the list. A missing key yields an empty list.
QStringList RVDocumentController::openPanelExtensions(const QVariantMap& bundleInfo)
{
    QStringList extensions;
    for (const QVariant& type : bundleInfo.value(QStringLiteral("CFBundleDocumentTypes")).toList()) {
        for (const QVariant& value : type.toMap().value(QStringLiteral("CFBundleTypeExtensions")).toList()) {
            const QString extension = value.toString();
            if (extension.compare(RVPresetConstants::presetPackFileExtension(), Qt::CaseInsensitive) != 0
                && !extensions.contains(extension))
                extensions << extension;
        }
    }
    return extensions;
}

QList<QUrl> RVDocumentController::URLsFromRunningOpenPanel()
{
    auto& defaults = RVUserDefaults::standard();
    const QUrl startFolder = QUrl(defaults.stringForKey(kOpenDocumentDirKey));
    QList<QUrl> urls = m_factory.runOpenPanel ? m_factory.runOpenPanel(openPanelExtensions(RVBundle::infoDictionary()), startFolder)
                                              : QList<QUrl>();
    // The panel lists names as Qt decodes them: one that is not UTF-8 is looked up by its bytes.
    for (QUrl& url : urls)
        url = RVLocalFileName::reachableUrl(url);
    if (urls.isEmpty())
        return {};
    defaults.setValue(kOpenDocumentDirKey,
                      QUrl::fromLocalFile(QFileInfo(urls.first().toLocalFile()).absolutePath()).toString());
    defaults.synchronize();
    return urls;
}

void RVDocumentController::openDocumentsWithContentsOfURLs(const QList<QUrl>& urls, bool moveTabToNewWindow)
{
    handleOpenDocumentsWithContentOfUrls(urls, moveTabToNewWindow);
}

// Finds the open document for a URL by absolute path; links are not resolved, so two routes to one
// file count as different. A document with a valid file URL is matched by that alone, and its
// original image path counts only while it has none. A photo whose document now has a package file
// can therefore be opened again as a new document. Closed entries are not skipped here, so prune
// the list first.
std::shared_ptr<RVOpenedDocumentProtocol> RVDocumentController::documentForURL(const QUrl& url) const
{
    const QString path = QFileInfo(url.toLocalFile()).absoluteFilePath();
    for (const auto& document : m_documents) {
        const bool samePackage = document->fileURL().isValid()
                                 && QFileInfo(document->fileURL().toLocalFile()).absoluteFilePath() == path;
        const bool sameImage = !document->fileURL().isValid() && !document->originalImagePath().isEmpty()
                               && QFileInfo(document->originalImagePath()).absoluteFilePath() == path;
        if (samePackage || sameImage)
            return document;
    }
    return nullptr;
}

// Opens one URL or brings its open document forward. The completion runs before this call returns,
// on each way out: with the document and true when it was already open, with the document and
// false when it was newly loaded, and with null and false when nothing was opened.
void RVDocumentController::openDocumentWithContentsOfURL(const QUrl& url, bool display,
                                                         const OpenCompletion& completion)
{
    // Holds the completion by reference, so it must not be kept beyond this call.
    const auto finish = [&completion](const std::shared_ptr<RVOpenedDocumentProtocol>& document, bool alreadyOpen) {
        if (completion)
            completion(document, alreadyOpen);
    };
    if (launchMode() == RVLaunchModePlugin) {
        // The host's material opens once; a later request still hears back.
        if (pluginDocumentOpened())
            return finish(nullptr, false);
        // Set before the document is made: makeUntitledDocumentOfType looks at the same mark and
        // would otherwise load the host's stored edit into the document meant for this URL.
        setPluginDocumentOpened(true);
    }
    // Called for its pruning alone. A closed document left in the list could be matched by the
    // lookup below or spoil the count of one that marks an empty window.
    documents();
    if (auto open = documentForURL(url)) {
        if (display && m_factory.bringToFront)
            m_factory.bringToFront(*open);
        return finish(open, true);
    }
    // Must be worked out before the load, because loading into the empty window gives its document
    // an original image and the test would then fail. The window is already on screen in that
    // case, so showDocument is skipped below.
    const bool reusesEmptyWindow = m_documents.size() == 1 && m_documents.first()->originalImagePath().isEmpty();
    auto document = makeDocumentWithContentsOfURL(url, typeForURL(url));
    if (!document)
        return finish(nullptr, false);
    addDocument(document);
    if (display && !reusesEmptyWindow && m_factory.showDocument)
        m_factory.showDocument(*document);
    finish(document, false);
}

// Unpacks the package into a scratch folder and reads the document from there. False means that
// the folder, the extraction or the read failed; no alert is shown from here, as the caller
// reports the failure.
bool RVDocumentController::readDocumentFromZippedDocumentAtURL(RVOpenedDocumentProtocol& document, const QUrl& url)
{
    // The extracted copy holds the cached original: a private folder, gone on every way out.
    const QTemporaryDir scratch(QDir::temp().filePath(QStringLiteral("CorvaneVarion-Unzip-XXXXXX")));
    if (!scratch.isValid())
        return false;
    QUrl unzipped;
    // The extracted location leaves through the captured variable, since the job itself answers
    // only whether it worked. An invalid URL means failure.
    const auto extract = [&](RVZipExtraction& job) {
        unzipped = RVZipArchiveHelper::unzipDocumentAtURL(url, scratch.path(), &job);
        return unzipped.isValid();
    };
    if (!RVPackageUnzip::run(extract, url.fileName(), nullptr))
        return false;
    const RVDocumentPackageResult read = document.readFromPath(unzipped.toLocalFile(), kDocumentType);
    if (!read.ok()) {
        RV_LOG_ERROR(QStringLiteral("![document readFromFileWrapper:%1 ofType:%2 error:%3]")
                         .arg(unzipped.toLocalFile(), kDocumentType, read.messageText));
        return false;
    }
    // The copy goes with this call: the document's file is the zipped package itself.
    document.setFileURL(url);
    return true;
}

// Tries the path as a plain package first and as a zipped one second. A package held by another
// editor skips the second try, because the lock and not the format is what stopped it. The alert
// gets the result of the first read, even when the unzip attempt failed afterwards.
bool RVDocumentController::readPackageOrZippedPackage(RVOpenedDocumentProtocol& document, const QUrl& url)
{
    const RVDocumentPackageResult read = document.readFromPath(url.toLocalFile(), kDocumentType);
    if (read.ok() || (!read.heldByAnotherEditor && readDocumentFromZippedDocumentAtURL(document, url)))
        return true;
    if (m_factory.showCouldNotOpen)
        m_factory.showCouldNotOpen(url, read);
    return false;
}

// Only an existing regular file of image type is started; packages, folders and missing paths are
// left alone, so callers need not check first.
void RVDocumentController::decodeAhead(const QUrl& url)
{
    if (typeForURL(url) == kImageType && QFileInfo(url.toLocalFile()).isFile())
        RVImagePrefetch::start(url.toLocalFile(), {}, true, int(RVImageProcessor::kLowResSide));
}

// Makes or reuses a document and loads the URL into it, but neither lists nor shows it; that is
// the caller's part. Null means nothing was loaded, and the recent-documents note is reached only
// after the failure exits are passed.
std::shared_ptr<RVOpenedDocumentProtocol> RVDocumentController::makeDocumentWithContentsOfURL(const QUrl& url,
                                                                                const QString& typeName)
{
    documents();
    // The photo decodes while its window is built; the document's load takes what is done.
    if (typeName == kImageType)
        decodeAhead(url);
    std::shared_ptr<RVOpenedDocumentProtocol> document;
    // The window still on the open-image or onboarding screen takes the first file opened.
    if (m_documents.size() == 1 && m_documents.first()->originalImagePath().isEmpty()) {
        // On a failed package read null is returned, but the document stays in the list and its
        // window can take the next file.
        document = m_documents.first();
        if (typeName == kImageType)
            document->setURL(url, typeName);
        else if (!readPackageOrZippedPackage(*document, url))
            return nullptr;
    } else if (typeName == kImageType) {
        document = makeUntitledDocumentOfType(kDocumentType);
        if (!document)
            return nullptr;
        document->setURL(url, typeName);
    } else {
        document = m_factory.makeDocument ? m_factory.makeDocument() : nullptr;
        if (!document) {
            RV_LOG_ERROR(QStringLiteral("![self openUntitledDocumentAndDisplay:NO error:%1]").arg(url.toString()));
            return nullptr;
        }
        if (!readPackageOrZippedPackage(*document, url))
            return nullptr;
    }
    if (m_factory.noteRecentDocument)
        m_factory.noteRecentDocument(url);
    return document;
}

// Creates the document without listing or showing it. On a plugin launch the first one also takes
// the host's stored edit, if there is one; the mark set here keeps a second document from loading
// the same edit.
std::shared_ptr<RVOpenedDocumentProtocol> RVDocumentController::makeUntitledDocumentOfType(const QString&)
{
    auto document = m_factory.makeDocument ? m_factory.makeDocument() : nullptr;
    if (document && launchMode() == RVLaunchModePlugin && !pluginDocumentOpened() && pluginSmartObjectDataExists()) {
        setPluginDocumentOpened(true);
        // The edit the host stored in its file comes back; when it cannot be read the host's image
        // opens instead, so the user still edits what the host handed over, and the file stays
        // as the host wrote it.
        const RVDocumentPackageResult read = readPluginStoredEdit(*document);
        if (!read.ok()) {
            RV_LOG_ERROR(QStringLiteral("![document readFromFileWrapper:<host data> ofType:%1 "
                                        "replaceOrigImgResourceHistoryWithImageAtPath:%2 error:%3]")
                             .arg(kDocumentType, pluginImagePath(), read.messageText));
            // Kept for later because there is no window yet to show it over;
            // openUntitledDocumentAndDisplay picks it up once the document is displayed.
            m_storedEditFailure = read;
            document->setURL(QUrl::fromLocalFile(pluginImagePath()), kImageType);
        }
    }
    return document;
}

// Empty data and data that cannot be read end the same way: the manager is told to leave the
// stored edit alone, and a failure is returned with the reason as its informative text. For empty
// data the reason comes from the manager, for a failed read from the read result, with its message
// as fallback when the informative text is empty.
RVDocumentPackageResult RVDocumentController::readPluginStoredEdit(RVOpenedDocumentProtocol& document)
{
    auto& manager = RVSPluginModeManager::sharedManager();
    QString why;
    const QByteArray stored = manager.smartPressetData(&why);
    if (!stored.isEmpty()) {
        const RVDocumentPackageResult read =
            RVHostStoredEdit::read(document, stored, manager.originalImageName(), pluginImagePath());
        if (read.ok())
            return read;
        why = read.informativeText.isEmpty() ? read.messageText : read.informativeText;
    }
    manager.leaveStoredEditAsItWas();
    return RVDocumentPackageResult::failure(
        RVSLocalization::localizedStringForKey(QStringLiteral("The edit stored by the host could not be read.")), why);
}

std::shared_ptr<RVOpenedDocumentProtocol> RVDocumentController::openUntitledDocumentAndDisplay(bool display)
{
    m_isUserNotificationDelegate = true;
    // On a plugin launch an open document is handed back instead of making a second one.
    // documents() has just pruned the list, so last() is a document that is still open.
    if (launchMode() == RVLaunchModePlugin && !documents().isEmpty())
        return m_documents.last();
    auto document = makeUntitledDocumentOfType(kDocumentType);
    if (!document)
        return nullptr;
    addDocument(document);
    if (display && m_factory.showDocument)
        m_factory.showDocument(*document);
    if (document->currentMode() != RVModeOnboarding)
        document->transitStartWithRelease(RVModeLoad);
    // The exchange empties the member whether or not a callback is set, so one failure is not
    // reported again with a later document.
    if (const auto failure = std::exchange(m_storedEditFailure, std::nullopt); failure && m_factory.showStoredEditNotRead)
        m_factory.showStoredEditNotRead(*document, *failure);
    return document;
}

// On a plugin launch the host's HDR paths replace the given ones, and a stored edit outranks both:
// it opens at most once and the paths are then ignored. Otherwise the paths go to the pack import,
// the look import or the opening of documents.
void RVDocumentController::applicationOpenFiles(const QStringList& givenPaths)
{
    setIsOpenByDrag(true);
    QStringList paths = givenPaths;
    if (launchMode() == RVLaunchModePlugin) {
        const QStringList hdrPaths = pluginHDRPaths();
        if (!hdrPaths.isEmpty())
            paths = hdrPaths;
        if (pluginSmartObjectDataExists()) {
            if (!pluginDocumentOpened())
                openUntitledDocumentAndDisplay(true);
            return;
        }
    }
    if (paths.isEmpty())
        return;
    // The first path decides what the whole drop is.
    if (hasExtension(paths.first(), RVPresetConstants::presetPackFileExtension())) {
        if (m_factory.processPresetPack)
            m_factory.processPresetPack(QUrl::fromLocalFile(paths.first()));
        endWhenNothingIsOpen();
        return;
    }
    if (hasExtension(paths.first(), RVPresetConstants::presetFileExtension())) {
        for (const QString& path : paths) {
            // Each path is tested again since the drop may be mixed: with a look first and a photo
            // second, the look is imported and the photo passed over.
            if (hasExtension(path, RVPresetConstants::presetFileExtension()) && m_factory.importPreset)
                m_factory.importPreset(path);
        }
        endWhenNothingIsOpen();
        return;
    }
    QList<QUrl> urls;
    for (const QString& path : paths) {
        const QUrl url = QUrl::fromLocalFile(path);
        // QUrl::fromLocalFile turns an empty path into an empty, invalid URL. Such a path is
        // logged and skipped, and the rest of the drop still opens.
        if (path.isEmpty() || !url.isValid()) {
            RV_LOG_ERROR(QStringLiteral("Can't get NSURL instance from filepath = %1").arg(path));
            continue;
        }
        urls << url;
    }
    openDocumentsWithContentsOfURLs(urls);
}

void RVDocumentController::endWhenNothingIsOpen()
{
    // Looks handed over alone (the editor started for them) leave no window to end with.
    if (documentCount() > 0)
        return;
    // The end is queued rather than immediate, and the count is taken again when the block runs
    // because a document may have opened in between. The guarded pointer turns null if the
    // controller is deleted first.
    QPointer<RVDocumentController> weakSelf(this);
    RVScheduler::main().async([weakSelf] {
        if (weakSelf && weakSelf->documentCount() == 0)
            weakSelf->terminate();
    });
}
