#include "DecodedSource.h"
#include "RawFile.h"
#include "VESK/ChildProcess/DecodeWorkerClient.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>

#include <memory>
#include <mutex>

namespace vesk {

using vips::VImage;

namespace {

std::mutex g_workerLock;
bool g_workerChosen = false;
QString g_workerPath;

QString decodeWorker()
{
    std::lock_guard guard(g_workerLock);
    if (!g_workerChosen) {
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
VImage wrapPixels(const void* pixels, size_t bytes, int width, int height, int bands, std::function<void()> release)
{
    VipsImage* wrapped = vips_image_new_from_memory(pixels, bytes, width, height, bands, VIPS_FORMAT_USHORT);
    if (!wrapped) {
        release();
        return {};
    }
    auto* held = new std::function<void()>(std::move(release));
    g_signal_connect(wrapped, "postclose", G_CALLBACK(+[](VipsImage*, gpointer data) {
                         auto* f = static_cast<std::function<void()>*>(data);
                         (*f)();
                         delete f;
                     }), held);
    return VImage(wrapped);
}

// In the decode worker: a crash of LibRaw on a crafted file ends only the worker. The image keeps
// the worker's shared pages, so the pixels are never copied.
VImage decodeInWorkerProcess(const QString& worker, const QString& path, bool halfSize, int* orientation, QString* error,
                             const CancelFlag& cancel)
{
    DecodeRequest request{QFile::encodeName(path).toStdString(), 0, halfSize ? kDecodeRawHalfSize : kDecodeRawFullSize};
    DecodeWorkerResult result = decodeInWorker(QFile::encodeName(worker).toStdString(), request, cancel.get());
    if (!result.ok()) {
        *error = result.error == "cancelled" || result.error.rfind("Cannot decode", 0) == 0
                     ? QString::fromStdString(result.error)
                     : QStringLiteral("Cannot decode the camera file: %1").arg(QString::fromStdString(result.error));
        return {};
    }
    const DecodedImageView view = result.channel->image();
    if (view.bytesPerSample != 2 || (view.bands != 1 && view.bands != 3)) {
        *error = QStringLiteral("Cannot decode the camera file: no picture in it.");
        return {};
    }
    *orientation = int(view.orientation);
    auto* channel = result.channel.release();
    return wrapPixels(view.pixels, view.rowBytes() * view.height, int(view.width), int(view.height), int(view.bands),
                      [channel] { delete channel; });
}

VImage decodeInProcess(const QString& path, bool halfSize, int* orientation, QString* error, const CancelFlag& cancel)
{
    void* pixels = nullptr;
    size_t bytes = 0;
    RawPicture picture;
    std::string message;
    const RawOutcome outcome = decodeRawFile(QFile::encodeName(path).toStdString(), halfSize, cancel.get(),
                                             [&](size_t n) { bytes = n; return pixels = g_try_malloc(n); }, &picture, &message);
    if (outcome != RawOutcome::Decoded) {
        g_free(pixels);
        *error = QString::fromStdString(message);
        return {};
    }
    *orientation = picture.orientation;
    return wrapPixels(pixels, bytes, picture.width, picture.height, picture.bands, [pixels] { g_free(pixels); });
}

} // namespace

void setDecodeWorker(const QString& path)
{
    std::lock_guard guard(g_workerLock);
    g_workerChosen = true;
    g_workerPath = path;
}

VImage decodeRaw(const QString& path, bool halfSize, int* orientation, QString* error, const CancelFlag& cancel)
{
    const QString worker = decodeWorker();
    VImage decoded = worker.isEmpty() ? decodeInProcess(path, halfSize, orientation, error, cancel)
                                      : decodeInWorkerProcess(worker, path, halfSize, orientation, error, cancel);
    if (decoded.is_null())
        return {};
    VImage linear = decoded.cast(VIPS_FORMAT_FLOAT) * (1.0 / 65535.0);
    if (linear.bands() == 1)
        linear = VImage::bandjoin(std::vector<VImage>{linear, linear, linear});
    return linear.copy(VImage::option()->set("interpretation", VIPS_INTERPRETATION_scRGB));
}

} // namespace vesk
