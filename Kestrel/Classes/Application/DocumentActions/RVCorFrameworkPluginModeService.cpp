/*
 * Writes the rendered edit to the path held by the plug-in manager and turns the outcome into
 * either quitting or an alert. The overload with hooks is a thin layer over the one with a
 * completion, which does the work: it checks its inputs, stores the re-edit package if wanted,
 * describes the export from the original image's metadata and renders on a copy of the processor.
 * The result comes back through nested callbacks, which hold the document only weakly. The manager
 * singleton is the shared state, and it is told of success only after the file is written and
 * before the completion runs, since that may end the application.
 */
#include "RVCorFrameworkPluginModeService.h"

#include "RVExportHelper.h"

#include "Application/Document/Model/RVDocument.h"
#include "Application/Document/Package/RVDocumentPackageWriter.h"
#include "Common/Helpers/RVToolFailureAlert.h"
#include "Common/Progress/RVProgress.h"
#include "Service/Protocols/RVAppStateProtocol.h"

#include "RVCore/Protocols/RVImageProcessorProtocol.h"
#include "RVCore/RVImageUtils.h"
#include "RVFoundation/RVLog.h"
#include "RVServices/RVSLocalization.h"
#include "RVServices/RVSPluginModeManager.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPointer>
#include <QTemporaryDir>

namespace {

QString localized(const QString& text)
{
    return RVSLocalization::localizedStringForKey(text);
}

// The edit as the host keeps it for a re-edit: the zipped package's bytes.
QByteArray serializedEdit(RVDocument& document)
{
    // The folder and the package in it are deleted when this function returns, so the bytes are
    // read into memory first. An empty array is the only sign of failure, whichever step failed.
    QTemporaryDir folder;
    if (!folder.isValid())
        return {};
    const QString path = folder.filePath(QStringLiteral("edit.crvn"));
    RVDocumentPackageContent content;
    content.historyManager = document.historyManager();
    content.originalImagePath = document.originalImagePath();
    RVDocumentPackageOptions options;
    options.removeCachedOrigImage = true;
    options.zipped = true;
    const RVDocumentPackageResult written = RVDocumentPackageWriter::writePackage(path, content, options);
    if (!written.ok()) {
        RV_LOG_ERROR(QStringLiteral("the re-edit data could not be made: %1").arg(written.messageText));
        return {};
    }
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace

RVCorFrameworkPluginModeService::Hooks RVCorFrameworkPluginModeService::standardHooks()
{
    Hooks hooks;
    hooks.showError = [](QWidget* window, const QString& error) {
        // Decided when the error is shown, not when the hooks are made. Trying again is suggested
        // only if there is a path to write to.
        const QString next = hasHostFile()
            ? localized(QStringLiteral("The host's file is left as it was. You can try Apply again."))
            : localized(QStringLiteral("The edit can still be kept with File > Save, or left with Cancel."));
        RVToolFailureAlert::show(window, localized(QStringLiteral("Image cannot be saved")), error + QStringLiteral("\n\n") + next);
    };
    // quit() only asks the event loop to end and then returns, so the code after the hook still
    // runs.
    hooks.terminate = [] { QApplication::quit(); };
    return hooks;
}

// The same test that makes Apply fail for want of a path, so the alert's advice matches the reason
// for the failure.
bool RVCorFrameworkPluginModeService::hasHostFile()
{
    return !RVSPluginModeManager::sharedManager().savePath().isEmpty();
}

// Either hook may be empty and is then skipped. The hooks are copied into the callback because the
// result can arrive after this call has returned.
void RVCorFrameworkPluginModeService::applyPluginWithDocument(const std::shared_ptr<RVDocument>& document, const Hooks& hooks)
{
    std::weak_ptr<RVDocument> weak = document;
    applyPluginWithDocument(document, [hooks, weak](bool applied, const QString& error) {
        if (applied) {
            if (hooks.terminate)
                hooks.terminate();
            return;
        }
        if (!hooks.showError)
            return;
        // The window is looked up at the time of the failure; if the document has gone or has no
        // application state, the hook gets null.
        const auto d = weak.lock();
        const auto state = d ? d->applicationState() : nullptr;
        hooks.showError(state ? state->currentWindow() : nullptr, error);
    });
}

// `completion` must be callable, as it is invoked without a test. The two checks at the top call
// it before this method returns; later outcomes reach it through the engine's callbacks.
void RVCorFrameworkPluginModeService::applyPluginWithDocument(const std::shared_ptr<RVDocument>& document,
                                                              std::function<void(bool, const QString&)> completion)
{
    RVSPluginModeManager& manager = RVSPluginModeManager::sharedManager();
    const RVImageProcessorPtr processor = document ? document->imageProcessor() : nullptr;
    const QString savePath = manager.savePath();
    if (!document || !processor || !document->documentLoaded()) {
        completion(false, localized(QStringLiteral("There is no image to apply.")));
        return;
    }
    if (savePath.isEmpty()) {
        RV_LOG_ERROR(QStringLiteral("Image path in plugin mode shouldn't be nil"));
        completion(false, localized(QStringLiteral("The host gave no file to write the result to.")));
        return;
    }
    // A re-edit file the editor could not read stays the host's as it was.
    if (manager.isValidConditionsForPSSmartObject() && !manager.isStoredEditLeftAsItWas()) {
        // A failure here is only logged and the image is still written: losing the re-edit data
        // does not stop Apply.
        const QByteArray edit = serializedEdit(*document);
        if (!edit.isEmpty() && !manager.storeSmartPressetData(edit))
            RV_LOG_ERROR(QStringLiteral("the re-edit data could not be stored"));
    }
    const QVariantMap properties = RVImageUtils::metadataWithPath(document->originalImagePath());
    RVExportFileRequest request;
    request.path = savePath;
    // The format follows the suffix of the original image, not that of the save path; an original
    // named photo.cr2, for instance, is written as TIFF.
    request.format = pluginImageFormatForExtension(QFileInfo(document->originalImagePath()).suffix());
    // The export knows two depths: 8 stays 8, while 12, 16 or 32 become 16. A file without a depth
    // counts as 16 and so gets 16.
    request.depth = depthFromOrigImageProperties(properties) > 8 ? 16 : 8;
    request.colorSpace = RVExportHelper::engineColorSpace(colorSpaceFromOrigImageProperties(properties));
    request.quality = 95;
    request.tiffCompression = QStringLiteral("original");
    request.keepMetadata = true;
    request.keepLocation = true;   // the host's own file keeps what it had
    request.metadataPath = document->originalImagePath();
    const auto state = document->applicationState();
    // Watched, because the window may be closed while the render is still running.
    QPointer<QWidget> window = state ? state->currentWindow() : nullptr;
    if (window)
        RVProgress::beginProgressForWindow(window, localized(QStringLiteral("Processing...")));
    std::weak_ptr<RVDocument> weak = document;
    processor->obtainSyncronizedCopyForExport([request, window, weak, completion](RVImageProcessorPtr copy) {
        // Every outcome from here on goes through this helper, so the progress sheet is taken down
        // before the completion can put an alert over the window.
        const auto finish = [window, completion](bool applied, const QString& error) {
            if (window)
                RVProgress::endProgressForWindow(window);
            completion(applied, error);
        };
        // If the document was closed while the copy was being made, nothing is written to the
        // host's file.
        if (!copy || weak.expired()) {
            finish(false, localized(QStringLiteral("The image could not be rendered.")));
            return;
        }
        copy->setExportMode(true);
        // The callback holds the copy without using it, so that the processor has an owner until
        // the result is in.
        copy->exportToFile(request, [finish, copy](const RVRenderResult& result) {
            if (!result.error.isEmpty()) {
                RV_LOG_ERROR(QStringLiteral("the plug-in result could not be written: %1").arg(result.error));
                finish(false, result.error);
                return;
            }
            // Marks the edit as applied before finish(), because the completion may quit the
            // application.
            RVSPluginModeManager::sharedManager().applyPluginMode();
            finish(true, {});
        });
    });
}

// A set Lightroom path overrides the extension altogether. Otherwise the text is trimmed,
// lowercased and stripped of punctuation at both ends: ".JPG" becomes "jpg" and gives "jpeg",
// while ".TIF" becomes "tif", matches no case and reaches the final "tiff", as an empty extension
// does.
QString RVCorFrameworkPluginModeService::pluginImageFormatForExtension(const QString& extension)
{
    if (!RVSPluginModeManager::sharedManager().lightroomExtrasResPath().isEmpty())
        return QStringLiteral("tiff");
    QString e = extension.trimmed().toLower();
    while (!e.isEmpty() && e.front().isPunct())
        e.remove(0, 1);
    while (!e.isEmpty() && e.back().isPunct())
        e.chop(1);
    if (e == QLatin1String("jpg") || e == QLatin1String("jpeg") || e == QLatin1String("jpe"))
        return QStringLiteral("jpeg");
    if (e == QLatin1String("png"))
        return QStringLiteral("png");
    if (e == QLatin1String("psd"))
        return QStringLiteral("psd");
    if (e == QLatin1String("webp"))
        return QStringLiteral("webp");
    return QStringLiteral("tiff");
}

// Matches parts of the name without regard to case, and the first hit wins, so the order of the
// tests counts. "Adobe RGB (1998)" gives 2 and "sRGB IEC61966-2.1" gives 1; a missing profile name
// is an empty string and gives 0.
std::int64_t RVCorFrameworkPluginModeService::colorSpaceFromOrigImageProperties(const QVariantMap& properties)
{
    const QString name = properties.value(QStringLiteral("ProfileName")).toString();
    if (name.contains(QLatin1String("Adobe"), Qt::CaseInsensitive))
        return 2;
    if (name.contains(QLatin1String("sRGB"), Qt::CaseInsensitive))
        return 1;
    if (name.contains(QLatin1String("ProPhoto"), Qt::CaseInsensitive))
        return 3;
    if (name.contains(QLatin1String("DCI-P3"), Qt::CaseInsensitive) || name.contains(QLatin1String("Display P3"), Qt::CaseInsensitive))
        return 4;
    return 0;
}

int RVCorFrameworkPluginModeService::depthFromOrigImageProperties(const QVariantMap& properties)
{
    // toInt() gives 0 for a missing or non-numeric entry, which is why 0 is read as unknown.
    const int depth = properties.value(QStringLiteral("Depth")).toInt();
    return depth == 0 ? 16 : depth;
}
