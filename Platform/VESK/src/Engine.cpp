#include "vesk/Engine.h"

#include "DecodedSource.h"
#include "ImageFile.h"
#include "ScaledMaskCache.h"
#include "../effects/EdgeAwareBase.h"

#include <QCoreApplication>

#include <malloc.h>

#include <mutex>

namespace vesk {

namespace {

std::mutex g_lock;
QString g_resourcePath;
bool g_started = false;

} // namespace

bool initialize(const QString& path)
{
    std::lock_guard guard(g_lock);
    if (!path.isEmpty())
        g_resourcePath = path;
    if (g_started)
        return true;
    const QByteArray argv0 = QCoreApplication::instance() ? QCoreApplication::applicationFilePath().toUtf8() : QByteArray();
    if (!startImageLibrary(argv0.isEmpty() ? "vesk" : argv0.constData()))
        return false;
    // Pictures and render buffers of a few hundred kilobytes to tens of megabytes come and go: glibc
    // would raise its mmap threshold past each one freed and keep the next ones in the heap, where
    // freed memory stays with the process. Fixed at its default, large buffers go back when freed.
    mallopt(M_MMAP_THRESHOLD, 128 * 1024);
    // Renders re-run with small changes; keep recent operations, but bounded.
    vips_cache_set_max_mem(256 * 1024 * 1024);
    vips_cache_set_max(400);
    g_started = true;
    prepareDecoding();
    return true;
}

QString resourcePath()
{
    std::lock_guard guard(g_lock);
    return g_resourcePath;
}

void clearCache()
{
    clearScaledMasks();
    kit::clearKeptBases();
    const int kept = vips_cache_get_max();
    vips_cache_set_max(0);   // trims every cached operation
    vips_cache_set_max(kept);
}

} // namespace vesk
