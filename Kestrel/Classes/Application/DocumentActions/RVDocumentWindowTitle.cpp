/*
 * Works out a document's window title and, in plug-in mode, the image name to store in the
 * document. One function gathers the state of the document and the plug-in manager into a plain
 * input, a second computes the result from that input alone, and the first then applies it to the
 * windows.
 */
#include "RVDocumentWindowTitle.h"

#include "Application/Document/Model/RVDocument.h"

#include "RVServices/RVSApplication.h"
#include "RVServices/RVSPluginModeManager.h"

#include <QFileInfo>
#include <QWidget>

namespace {
constexpr std::uint64_t kOwnerLightroom = 0;
constexpr std::uint64_t kOwnerPhotoshop = 1;
constexpr std::uint64_t kOwnerPhotoshopElements = 3;
} // namespace

RVWindowTitle RVDocumentWindowTitle::compute(const RVWindowTitleInput& in)
{
    RVWindowTitle out;
    const QUrl named = in.documentFileURL.isValid() ? in.documentFileURL : in.url;
    out.title = QFileInfo(named.toLocalFile()).fileName();
    if (!in.pluginMode)
        return out;
    const QFileInfo hostImage(in.pluginImagePath);
    // The host's name gives the base and the handed-over file the suffix: cat.psd with /tmp/x1.tif
    // becomes cat.tif.
    if ((in.pluginOwner == kOwnerPhotoshop || in.pluginOwner == kOwnerPhotoshopElements)
        && !in.pluginOriginalImageName.isEmpty() && !in.pluginImagePath.isEmpty()) {
        out.originalImageName = QFileInfo(in.pluginOriginalImageName).completeBaseName() + QLatin1Char('.')
                                + hostImage.suffix();
        out.title = out.originalImageName;
    } else if (in.pluginOwner == kOwnerLightroom && in.pluginOriginalImageName.isEmpty()
               && !in.pluginImagePath.isEmpty() && hostImage.suffix().compare(QLatin1String("tif"), Qt::CaseInsensitive) == 0) {
        // With no name from the host, the file's own name is used with a longer suffix:
        // /tmp/cat.TIF becomes cat.tiff.
        out.originalImageName = hostImage.completeBaseName() + QStringLiteral(".tiff");
        out.title = out.originalImageName;
    } else if (!in.pluginOriginalImageName.isEmpty()) {
        // Here the name is only passed on; the title stays the file name chosen above.
        out.originalImageName = in.pluginOriginalImageName;
    }
    return out;
}

void RVDocumentWindowTitle::setDisplayNameWhenUrlOfContents(RVDocument& document, const QUrl& url)
{
    RVWindowTitleInput in;
    in.url = url;
    in.documentFileURL = document.fileURL();
    in.pluginMode = RVSApplication::launchMode() == RVLaunchModePlugin;
    if (in.pluginMode) {
        const auto& plugin = RVSPluginModeManager::sharedManager();
        in.pluginOwner = plugin.pluginOwner();
        in.pluginOriginalImageName = plugin.originalImageName();
        in.pluginImagePath = plugin.imagePath();
    }
    const RVWindowTitle title = compute(in);
    // An empty name means compute had none to offer, so the document's stored name is not
    // overwritten.
    if (!title.originalImageName.isEmpty())
        document.setOriginalImageName(title.originalImageName);
    for (QWidget* window : document.windowControllers())
        window->setWindowTitle(title.title);
}
