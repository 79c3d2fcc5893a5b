/*
 * Keeps one decode running ahead of the load that will want it. start() puts the decode on the
 * thread pool and its future in a single shared slot, and take() empties that slot, giving the
 * future out if path, JPEG path and RAW mode match. A decode that is replaced or does not match is
 * told to stop through its cancel flag.
 */
#include "RVCore/RVImagePrefetch.h"

#include "RVCore/RVImage.h"
#include "RVFoundation/RVLog.h"
#include "RVFoundation/RVStartupTrace.h"

#include <QThreadPool>

#include <mutex>

namespace RVImagePrefetch {

namespace {

struct Started {
    QString path, precachedJpegPath;
    bool useFastRaw = false;
    RVStartedDecode decode;
};

// Guards g_started; it is held just to look at or swap the slot, not while decoding.
std::mutex g_lock;
std::optional<Started> g_started;

} // namespace

RVDecodedPicture decode(const QString& path, const vesk::LoadOptions& options, bool firstPicture, int side)
{
    RV_LOG_DEBUG(QStringLiteral("decoding %1").arg(path));
    RVDecodedPicture decoded;
    decoded.loaded = path.isEmpty() ? vesk::Result<std::shared_ptr<const vesk::Source>>::fail(QStringLiteral("no file given"))
                                    : vesk::load(path, options);
    // A failed first picture leaves `initial` null and the load itself still counts as successful.
    if (*decoded.loaded && firstPicture) {
        vesk::RenderRequest request;
        request.fitSize = QSize(side, side);
        request.lowResolution = true;
        request.cancel = options.cancel;
        if (auto r = vesk::render(**decoded.loaded->value, vesk::Stack{}, request))
            decoded.initial = RVImage::make(vesk::toQImage(*r.value));
    }
    RVStartupTrace::mark(QStringLiteral("first picture decoded"));
    return decoded;
}

void start(const QString& path, const QString& precachedJpegPath, bool useFastRaw, int side)
{
    {
        std::lock_guard guard(g_lock);
        if (g_started && g_started->path == path && g_started->precachedJpegPath == precachedJpegPath
            && g_started->useFastRaw == useFastRaw && !g_started->decode.cancel->load())
            return;   // already under way
    }
    vesk::LoadOptions options;
    options.useFastRaw = useFastRaw;
    options.precachedJpegPath = precachedJpegPath;
    options.cancel = std::make_shared<std::atomic<bool>>(false);
    // A packaged_task can be moved but not copied; the shared pointer lets the copyable pool
    // closure hold it.
    auto task = std::make_shared<std::packaged_task<RVDecodedPicture()>>(
        [path, options, side] { return decode(path, options, true, side); });
    Started started{path, precachedJpegPath, useFastRaw, {task->get_future().share(), options.cancel}};
    {
        // The slot may have changed since the check above, so whatever it holds now is cancelled
        // before being replaced.
        std::lock_guard guard(g_lock);
        if (g_started)
            g_started->decode.cancel->store(true);
        g_started = std::move(started);
    }
    RVStartupTrace::mark(QStringLiteral("first load started"));
    QThreadPool::globalInstance()->start([task] { (*task)(); });
}

std::optional<RVStartedDecode> take(const QString& path, const QString& precachedJpegPath, bool useFastRaw)
{
    std::lock_guard guard(g_lock);
    if (!g_started)
        return std::nullopt;
    // The slot is emptied before comparing, so a second take() of the same file finds nothing.
    std::optional<Started> started;
    started.swap(g_started);
    if (started->path == path && started->precachedJpegPath == precachedJpegPath && started->useFastRaw == useFastRaw
        && !started->decode.cancel->load())
        return started->decode;
    started->decode.cancel->store(true);
    return std::nullopt;
}

} // namespace RVImagePrefetch
