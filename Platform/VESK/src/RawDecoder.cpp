#include "DecodedSource.h"

#include <libraw/libraw.h>

#include <QFileInfo>

#include <memory>

namespace vesk {

using vips::VImage;

namespace {

int exifOrientationOfFlip(int flip)
{
    switch (flip) {
    case 3: return 3;
    case 5: return 8;
    case 6: return 6;
    default: return 1;
    }
}

// LibRaw reports damaged picture data here and goes on decoding what is left; we refuse the file.
void noteDataError(void* corrupted, const char*, const int)
{
    *static_cast<bool*>(corrupted) = true;
}

int stopWhenCancelled(void* cancel, enum LibRaw_progress, int, int)
{
    return static_cast<std::atomic<bool>*>(cancel)->load() ? 1 : 0;
}

// The picture data LibRaw is about to read must be in the file, and hold at least a bit for every
// eighth photosite: no lossless or lossy camera coding packs more tightly. A camera file whose
// data is cut short or missing would otherwise decode to black.
class CheckedRaw : public LibRaw {
public:
    bool pictureDataIsPresent(qint64 fileSize) const
    {
        const auto& unpacker = libraw_internal_data.unpacker_data;
        const qint64 offset = qint64(unpacker.data_offset);
        if (offset <= 0 || offset >= fileSize)
            return false;
        const qint64 available = fileSize - offset;
        const qint64 claimed = unpacker.data_size > 0 ? qint64(unpacker.data_size) : available;
        const qint64 photosites = qint64(imgdata.sizes.raw_width) * imgdata.sizes.raw_height;
        return claimed <= available && claimed >= photosites / 64;
    }
};

} // namespace

VImage decodeRaw(const QString& path, bool halfSize, int* orientation, QString* error, const CancelFlag& cancel)
{
    auto raw = std::make_unique<CheckedRaw>();
    auto& params = raw->imgdata.params;
    params.output_bps = 16;
    params.gamm[0] = 1.0;   // linear output: the engine works in linear light
    params.gamm[1] = 1.0;
    params.output_color = 1;   // sRGB primaries, the engine's working primaries
    params.use_camera_wb = 1;
    params.half_size = halfSize ? 1 : 0;
    bool corrupted = false;
    raw->set_dataerror_handler(noteDataError, &corrupted);
    if (cancel)
        raw->set_progress_handler(stopWhenCancelled, cancel.get());
    int rc = raw->open_file(path.toLocal8Bit().constData());
    if (rc == LIBRAW_SUCCESS && !raw->pictureDataIsPresent(QFileInfo(path).size())) {
        *error = QStringLiteral("Cannot decode the camera file: its picture data is missing or cut short.");
        return {};
    }
    if (rc == LIBRAW_SUCCESS)
        rc = raw->unpack();
    if (rc == LIBRAW_SUCCESS && corrupted) {
        *error = QStringLiteral("Cannot decode the camera file: its picture data is damaged or cut short.");
        return {};
    }
    if (rc == LIBRAW_SUCCESS)
        rc = raw->dcraw_process();
    if (rc == LIBRAW_CANCELLED_BY_CALLBACK) {
        *error = QStringLiteral("cancelled");
        return {};
    }
    if (rc != LIBRAW_SUCCESS) {
        *error = QStringLiteral("Cannot decode the camera file: %1").arg(QString::fromUtf8(libraw_strerror(rc)));
        return {};
    }
    // LibRaw writes the processed picture straight into the buffer the engine's image keeps.
    int width = 0, height = 0, colors = 0, bps = 0;
    raw->get_mem_image_format(&width, &height, &colors, &bps);
    if (width <= 0 || height <= 0 || bps != 16 || (colors != 3 && colors != 1)) {
        *error = QStringLiteral("Cannot decode the camera file: no picture in it.");
        return {};
    }
    const size_t stride = size_t(width) * colors * 2;
    void* pixels = g_try_malloc(stride * height);
    if (!pixels || raw->copy_mem_image(pixels, int(stride), 0) != LIBRAW_SUCCESS) {
        g_free(pixels);
        *error = QStringLiteral("Cannot decode the camera file: not enough memory for its picture.");
        return {};
    }
    *orientation = exifOrientationOfFlip(raw->imgdata.sizes.flip);
    raw.reset();   // the mosaic and LibRaw's working copy go before anything else is made
    VipsImage* wrapped = vips_image_new_from_memory(pixels, stride * height, width, height, colors, VIPS_FORMAT_USHORT);
    if (!wrapped) {
        g_free(pixels);
        *error = QStringLiteral("Cannot decode the camera file: no picture in it.");
        return {};
    }
    g_signal_connect(wrapped, "postclose", G_CALLBACK(+[](VipsImage*, gpointer data) { g_free(data); }), pixels);
    VImage decoded(wrapped);
    VImage linear = decoded.cast(VIPS_FORMAT_FLOAT) * (1.0 / 65535.0);
    if (linear.bands() == 1)
        linear = VImage::bandjoin(std::vector<VImage>{linear, linear, linear});
    return linear.copy(VImage::option()->set("interpretation", VIPS_INTERPRETATION_scRGB));
}

} // namespace vesk
