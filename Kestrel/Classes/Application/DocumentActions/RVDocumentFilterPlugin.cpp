/*
 * Takes a rendered image of the document through a filter host and brings the result back as a
 * layer. A menu tag is turned into a plug-in path and name, the path starts an asynchronous
 * full-size render, and the main thread then saves that render as a PNG and launches the filter on
 * it. The same PNG is the filter's input and its output, so its path is passed along the chain,
 * and the step that ends a run decides whether the file is deleted or kept. The asynchronous
 * callbacks hold the document weakly and give up when it has gone.
 */
#include "RVDocumentFilterPlugin.h"

#include "Application/Document/Model/RVDocument.h"
#include "Common/Classes/RVAnalyticsEvents/RVTrackUserAction.h"
#include "Common/Helpers/GXCommon.h"
#include "Common/Helpers/RVToolFailureAlert.h"
#include "Common/Progress/RVProgress.h"
#include "Common/Progress/RVProgressWindow.h"
#include "Service/Protocols/RVAppStateProtocol.h"

#include "RVCore/Protocols/RVHistoryManagerProtocol.h"
#include "RVCore/Protocols/RVImageProcessorProtocol.h"
#include "RVCore/Protocols/RVImageProtocol.h"
#include "RVCore/Protocols/RVLayerProtocol.h"
#include "RVCore/RVAdjustmentLayer.h"
#include "RVCore/RVImageUtils.h"
#include "RVFoundation/RVLog.h"
#include "RVFoundation/RVNotificationCenter.h"
#include "RVFoundation/RVScheduler.h"
#include "RVPSPluginsServices/RVPSFilterLauncher.h"
#include "RVPSPluginsServices/RVPSMakerProducts.h"
#include "RVPSPluginsServices/RVPSPluginsHelper.h"
#include "RVServices/RVServiceUtils.h"
#include "RVServices/RVSLocalization.h"
#include "vesk/Engine.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QUuid>

#include <algorithm>

namespace RVDocumentFilterPlugin {

namespace {

// The English text itself is the key, read as UTF-8 because some keys hold typographic characters.
// Callers fill in %1 after the lookup, so the placeholder has to survive in each translation.
QString localized(const char* key) { return RVSLocalization::localizedStringForKey(QString::fromUtf8(key)); }

// Common end of a run that has reached runPlugin: file first, then the notification, then the
// hook. An empty path means that there is no file yet or that the file must stay.
void taskDidEnd(RVDocument& document, const QString& texturePath, const Hooks& hooks, bool added)
{
    // The existence check keeps a texture that was never written from being logged as a failed
    // removal.
    if (!texturePath.isEmpty() && QFile::exists(texturePath) && !QFile::remove(texturePath))
        RV_LOG_ERROR(QStringLiteral("![[NSFileManager defaultManager] removeItemAtPath:%1 error:]").arg(texturePath));
    RVNotificationCenter::defaultCenter().post(kRVMainModelPluginLauncherTaskDidEnd, &document);
    if (hooks.done)
        hooks.done(added);
}

// The filtered file becomes an image layer above the active one; the history keeps one step.
void addLayer(RVDocument& document, const QString& texturePath, const QString& layerName, const Hooks& hooks)
{
    const RVImageProcessorPtr processor = document.imageProcessor();
    // The content is loaded before the history is touched, so an unreadable file registers no
    // step.
    const auto content = vesk::load(texturePath);
    if (!processor || !content) {
        // The filtered file cannot become a layer: the user hears why nothing was added.
        const auto state = document.applicationState();
        RVToolFailureAlert::show(state ? state->currentWindow() : nullptr,
                                 localized("The file \"%1\" could not be opened.").arg(QFileInfo(texturePath).fileName()),
                                 localized("It may be damaged or use a file format that program doesn’t recognize."));
        // The path is passed on here, so the unusable file is deleted.
        taskDidEnd(document, texturePath, hooks, false);
        return;
    }
    const RVHistoryManagerPtr history = processor->historyManager();
    if (history) {
        // The earlier state is saved if needed before the new step is registered. The continuous
        // change opened here spans creating, naming, filling and activating the layer, and both
        // exits below have to close it.
        history->saveCurrentSatateIfNeaded();
        history->registerHistoryWithActionName(localized("New Image Layer: %1").arg(layerName));
        history->beginContinuousChange();
    }
    const RVLayerPtr active = processor->activeLayer();
    // With the active layer at index 2 of four, the new one goes in at 3, directly above it. With
    // no active layer the index is the count, 4, which is the end of the list.
    const int64_t index = active ? processor->layers().indexOf(active) + 1 : processor->layers().size();
    const RVLayerPtr layer = processor->createLayerAtIndex(index);
    // The cast gives null for a missing layer as well as for one of another type, so a single
    // check covers both. The raw pointer stays valid because `layer` holds the object until the
    // function returns.
    auto* image = dynamic_cast<RVAdjustmentLayer*>(layer.get());
    if (!image) {
        RV_LOG_ERROR(QStringLiteral("Couldn't create layer at index = %1").arg(index));
        if (history)
            history->endContinuousChange();
        taskDidEnd(document, texturePath, hooks, false);
        return;
    }
    image->setName(layerName);
    image->rasterizeWithContent(*content.value);
    processor->setActiveLayer(layer);
    if (history)
        history->endContinuousChange();
    // `active` was fetched before the new layer took over, so the log names the layer underneath,
    // or an empty string if there was none.
    RV_LOG_INFO(QStringLiteral("filter plug-in layer \"%1\" added at index %2 above \"%3\"")
                    .arg(layerName)
                    .arg(processor->layers().indexOf(layer))
                    .arg(active ? active->name() : QString()));
    // The layer reads its pixels from the file: it stays.
    taskDidEnd(document, {}, hooks, true);
}

// Why a run gave no layer, as the user reads it.
QString failureCause(RVPSFilterFailure failure, int64_t pixels)
{
    // The limits quoted in the messages are read from the launcher, so the texts follow its
    // settings.
    const RVPSFilterLauncher& launcher = RVPSFilterLauncher::sharedLauncher();
    switch (failure) {
    case RVPSFilterFailure::NotStarted:
        return localized("The plug-in host could not be started.");
    case RVPSFilterFailure::TimedOut:
        // Whole minutes, rounded down but at least 1: 150000 ms reads as 2, and 30000 ms would
        // give 0 and is raised to 1.
        return localized("The plug-in did not finish within %1 minutes and was stopped.")
            .arg(std::max(1, launcher.timeoutMilliseconds() / 60000));
    case RVPSFilterFailure::Crashed:
        return localized("The plug-in crashed.");
    case RVPSFilterFailure::OutOfMemory:
        // Bytes are divided by 2^30 and shown with one decimal, so 1610612736 reads as 1.5. The
        // limit depends on the pixel count, which is why the caller passes the size of the image
        // it sent.
        return localized("The plug-in asked for more memory than it may use (%1 GB).")
            .arg(double(RVPSFilterLauncher::memoryLimitBytes(pixels)) / double(int64_t(1) << 30), 0, 'f', 1);
    case RVPSFilterFailure::OutOfProcessorTime:
        return localized("The plug-in used more processor time than it may use (%1 minutes) and was stopped.")
            .arg(std::max(1, launcher.processorSeconds() / 60));
    case RVPSFilterFailure::BadAnswer:
        return localized("The plug-in gave an image that cannot be read.");
    case RVPSFilterFailure::NoImage:
        return localized("The plug-in gave no image.");
    case RVPSFilterFailure::NotSaved:
        return localized("The filtered image could not be saved.");
    // Neither value is a failure to report, so both fall through to the empty text. Listing them
    // instead of using a default lets the compiler warn when a new failure has no message.
    case RVPSFilterFailure::None:
    case RVPSFilterFailure::Cancelled:
        break;
    }
    return {};
}

// The filter runs in a child process while the window shows a modal sheet whose Cancel ends it;
// the event loop keeps turning, and nothing else edits the document meanwhile.
void runPlugin(RVDocument& document, const QString& pluginPath, const QImage& image, const QString& pluginName,
               const QString& layerName, const Hooks& hooks)
{
    // A missing processor gives a null history and that gives an empty folder, so the one check
    // below covers all three cases.
    const RVImageProcessorPtr processor = document.imageProcessor();
    const RVHistoryManagerPtr history = processor ? processor->historyManager() : nullptr;
    const QString folder = history ? history->resourcesPath() : QString();
    if (folder.isEmpty() || !QDir().mkpath(folder)) {
        RV_LOG_ERROR(QStringLiteral("no history folder for the plug-in's texture"));
        taskDidEnd(document, {}, hooks, false);
        return;
    }
    // The unique name matters because a successful run leaves its file in use by a layer. A fixed
    // name would let the next run overwrite the pixels of an earlier layer.
    const QString texturePath = folder + QStringLiteral("/PluginTexture-")
        + QUuid::createUuid().toString(QUuid::WithoutBraces) + QStringLiteral(".png");
    // PNG is lossless, so the filter gets the exact 8-bit render. For this format the quality
    // value only trades file size for speed, and 100 means little or no compression.
    if (!image.save(texturePath, "PNG", 100)) {
        RV_LOG_ERROR(QStringLiteral("!save(%1)").arg(texturePath));
        // A failed save may leave a partial file behind, so the path goes along for removal.
        taskDidEnd(document, texturePath, hooks, false);
        return;
    }
    const auto state = document.applicationState();
    // The window may be closed while the filter runs. The QPointer then turns null, and the
    // callbacks below see that instead of a dangling pointer.
    const QPointer<QWidget> window = state ? state->currentWindow() : nullptr;
    // Filled once the run has started; the sheet's Cancel may come at any time after.
    auto task = std::make_shared<std::shared_ptr<RVPSFilterTask>>();
    // The sheet is opened before the launch, so its Cancel handler cannot capture the task itself.
    // It shares a holder that is filled further down, and the captured copy keeps that holder
    // alive after this function has returned.
    const RVProgressRequestID progress = RVProgress::beginProgressWithPercentsForWindow(
        window, localized("Adding New Image Layer..."), [task] {
            // Until the launch has returned a task the holder is empty and there is nothing to
            // cancel.
            if (*task)
                (*task)->cancel();
        });
    // How far a filter is, nobody knows: a full bar with a running flare.
    RVProgress::setPercentsHidden(true, window);
    RVProgress::setProgress(1.0, window);
    RVProgress::forceHangAnimationForWindow(window);
    // The sheet lays its rows out on the main queue; where its Cancel ends up is logged after.
    RVScheduler::main().after(0.5, [window, progress] {
        // After half a second the run may be over and the sheet or even the window gone, so each
        // lookup allows for null.
        RVProgressWindow* sheet = window ? RVProgress::progressWindowForWindow(window) : nullptr;
        const auto* cancel = sheet ? sheet->findChild<QAbstractButton*>() : nullptr;
        if (cancel && cancel->isVisible()) {
            const QPoint centre = cancel->mapToGlobal(cancel->rect().center());
            RV_LOG_DEBUG(QStringLiteral("control plug-in Cancel at %1,%2 (progress %3)").arg(centre.x()).arg(centre.y()).arg(progress));
        }
    });
    RV_LOG_INFO(QStringLiteral("filter plug-in %1 running").arg(pluginPath));
    // It may ask for the original's EXIF block.
    const QByteArray exif = RVImageUtils::metadataWithPath(document.originalImagePath()).value(QStringLiteral("ExifData")).toByteArray();
    // The cast comes before the multiplication because a product of two ints can overflow: 50000 x
    // 50000 is 2500000000, above the 32-bit limit of 2147483647.
    const int64_t pixels = int64_t(image.width()) * image.height();
    // This needs a document owned by a shared_ptr. Otherwise the weak pointer is empty, and the
    // callback would drop the result as if the document had been closed.
    std::weak_ptr<RVDocument> weak = document.weak_from_this();
    *task = RVPSPluginsHelper::launchPlugin(
        pluginPath, texturePath, document.originalImageName(), exif,
        [weak, window, progress, texturePath, pluginName, layerName, hooks, pixels](RVPSFilterFailure failure) {
            // The sheet is ended before anything else, so it also goes away when the document no
            // longer exists and is not left standing behind an alert.
            RVProgress::endProgress(progress);
            const auto document = weak.lock();
            if (!document) {
                // No layer will ever use the file now, and there is no document to post the end
                // notification for, so the file is removed directly.
                QFile::remove(texturePath);
                return;
            }
            if (failure == RVPSFilterFailure::None) {
                // From here addLayer is responsible for the file: it keeps it when the layer is
                // made and has it deleted otherwise.
                addLayer(*document, texturePath, layerName, hooks);
                return;
            }
            // A cancelled run gets no alert, since the user ended it, but it still goes through
            // taskDidEnd below, which deletes the texture.
            if (failure != RVPSFilterFailure::Cancelled)
                RVToolFailureAlert::show(window, localized("The plug-in \"%1\" could not filter the image.").arg(pluginName),
                                         failureCause(failure, pixels));
            taskDidEnd(*document, texturePath, hooks, false);
        });
}

} // namespace

// The dialogs look up the active window when a hook runs, not when the hooks are built. `done` is
// left unset, so code that calls a hook has to test it first.
Hooks standardHooks()
{
    Hooks hooks;
    hooks.choosePlugin = [] {
        QFileDialog panel(QApplication::activeWindow(), localized("Open Plugin..."));
        // A plug-in bundle is a folder, so the panel has to pick directories rather than files.
        panel.setFileMode(QFileDialog::Directory);
        panel.setOption(QFileDialog::ShowDirsOnly, true);
        panel.setNameFilter(QStringLiteral("*.plugin"));
        if (panel.exec() != QDialog::Accepted || panel.selectedFiles().isEmpty())
            return QString();
        return panel.selectedFiles().first();
    };
    hooks.showDiscoverAlert = [](const QString& productName, const QString& link) {
        QMessageBox alert(QApplication::activeWindow());
        alert.setIcon(QMessageBox::Information);
        alert.setText(localized("It doesn't look like you have %1, so you can't use it as the plug-in.").arg(productName));
        QPushButton* ok = alert.addButton(localized("OK"), QMessageBox::AcceptRole);
        // Escape counts as OK, so dismissing the alert does not open the link.
        alert.setEscapeButton(ok);
        QPushButton* discover = alert.addButton(localized("Discover %1").arg(productName), QMessageBox::ActionRole);
        discover->setEnabled(!link.isEmpty());
        alert.exec();
        // With custom buttons the value returned by exec() does not identify the choice, so the
        // clicked button is compared instead.
        if (alert.clickedButton() == discover)
            GXCommon::openLink(link);
    };
    hooks.openLink = [](const QString& link) { GXCommon::openLink(link); };
    return hooks;
}

// The product holds only a key, and the link is the external property stored under it. An empty
// result is allowed for: the menu code then opens nothing, and the alert disables its Discover
// button.
QString purchaseLinkForMenuItem(int64_t tag)
{
    const auto product = RVPSMakerProducts::productForTag(tag);
    if (!product) {
        RVPSMakerProducts::appNameForMenuItem(tag);   // logs the unknown tag
        return {};
    }
    return RVServiceUtils::externalPropertyForKey(product->linkKey);
}

QString layerNameForPlugin(const QString& pluginPath, const QString& name)
{
    // completeBaseName cuts only the last extension: "Blur 2.1.plugin" gives "Blur 2.1" and so
    // "Blur 2.1 layer".
    QString base = name.isEmpty() ? QFileInfo(pluginPath).completeBaseName() : name;
    base.remove(QStringLiteral("..."));
    // Menu titles may use the single ellipsis character instead of three dots, so both forms are
    // removed: "Blur…" also becomes "Blur layer".
    base.remove(QChar(0x2026));
    return base + QStringLiteral(" layer");
}

// Returns before the filter has started, since the render reports through a callback. The outcome
// is known only through the hooks.
void launchPluginWithPath(RVDocument& document, const QString& pluginPath, const QString& name, const Hooks& hooks)
{
    const RVImageProcessorPtr processor = document.imageProcessor();
    if (pluginPath.isEmpty() || !processor)
        return;
    const QString layerName = layerNameForPlugin(pluginPath, name);
    // Cutting the suffix off again gives alerts the same cleaned name as the layer: "Blur layer"
    // becomes "Blur". The suffix has to match the one appended in layerNameForPlugin, or the name
    // is cut in the wrong place.
    const QString pluginName = layerName.chopped(QStringLiteral(" layer").size());
    std::weak_ptr<RVDocument> weak = document.weak_from_this();
    processor->processFullSizeImage({}, processor->imageSize(), 8, true, true, true, false, true,
                                    [weak, pluginPath, pluginName, layerName, hooks](const RVRenderResult& result) {
        const QImage image = result.image ? result.image->CGImage() : QImage();
        // The rest opens a progress sheet and edits the document, so it moves to the main thread.
        // The image is captured by value and does not depend on the render result staying alive.
        RVScheduler::main().async([weak, pluginPath, pluginName, layerName, hooks, image] {
            // The document may have closed between the render and this call, so it is locked only
            // now and then held for the whole of runPlugin.
            const auto document = weak.lock();
            if (!document)
                return;
            if (image.isNull()) {
                RV_LOG_ERROR(QStringLiteral("no rendered image for the plug-in"));
                if (hooks.done)
                    hooks.done(false);
                return;
            }
            runPlugin(*document, pluginPath, image, pluginName, layerName, hooks);
        });
    });
}

void launchPluginForMenuItem(RVDocument& document, int64_t tag, const Hooks& hooks)
{
    RVNotificationCenter::defaultCenter().post(kRVMainModelPluginLauncherTaskDidStart, &document);
    // A record without these keys gives empty strings, and launchPluginWithPath does nothing for
    // an empty path. Capturing by reference works because `run` is only called before this
    // function returns.
    const auto run = [&](const QVariantMap& record) {
        launchPluginWithPath(document, record.value(RVPSPluginsHelper::kPluginPathKey).toString(),
                             record.value(RVPSPluginsHelper::kPluginNameKey).toString(), hooks);
    };
    if (tag == kOpenPluginTag) {
        const QString path = hooks.choosePlugin ? hooks.choosePlugin() : QString();
        if (path.isEmpty())
            return;
        // The chosen bundle is entered in both the recent and the other list before it runs, and
        // an empty record stops the launch.
        const QVariantMap record = RVPSPluginsHelper::saveToRecentPluginAtPath(path);
        RVPSPluginsHelper::saveToOtherPluginAtPath(path);
        if (!record.isEmpty())
            run(record);
        return;
    }
    if (tag == kRecentPluginTag) {
        const QVariantList recent = RVPSPluginsHelper::recentPluginsInfo();
        // The stored index is taken once and then reset, so an old choice is not meant to be run
        // again by a later call. The range check guards the lookup: with three records only 0 to 2
        // are accepted.
        const int64_t index = RVPSPluginsHelper::selectedRecentPluginMenuIndex();
        RVPSPluginsHelper::setSelectedRecentPluginMenuIndex(RVPSPluginsHelper::kNotFound);
        if (index >= 0 && index < recent.size()) {
            const QVariantMap record = recent[index].toMap();
            // The record was copied out of the list beforehand, so updating the recent list here
            // cannot change which plug-in runs.
            RVPSPluginsHelper::saveToRecentPluginInfo(record);
            run(record);
        }
        return;
    }
    if (tag == kOtherPluginTag) {
        // Works like the recent branch but with its own list and its own stored index. Running an
        // entry from here also puts it in the recent list.
        const QVariantList other = RVPSPluginsHelper::otherPluginsInfo();
        const int64_t index = RVPSPluginsHelper::selectedPhotoshopPluginMenuIndex();
        RVPSPluginsHelper::setSelectedPhotoshopPluginMenuIndex(RVPSPluginsHelper::kNotFound);
        if (index >= 0 && index < other.size()) {
            const QVariantMap record = other[index].toMap();
            RVPSPluginsHelper::saveToRecentPluginInfo(record);
            run(record);
        }
        return;
    }
    // The maker's products: run the installed plug-in, else tell where to get it.
    const auto openPurchaseLink = [&] {
        const QString link = purchaseLinkForMenuItem(tag);
        if (!link.isEmpty() && hooks.openLink)
            hooks.openLink(link);
    };
    // This product is found through its own record instead of the path lookup used further down,
    // so it has to be handled first. When it is not installed, the purchase link opens without an
    // alert.
    if (tag == RVPSMakerProducts::kAmbriskTag) {
        const QVariantMap record = RVPSMakerProducts::ambrisk3PluginInfo();
        if (!record.isEmpty())
            launchPluginWithPath(document, record.value(RVPSPluginsHelper::kPluginPathKey).toString(),
                                 RVPSMakerProducts::appNameForUIWhenMenuItem(tag), hooks);
        else
            openPurchaseLink();
        return;
    }
    const auto product = RVPSMakerProducts::productForTag(tag);
    if (!product) {
        RVPSMakerProducts::appNameForMenuItem(tag);   // logs the unknown tag
        return;
    }
    // Fired before the path is looked up, so the event also goes out for a product that turns out
    // not to be installed.
    RVEditImageScreenAction::usedPlugin(product->uiName).fire();
    const QString path = RVPSMakerProducts::pluginPathForMenuItem(tag);
    if (!path.isEmpty()) {
        launchPluginWithPath(document, path, product->uiName, hooks);
    } else if (tag == RVPSMakerProducts::kCorvaneTag) {
        openPurchaseLink();
    } else {
        RV_LOG_INFO(QStringLiteral("plug-in %1 is not installed").arg(product->uiName));
        // The link may be empty here, in which case the standard alert still appears but with
        // Discover disabled.
        if (hooks.showDiscoverAlert)
            hooks.showDiscoverAlert(product->uiName, purchaseLinkForMenuItem(tag));
    }
}

} // namespace RVDocumentFilterPlugin
