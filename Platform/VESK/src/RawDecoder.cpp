/*
 * Decodes camera raw files, in a separate worker process when a worker executable is known and in
 * this process otherwise. decodeRaw() picks the route from the shared worker path, and both routes
 * fill the same RawDecode: either an embedded JPEG preview, opened lazily, or 16-bit samples
 * wrapped without a copy. A half-size request with a positive previewSide asks for the preview
 * first and falls back to the picture if the preview doesn't open. linearOfRawSamples() turns
 * samples into linear float RGB.
 */
#include "DecodedSource.h"
#include "ImageFile.h"
#include "RawFile.h"
#include "VESK/ChildProcess/DecodeWorkerClient.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <memory>
#include <mutex>
#include <vector>

namespace vesk {

using vips::VImage;

namespace {

// Guards both the flag and the path below, which have to change together.
std::mutex g_workerLock;
bool g_workerChosen = false;
QString g_workerPath;

QString decodeWorker()
{
    std::lock_guard guard(g_workerLock);
    if (!g_workerChosen) {
        // Set even when no worker is found, so the search runs once; after that only
        // setDecodeWorker() changes the path.
        g_workerChosen = true;
        // The bundle keeps the worker beside the editor.
        if (QCoreApplication::instance()) {
            const QString beside = QCoreApplication::applicationDirPath() + QStringLiteral("/decode-worker");
            if (QFileInfo(beside).isExecutable())
                g_workerPath = beside;
        }
    }
    return g_workerPath;
}

// Pixels in memory that the image owns: `release` runs when libvips closes it.
VImage wrapPixels(const void* pixels, size_t bytes, int width, int height, int bands, VipsBandFormat format,
                  std::function<void()> release)
{
    // libvips doesn't copy this memory, so it must stay valid until the image closes.
    VipsImage* wrapped = vips_image_new_from_memory(pixels, bytes, width, height, bands, format);
    if (!wrapped) {
        // Ownership passes in on failure too, so callers must not free the pixels after this call.
        release();
        return {};
    }
    // The signal carries a plain pointer, so the function lives on the heap and the handler
    // deletes it after its one run.
    auto* held = new std::function<void()>(std::move(release));
    g_signal_connect(wrapped, "postclose", G_CALLBACK(+[](VipsImage*, gpointer data) {
                         auto* f = static_cast<std::function<void()>*>(data);
                         (*f)();
                         delete f;
                     }), held);
    return VImage(wrapped);
}

// A camera's JPEG preview, as the file stores it, opened for a decode with shrink-on-load towards
// `previewSide`. The image decodes later, when the small copy is made: it keeps its own copy of
// the bytes.
bool openPreview(const unsigned char* jpeg, std::size_t size, int previewSide, RawDecode* decoded, QString* error)
{
    try {
        VipsBlob* blob = vips_blob_copy(jpeg, size);
        // Drops this function's reference on every path, exceptions included; the loader holds its
        // own reference to the blob.
        const std::unique_ptr<VipsArea, void (*)(VipsArea*)> held(VIPS_AREA(blob), vips_area_unref);
        // Opening reads only the header, which gives the size that decides the shrink factor.
        const VImage header = VImage::jpegload_buffer(blob);
        const ShrinkOnLoad shrink = shrinkOnLoadFor("jpegload", header.width(), header.height(), previewSide);
        // With fail_on set, a truncated JPEG raises an error when its pixels are decoded instead
        // of passing as a partly filled picture.
        decoded->preview = VImage::jpegload_buffer(blob, VImage::option()
                                                             ->set("access", VIPS_ACCESS_SEQUENTIAL)
                                                             ->set("fail_on", VIPS_FAIL_ON_TRUNCATED)
                                                             ->set("shrink", shrink.factor));
    } catch (const vips::VError& e) {
        *error = QStringLiteral("Cannot decode the camera file's preview: %1").arg(QString::fromUtf8(e.what()).trimmed());
        // Empties libvips' shared error buffer, so this text doesn't turn up in a later message.
        vips_error_clear();
        return false;
    }
    return true;
}

// In the decode worker: a crash of LibRaw on a crafted file ends only the worker. The image keeps
// the worker's shared pages, so the pixels are never copied; a camera's JPEG preview comes back as
// the file stores it and is decoded here, as any photo is.
bool decodeInWorkerProcess(const QString& worker, const QString& path, bool halfSize, int previewSide, RawDecode* decoded,
                           QString* error, const CancelFlag& cancel)
{
    const std::uint32_t mode = !halfSize ? kDecodeRawFullSize : previewSide > 0 ? kDecodeRawPreviewOrHalfSize : kDecodeRawHalfSize;
    // A negative previewSide would become a huge unsigned number, so it is raised to 0.
    DecodeRequest request{QFile::encodeName(path).toStdString(), std::uint32_t(std::max(0, previewSide)), mode};
    DecodeWorkerResult result = decodeInWorker(QFile::encodeName(worker).toStdString(), request, cancel.get());
    // Messages that already start with "Cannot decode", and "cancelled", pass through as they are;
    // others get the prefix.
    if (!result.ok()) {
        *error = result.error == "cancelled" || result.error.rfind("Cannot decode", 0) == 0
                     ? QString::fromStdString(result.error)
                     : QStringLiteral("Cannot decode the camera file: %1").arg(QString::fromStdString(result.error));
        return false;
    }
    const DecodedImageView view = result.channel->image();
    if (!view.isPreview && (view.bytesPerSample != 2 || (view.bands != 1 && view.bands != 3))) {
        *error = QStringLiteral("Cannot decode the camera file: no picture in it.");
        return false;
    }
    decoded->orientation = int(view.orientation);
    decoded->fullWidth = int(view.fullWidth);
    decoded->fullHeight = int(view.fullHeight);
    decoded->width = int(view.isPreview ? view.pictureWidth : view.width);
    decoded->height = int(view.isPreview ? view.pictureHeight : view.height);
    if (view.isPreview) {
        // A preview that does not open gives way to the picture itself.
        if (openPreview(view.pixels, std::size_t(view.bytes), previewSide, decoded, error))
            return true;
        *decoded = {};
        // previewSide 0 selects kDecodeRawHalfSize, so the second request no longer asks for a
        // preview.
        return decodeInWorkerProcess(worker, path, halfSize, 0, decoded, error, cancel);
    }
    // The pixels lie in the channel's memory, so the image must take the channel over.
    // std::function needs a copyable callable, which rules out capturing a unique_ptr.
    auto* channel = result.channel.release();
    decoded->picture = wrapPixels(view.pixels, view.rowBytes() * view.height, int(view.width), int(view.height),
                                  int(view.bands), VIPS_FORMAT_USHORT, [channel] { delete channel; });
    if (decoded->picture.is_null()) {
        *error = QStringLiteral("Cannot decode the camera file: no picture in it.");
        return false;
    }
    return true;
}

// The preview's bytes are the file's, read by LibRaw: read here only when no worker is set.
bool previewInProcess(const QString& path, int previewSide, RawDecode* decoded, QString* error, bool* found)
{
    RawPreview preview;
    std::string message;
    const RawPreviewOutcome outcome = readRawPreview(QFile::encodeName(path).toStdString(), previewSide, &preview, &message);
    *found = outcome == RawPreviewOutcome::Found;
    if (outcome == RawPreviewOutcome::Failed) {
        *error = QString::fromStdString(message);
        return false;
    }
    // A preview that does not open gives way to the picture itself.
    *found = *found && openPreview(preview.jpeg.data(), preview.jpeg.size(), previewSide, decoded, error);
    // Having no usable preview isn't a failure: *found stays false and sends the caller on to
    // decode the picture.
    if (!*found)
        return true;
    decoded->width = preview.width;
    decoded->height = preview.height;
    decoded->orientation = preview.orientation;
    decoded->fullWidth = preview.fullWidth;
    decoded->fullHeight = preview.fullHeight;
    return true;
}

bool decodeInProcess(const QString& path, bool halfSize, int previewSide, RawDecode* decoded, QString* error,
                     const CancelFlag& cancel)
{
    if (halfSize && previewSide > 0) {
        bool found = false;
        if (!previewInProcess(path, previewSide, decoded, error, &found))
            return false;
        if (found)
            return true;
    }
    void* pixels = nullptr;
    size_t bytes = 0;
    RawPicture picture;
    std::string message;
    // The callback keeps the buffer and its size in these locals, so a decode that fails after
    // allocating can still be cleaned up. g_try_malloc returns null when memory is short, where
    // g_malloc would abort.
    const RawOutcome outcome = decodeRawFile(QFile::encodeName(path).toStdString(), halfSize, cancel.get(),
                                             [&](size_t n) { bytes = n; return pixels = g_try_malloc(n); }, &picture, &message);
    if (outcome != RawOutcome::Decoded) {
        g_free(pixels);
        *error = QString::fromStdString(message);
        return false;
    }
    decoded->orientation = picture.orientation;
    decoded->width = picture.width;
    decoded->height = picture.height;
    decoded->fullWidth = picture.fullWidth;
    decoded->fullHeight = picture.fullHeight;
    decoded->picture = wrapPixels(pixels, bytes, picture.width, picture.height, picture.bands, VIPS_FORMAT_USHORT,
                                  [pixels] { g_free(pixels); });
    if (decoded->picture.is_null()) {
        *error = QStringLiteral("Cannot decode the camera file: no picture in it.");
        return false;
    }
    return true;
}

} // namespace

// An empty path turns the worker off, since decodeRaw() then takes the in-process route.
void setDecodeWorker(const QString& path)
{
    {
        std::lock_guard guard(g_workerLock);
        g_workerChosen = true;
        g_workerPath = path;
    }
    // Called after the lock is released, since decodeWorker() takes the same non-recursive mutex
    // and would deadlock.
    prepareDecoding();
}

void prepareDecoding()
{
    if (const QString worker = decodeWorker(); !worker.isEmpty())
        prepareDecodeWorker(QFile::encodeName(worker).toStdString());
}

bool decodeRaw(const QString& path, bool halfSize, int previewSide, RawDecode* decoded, QString* error, const CancelFlag& cancel)
{
    *decoded = {};
    const QString worker = decodeWorker();
    return worker.isEmpty() ? decodeInProcess(path, halfSize, previewSide, decoded, error, cancel)
                            : decodeInWorkerProcess(worker, path, halfSize, previewSide, decoded, error, cancel);
}

VImage linearOfRawSamples(const VImage& samples)
{
    VImage linear = samples.cast(VIPS_FORMAT_FLOAT) * (1.0 / 65535.0);
    // One band becomes equal red, green and blue, a neutral grey, so it skips the primaries
    // matrix.
    if (linear.bands() == 1) {
        linear = VImage::bandjoin(std::vector<VImage>{linear, linear, linear});
    } else {
        // ProPhoto samples to the working primaries, unclipped.
        linear = linear.recomb(VImage::new_matrix(3, 3, const_cast<double*>(kRawLinearSrgbOfProPhoto), 9));
    }
    // The copy changes only the tag, not the values: negative samples and ones above 1 survive as
    // float.
    return linear.copy(VImage::option()->set("interpretation", VIPS_INTERPRETATION_scRGB));
}

} // namespace vesk
