/*
 * Renders a look's thumbnail in two stages and passes edits of the look on to the preset service.
 * The first stage builds the look's layers on a one-thread queue; the second, back on the main
 * scheduler, hands them to the generator, whose image reaches the cell through the image callback.
 * A token guards the first stage and a handle the second, and cancelling drops both. Queued work
 * holds the model weakly, so the model can be destroyed at any time. Export gathers the look's
 * files in a temporary folder and zips that.
 */
#include "RVPresetCellViewModel.h"

#include "Common/Helpers/RVDesktopLaunch.h"

#include "RVCore/Protocols/RVImageProcessorProtocol.h"
#include "RVCore/Protocols/RVLayerProtocol.h"
#include "RVCore/Protocols/RVPresetModelProtocol.h"
#include "RVCore/RVIPEffectsProvider.h"
#include "RVCore/RVLayerManager.h"
#include "RVCore/RVPresetConstants.h"
#include "RVCore/RVPresetService.h"
#include "RVCore/RVZipArchiveHelper.h"
#include "RVFoundation/RVScheduler.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QThreadPool>
#include <QUrl>

namespace {
// "PresetCellViewModelOperationQueue": one look at a time for every cell of the process.
QThreadPool& cellQueue()
{
    static QThreadPool* pool = [] {
        auto* p = new QThreadPool;
        p->setMaxThreadCount(1);
        p->setObjectName(QStringLiteral("PresetCellViewModelOperationQueue"));
        // Nothing is left building while the application ends.
        if (QCoreApplication* app = QCoreApplication::instance())
            QObject::connect(app, &QCoreApplication::aboutToQuit, p, [p] {
                // Builds not yet started are dropped, then the one running is waited for, so no
                // layer is being built while the application's objects go away.
                p->clear();
                p->waitForDone();
            });
        return p;
    }();
    return *pool;
}
} // namespace

RVPresetCellViewModel::RVPresetCellViewModel(RVPresetModelPtr preset, QString imageKey, QSizeF imageSize,
                                             RVThumbnailGenerating* generator)
    : m_preset(std::move(preset)), m_imageKey(std::move(imageKey)), m_imageSize(imageSize), m_generator(generator)
{
}

RVPresetCellViewModel::~RVPresetCellViewModel()
{
    cancelThumbnailRender();
}

QString RVPresetCellViewModel::presetName() const { return m_preset ? m_preset->name() : QString(); }
bool RVPresetCellViewModel::isFavoritePreset() const { return m_preset && m_preset->isFavorite(); }
bool RVPresetCellViewModel::isEditablePreset() const { return m_preset && m_preset->isInContainersGroup(); }

// A placeholder only: it is ignored once the model has an image, so it cannot replace a finished
// thumbnail.
void RVPresetCellViewModel::setTemporaryImage(const QImage& image)
{
    if (m_renderedImage.isNull())
        setRenderedImage(image);
}

void RVPresetCellViewModel::setRenderedImage(const QImage& image)
{
    m_renderedImage = image;
    if (m_onImage)
        m_onImage();
}

void RVPresetCellViewModel::cancelThumbnailRender()
{
    // The model holds the only lasting reference to the token, so releasing it makes the weak
    // copies in a queued or running build expire. The build itself is not interrupted; its result
    // is thrown away.
    m_buildToken.reset();
    if (m_renderOperation)
        m_renderOperation->cancel();
    m_renderOperation.reset();
}

// The model must be owned by a shared pointer, or the weak reference taken here is empty and the
// result is dropped. The generator is a plain pointer and has to outlive the model. Without a
// generator, look, processor or active layer it returns early and leaves an earlier render
// running.
void RVPresetCellViewModel::renderThumbnail()
{
    if (!m_generator || !m_preset)
        return;
    const RVImageProcessorPtr processor = m_generator->presetProcessor();
    if (!processor || !processor->activeLayer())
        return;
    cancelThumbnailRender();
    // The layers are built for a detached stand-in of the copy's active layer, so the queue never
    // touches an object the main thread may change meanwhile.
    const auto superlayer = RVIPEffectsProvider::sharedEffectsProvider().makeDetachedImageLayer(processor->activeLayer()->isRaw());
    auto token = std::make_shared<int>(0);
    m_buildToken = token;
    std::weak_ptr<RVPresetCellViewModel> weak = weak_from_this();
    std::weak_ptr<int> weakToken = token;
    const RVPresetModelPtr preset = m_preset;
    cellQueue().start([weak, weakToken, preset, superlayer] {
        // A build cancelled while it waited in the queue ends here, before the costly layer work.
        // With two quick calls, the second releases the first one's token, so only the second goes
        // on to the generator.
        if (!weakToken.lock())
            return;
        RVLayerList layers = RVLayerManager::createLayersWithPreset(preset, superlayer.get(), true);
        // The generator and the render handle are used on the main scheduler only, so the finished
        // layers are moved there.
        RVScheduler::main().async([weak, weakToken, layers = std::move(layers)] {
            const auto self = weak.lock();
            // The token is checked again because a cancel may have come while the layers were
            // being built.
            if (!self || !weakToken.lock() || layers.isEmpty() || !self->m_generator)
                return;
            std::weak_ptr<RVPresetCellViewModel> weakSelf = self;
            self->m_renderOperation = self->m_generator->createThumbnailFromLayers(
                layers, self->m_imageSize, self->m_imageKey, [weakSelf](const QImage& image) {
                    if (const auto me = weakSelf.lock())
                        me->setRenderedImage(image);
                });
        });
    });
}

void RVPresetCellViewModel::resetThumbnail()
{
    // The cached image has to go before the new request, which uses the same key.
    if (m_generator)
        m_generator->resetCachedImageForKey(m_imageKey);
    renderThumbnail();
}

bool RVPresetCellViewModel::setPresetName(const QString& name)
{
    // An unchanged name, or a model without a look, counts as success and does not reach the
    // store.
    if (!m_preset || name == m_preset->name())
        return true;
    return RVPresetService::updatePreset(m_preset, name);
}

bool RVPresetCellViewModel::deletePreset()
{
    return m_preset && RVPresetService::deletePreset(m_preset);
}

void RVPresetCellViewModel::showPresetInFinder()
{
    if (m_preset)
        RVDesktopLaunch::revealInFileManager(m_preset->path(), QApplication::activeWindow());
}

bool RVPresetCellViewModel::exportPresetToPack(const QString& packPath, QString* error)
{
    if (!m_preset) {
        if (error)
            *error = QStringLiteral("no look");
        return false;
    }
    // The pack holds one folder named after the look with the look file and its own files.
    QTemporaryDir staging;
    const QFileInfo look(m_preset->path());
    // Only the last suffix is cut, so a look file "My.Look.ext" gives the folder "My.Look" and the
    // companion folder "My.Look resources".
    const QString name = look.completeBaseName();
    const QString root = QDir(staging.path()).filePath(name);
    const QString resources = look.absoluteDir().filePath(name + QStringLiteral(" resources"));
    // The steps run in order and stop at the first failure. The staging folder and its content are
    // removed when the method returns, whatever the outcome.
    bool ok = staging.isValid() && QDir().mkpath(root) && QFile::copy(look.absoluteFilePath(), QDir(root).filePath(look.fileName()));
    // A look without a companion folder is normal and is packed alone.
    if (ok && QFileInfo(resources).isDir()) {
        QDir().mkpath(QDir(root).filePath(name + QStringLiteral(" resources")));
        // Only files directly in the folder are copied, not subfolders. One failed copy makes the
        // whole export fail, though the loop still runs to its end.
        for (const QString& file : QDir(resources).entryList(QDir::Files))
            ok &= QFile::copy(QDir(resources).filePath(file), QDir(root).filePath(name + QStringLiteral(" resources/") + file));
    }
    QString zipError;
    if (ok) {
        // An existing pack is removed only after all files are staged, so a failed copy leaves the
        // old pack in place.
        QFile::remove(packPath);
        ok = RVZipArchiveHelper::zipFolder(root, packPath, &zipError);
    }
    // A failure before the zip step leaves zipError empty, so a general message naming the target
    // path is given instead.
    if (!ok && error)
        *error = zipError.isEmpty() ? QStringLiteral("could not write %1").arg(packPath) : zipError;
    return ok;
}
