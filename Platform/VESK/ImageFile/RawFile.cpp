#include "RawFile.h"

#include <libraw/libraw.h>

#include <sys/stat.h>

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

// The picture data LibRaw is about to read must be in the file, and hold at least a bit for every
// eighth photosite: no lossless or lossy camera coding packs more tightly. A camera file whose
// data is cut short or missing would otherwise decode to black.
class CheckedRaw : public LibRaw {
public:
    bool pictureDataIsPresent(long long fileSize) const
    {
        const auto& unpacker = libraw_internal_data.unpacker_data;
        const long long offset = static_cast<long long>(unpacker.data_offset);
        if (offset <= 0 || offset >= fileSize)
            return false;
        const long long available = fileSize - offset;
        const long long claimed = unpacker.data_size > 0 ? static_cast<long long>(unpacker.data_size) : available;
        const long long photosites = static_cast<long long>(imgdata.sizes.raw_width) * imgdata.sizes.raw_height;
        return claimed <= available && claimed >= photosites / 64;
    }
};

} // namespace

RawOutcome decodeRawFile(const std::string& path, bool halfSize, const std::atomic<bool>* cancel,
                         const std::function<void*(std::size_t bytes)>& allocate, RawPicture* picture, std::string* error)
{
    auto fail = [error](std::string text) {
        *error = "Cannot decode the camera file: " + std::move(text);
        return RawOutcome::Failed;
    };
    struct stat st{};
    if (::stat(path.c_str(), &st) != 0)
        return fail("it cannot be read.");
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
        raw->set_progress_handler(stopWhenCancelled, const_cast<std::atomic<bool>*>(cancel));
    int rc = raw->open_file(path.c_str());
    if (rc == LIBRAW_SUCCESS && !raw->pictureDataIsPresent(static_cast<long long>(st.st_size)))
        return fail("its picture data is missing or cut short.");
    if (rc == LIBRAW_SUCCESS)
        rc = raw->unpack();
    if (rc == LIBRAW_SUCCESS && corrupted)
        return fail("its picture data is damaged or cut short.");
    if (rc == LIBRAW_SUCCESS)
        rc = raw->dcraw_process();
    if (rc == LIBRAW_CANCELLED_BY_CALLBACK || (cancel && cancel->load())) {
        *error = "cancelled";
        return RawOutcome::Cancelled;
    }
    if (rc != LIBRAW_SUCCESS)
        return fail(libraw_strerror(rc));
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
    *picture = {width, height, colors, exifOrientationOfFlip(raw->imgdata.sizes.flip)};
    return RawOutcome::Decoded;
}

} // namespace vesk
