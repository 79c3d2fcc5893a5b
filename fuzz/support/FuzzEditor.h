#pragma once
// What the targets over the engine's object layer share: a sandbox that holds the container, the
// configuration and the temporary folder; a 48×32 photo; a processor over it; and a way to let the
// engine's workers finish.
#include "Scratch.h"
#include "RVCore/RVImageProcessor.h"
#include "RVCore/RVVeskIncludes.h"
#include "RVCore/RVVeskService.h"
#include "RVFoundation/RVLog.h"
#include "RVFoundation/RVScheduler.h"

#include <QCoreApplication>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QThreadPool>

#include <cstdlib>
#include <unistd.h>

namespace fuzzedit {

// Call first, from LLVMFuzzerInitialize. Answers the sandbox's folder.
inline QString startSandbox(int* argc, char*** argv, const char* name)
{
    const QString root = QString::fromStdString(fuzzscratch::path(name));
    QDir(root).removeRecursively();
    QDir().mkpath(root + QStringLiteral("/tmp"));
    setenv("XDG_CONFIG_HOME", QFile::encodeName(root + QStringLiteral("/config")).constData(), 1);
    setenv("XDG_DATA_HOME", QFile::encodeName(root + QStringLiteral("/data")).constData(), 1);
    setenv("RV_CONTAINER_ROOT", QFile::encodeName(root + QStringLiteral("/data")).constData(), 1);
    setenv("TMPDIR", QFile::encodeName(root + QStringLiteral("/tmp")).constData(), 1);
    static QCoreApplication app(*argc, *argv);
    // Refusals are expected by the thousand; above every level nothing is written.
    RVLogSetThreshold(static_cast<RVLogLevel>(int(RVLogLevel::Error) + 1));
    return root;
}

inline std::shared_ptr<const vesk::Source> photo()
{
    static const auto source = [] {
        RVVeskService::veskInitWithResourcePath(QDir::tempPath());
        vips::VImage grey = vips::VImage::black(48, 32, vips::VImage::option()->set("bands", 3)).cast(VIPS_FORMAT_FLOAT) + 0.2;
        return *vesk::sourceFromLinear(grey, QStringLiteral("photo.tif")).value;
    }();
    return source;
}

inline std::shared_ptr<RVImageProcessor> processorOfPhoto()
{
    auto processor = RVImageProcessor::make();
    processor->setSource(photo());
    return processor;
}

// Lets the engine's workers finish and runs what they handed to the main thread.
inline void settle()
{
    for (int i = 0; i < 10; ++i) {
        QThreadPool::globalInstance()->waitForDone();
        RVScheduler::main().runUntilIdle();
        if (QThreadPool::globalInstance()->activeThreadCount() == 0 && RVScheduler::main().pendingCount() == 0)
            return;
    }
}

// The processor's stack rendered small, as the canvas's first pass shows it.
inline void renderSmall(const RVImageProcessor& processor)
{
    vesk::RenderRequest request;
    request.fitSize = QSize(16, 16);
    request.lowResolution = true;
    (void)vesk::render(*processor.source(), processor.engineStack(), request);
}

// Aborts when anything under `root` is a link, or lies outside the folders `allowed` names.
inline void checkNoLinksAndOnlyIn(const QString& root, const QStringList& allowed)
{
    QDirIterator all(root, QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System, QDirIterator::Subdirectories);
    while (all.hasNext()) {
        const QString path = all.next();
        if (QFileInfo(path).isSymLink())
            std::abort();
        bool inside = false;
        for (const QString& folder : allowed)
            inside = inside || path == folder || path.startsWith(folder + QLatin1Char('/')) || folder.startsWith(path + QLatin1Char('/'));
        if (!inside)
            std::abort();
    }
}

} // namespace fuzzedit
