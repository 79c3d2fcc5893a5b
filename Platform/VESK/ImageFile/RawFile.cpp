#include "RawFile.h"
#include "PictureClaims.h"

#include "FalseColour.h"

#include "CheckedRaw.h"
#include "RawHalfSize.h"

#include <libraw/libraw.h>

#include <sys/stat.h>

#include <cmath>
#include <memory>

namespace vesk {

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
    return static_cast<const std::atomic<bool>*>(cancel)->load() ? 1 : 0;
}

// The frame size in a JPEG's header, read without a decoder (nor starting one).
bool jpegFrameSize(const char* data, std::size_t size, int* width, int* height)
{
    const auto* bytes = reinterpret_cast<const unsigned char*>(data);
    if (size < 4 || bytes[0] != 0xff || bytes[1] != 0xd8)
        return false;
    std::size_t at = 2;
    while (at + 4 <= size) {
        if (bytes[at] != 0xff)
            return false;
        const unsigned char marker = bytes[at + 1];
        if (marker == 0xff) {   // fill byte
            ++at;
            continue;
        }
        if (marker == 0x01 || (marker >= 0xd0 && marker <= 0xd7)) {
            at += 2;
            continue;
        }
        if (marker == 0xd9 || marker == 0xda)
            return false;   // the picture data begins before any frame header
        const std::size_t length = std::size_t(bytes[at + 2]) << 8 | bytes[at + 3];
        if (length < 2 || at + 2 + length > size)
            return false;
        const bool frame = marker >= 0xc0 && marker <= 0xcf && marker != 0xc4 && marker != 0xc8 && marker != 0xcc;
        if (frame) {
            if (length < 7)
                return false;
            *height = int(bytes[at + 5]) << 8 | bytes[at + 6];
            *width = int(bytes[at + 7]) << 8 | bytes[at + 8];
            return *width > 0 && *height > 0;
        }
        at += 2 + length;
    }
    return false;
}

// The upright size a full-size develop gives, when it is known before processing.
void fullDevelopSize(const CheckedRaw& raw, int* width, int* height)
{
    const auto& sizes = raw.imgdata.sizes;
    *width = *height = 0;
    if (sizes.width == 0 || sizes.height == 0 || std::fabs(sizes.pixel_aspect - 1.0) > 0.005 || raw.fujiLayout())
        return;
    *width = sizes.width;
    *height = sizes.height;
    if (sizes.flip & 4)
        std::swap(*width, *height);
}

std::string failure(const std::string& text)
{
    return "Cannot decode the camera file: " + text;
}

// Opens the file and checks that its picture data is there; empty, or why not.
std::string openChecked(CheckedRaw& raw, const std::string& path)
{
    struct stat st{};
    if (::stat(path.c_str(), &st) != 0)
        return failure("it cannot be read.");
    const int rc = raw.open_file(path.c_str());
    if (rc != LIBRAW_SUCCESS)
        return failure(libraw_strerror(rc));
    const auto& sizes = raw.imgdata.sizes;
    if (const std::string why = implausibleClaim(sizes.raw_width, sizes.raw_height, std::uint64_t(st.st_size), "raw");
        !why.empty())
        return failure(why + ".");
    if (!raw.pictureDataIsPresent(static_cast<long long>(st.st_size)))
        return failure("its picture data is missing or cut short.");
    return {};
}

} // namespace

RawPreviewOutcome readRawPreview(const std::string& path, int minSide, RawPreview* preview, std::string* error)
{
    auto raw = std::make_unique<CheckedRaw>();
    raw->imgdata.params.half_size = 1;
    if (std::string refused = openChecked(*raw, path); !refused.empty()) {
        *error = std::move(refused);
        return RawPreviewOutcome::Failed;
    }
    const auto& sizes = raw->imgdata.sizes;
    // Sensors with non-square photosites or turned 45 degrees are stretched or turned in processing:
    // their size is known only then.
    if (sizes.width == 0 || sizes.height == 0 || std::fabs(sizes.pixel_aspect - 1.0) > 0.005
        || raw->is_fuji_rotated())
        return RawPreviewOutcome::Absent;
    if (!raw->thumbnailIsJpeg() || raw->unpack_thumb() != LIBRAW_SUCCESS || raw->imgdata.thumbnail.tformat != LIBRAW_THUMBNAIL_JPEG
        || !raw->imgdata.thumbnail.thumb || raw->imgdata.thumbnail.tlength == 0)
        return RawPreviewOutcome::Absent;
    const auto& thumb = raw->imgdata.thumbnail;
    int jpegWidth = 0, jpegHeight = 0;
    if (!jpegFrameSize(thumb.thumb, thumb.tlength, &jpegWidth, &jpegHeight))
        return RawPreviewOutcome::Absent;
    // Cameras store the preview as the sensor sees it, turned as the picture is when shown.
    const double pictureShape = double(sizes.width) / sizes.height;
    if (std::max(jpegWidth, jpegHeight) < minSide || jpegHeight == 0
        || std::fabs(double(jpegWidth) / jpegHeight - pictureShape) > 0.02 * pictureShape)
        return RawPreviewOutcome::Absent;
    const int shrink = raw->imgdata.idata.filters ? 1 : 0;
    int width = (sizes.width + shrink) >> shrink, height = (sizes.height + shrink) >> shrink;
    if (sizes.flip & 4)
        std::swap(width, height);
    preview->jpeg.assign(thumb.thumb, thumb.thumb + thumb.tlength);
    preview->width = width;
    preview->height = height;
    preview->orientation = exifOrientationOfFlip(sizes.flip);
    fullDevelopSize(*raw, &preview->fullWidth, &preview->fullHeight);
    return RawPreviewOutcome::Found;
}

RawOutcome decodeRawFile(const std::string& path, bool halfSize, const std::atomic<bool>* cancel,
                         const std::function<void*(std::size_t bytes)>& allocate, RawPicture* picture, std::string* error)
{
    auto fail = [error](std::string text) {
        *error = failure(text);
        return RawOutcome::Failed;
    };
    auto raw = std::make_unique<CheckedRaw>();
    auto& params = raw->imgdata.params;
    params.output_bps = 16;
    params.gamm[0] = 1.0;   // linear output: the engine works in linear light
    params.gamm[1] = 1.0;
    params.output_color = 4;   // ProPhoto primaries: sRGB's would clip a camera's wider colours
    params.use_camera_wb = 1;
    // The camera's exposure as shot: an automatic stretch to the brightest pixels would make the
    // exposure depend on each picture's content.
    params.no_auto_bright = 1;
    params.half_size = halfSize ? 1 : 0;
    bool corrupted = false;
    raw->set_dataerror_handler(noteDataError, &corrupted);
    if (cancel)
        raw->set_progress_handler(stopWhenCancelled, const_cast<std::atomic<bool>*>(cancel));
    if (std::string refused = openChecked(*raw, path); !refused.empty()) {
        *error = std::move(refused);
        return RawOutcome::Failed;
    }
    int fullWidth = 0, fullHeight = 0;
    fullDevelopSize(*raw, &fullWidth, &fullHeight);
    int rc = raw->unpack();
    if (rc == LIBRAW_SUCCESS && corrupted)
        return fail("its picture data is damaged or cut short.");
    if (rc == LIBRAW_SUCCESS && halfSize && !(cancel && cancel->load()) && canBinHalfSize(*raw)) {
        if (!binHalfSize(*raw, allocate, picture, error))
            return RawOutcome::Failed;
        picture->orientation = exifOrientationOfFlip(raw->imgdata.sizes.flip);
        picture->fullWidth = fullWidth;
        picture->fullHeight = fullHeight;
        return RawOutcome::Decoded;
    }
    if (rc == LIBRAW_SUCCESS)
        rc = raw->dcraw_process();
    if (rc == LIBRAW_CANCELLED_BY_CALLBACK || (cancel && cancel->load())) {
        *error = "cancelled";
        return RawOutcome::Cancelled;
    }
    if (rc != LIBRAW_SUCCESS)
        return fail(libraw_strerror(rc));
    raw->dropMosaic();
    int width = 0, height = 0, colors = 0, bps = 0;
    raw->get_mem_image_format(&width, &height, &colors, &bps);
    if (width <= 0 || height <= 0 || bps != 16 || (colors != 3 && colors != 1))
        return fail("no picture in it.");
    const std::size_t stride = std::size_t(width) * std::size_t(colors) * 2;
    void* pixels = allocate(stride * std::size_t(height));
    if (!pixels)
        return fail("not enough memory for its picture.");
    if (raw->copy_mem_image(pixels, int(stride), 0) != LIBRAW_SUCCESS)
        return fail("no picture in it.");
    // A demosaiced mosaic (a half-size develop has none) keeps false colour on fine detail.
    if (!halfSize && colors == 3 && raw->imgdata.idata.filters != 0)
        suppressFalseColour(static_cast<std::uint16_t*>(pixels), width, height);
    *picture = {width, height, colors, exifOrientationOfFlip(raw->imgdata.sizes.flip), halfSize ? fullWidth : width,
                halfSize ? fullHeight : height};
    return RawOutcome::Decoded;
}

} // namespace vesk
