#include "JpegScaledDecoder.h"
#include "StackRenderer.h"

#include <algorithm>
#include <csetjmp>
#include <cstdio>

// jpeglib.h needs FILE and size_t declared first.
#include <jerror.h>
#include <jpeglib.h>

namespace vesk {

using vips::VImage;

namespace {

// At the least scale the picture may still be this many times the side asked, at most: beyond
// it (a huge or hostile header), the streaming decoder of the other path holds less in memory.
constexpr int kMaxOverSide = 2;
constexpr int kRowsPerRead = 16;

enum class Stop { None, Fatal, Truncated, Warning, Cancelled };

struct ErrorManager {
    jpeg_error_mgr pub;
    std::jmp_buf jump;
    Stop stop = Stop::None;
    char message[JMSG_LENGTH_MAX] = {};
};

[[noreturn]] void stopWith(j_common_ptr info, Stop stop)
{
    auto* manager = reinterpret_cast<ErrorManager*>(info->err);
    manager->stop = stop;
    (*info->err->format_message)(info, manager->message);
    std::longjmp(manager->jump, 1);
}

[[noreturn]] void onError(j_common_ptr info)
{
    stopWith(info, Stop::Fatal);
}

void onMessage(j_common_ptr info, int level)
{
    // A file cut short ends the load, as the other path's loader does; any other warning leaves
    // the file to that loader, which decides as it always has.
    if (level < 0)
        stopWith(info, info->err->msg_code == JWRN_JPEG_EOF ? Stop::Truncated : Stop::Warning);
}

void silent(j_common_ptr) {}

// Everything the decode touches after setjmp lives here, in memory, so a longjmp finds it as
// it was left.
struct Decode {
    jpeg_decompress_struct info{};
    ErrorManager errors;
    std::FILE* file = nullptr;
    VipsImage* image = nullptr;
    bool created = false;

    ~Decode()
    {
        if (created)
            jpeg_destroy_decompress(&info);
        if (file)
            std::fclose(file);
        if (image)
            g_object_unref(image);
    }
};

ScaledJpeg run(Decode& d, const std::string& path, int side, const CancelFlag& cancel)
{
    d.info.err = jpeg_std_error(&d.errors.pub);
    d.errors.pub.error_exit = onError;
    d.errors.pub.emit_message = onMessage;
    d.errors.pub.output_message = silent;
    if (setjmp(d.errors.jump))
        return d.errors.stop == Stop::Warning ? ScaledJpeg::NotTaken : ScaledJpeg::Failed;
    jpeg_create_decompress(&d.info);
    d.created = true;
    d.file = std::fopen(path.c_str(), "rb");
    if (!d.file)
        return ScaledJpeg::NotTaken;
    jpeg_stdio_src(&d.info, d.file);
    jpeg_read_header(&d.info, TRUE);

    int bands = 3;
    VipsInterpretation interpretation = VIPS_INTERPRETATION_sRGB;
    switch (d.info.jpeg_color_space) {
    case JCS_YCbCr:
    case JCS_RGB:
        if (d.info.num_components != 3)
            return ScaledJpeg::NotTaken;
        d.info.out_color_space = JCS_RGB;
        break;
    case JCS_GRAYSCALE:
        if (d.info.num_components != 1)
            return ScaledJpeg::NotTaken;
        d.info.out_color_space = JCS_GRAYSCALE;
        bands = 1;
        interpretation = VIPS_INTERPRETATION_B_W;
        break;
    default:
        return ScaledJpeg::NotTaken;   // CMYK and YCCK need the other path's ink handling
    }
    d.info.scale_num = unsigned(jpegScaleFor(int(std::max(d.info.image_width, d.info.image_height)), side));
    d.info.scale_denom = 8;
    jpeg_calc_output_dimensions(&d.info);
    const int width = int(d.info.output_width), height = int(d.info.output_height);
    if (width < 1 || height < 1 || int(d.info.output_components) != bands
        || std::max(width, height) > kMaxOverSide * std::max(side, 1))
        return ScaledJpeg::NotTaken;

    // libvips' own memory image, written row by row in place: no second buffer.
    d.image = vips_image_new_memory();
    vips_image_init_fields(d.image, width, height, bands, VIPS_FORMAT_UCHAR, VIPS_CODING_NONE, interpretation, 1.0, 1.0);
    if (vips_image_write_prepare(d.image)) {
        vips_error_clear();
        return ScaledJpeg::NotTaken;
    }
    jpeg_start_decompress(&d.info);
    while (d.info.output_scanline < d.info.output_height) {
        if (isCancelled(cancel)) {
            d.errors.stop = Stop::Cancelled;
            return ScaledJpeg::Failed;
        }
        JSAMPROW rows[kRowsPerRead];
        for (int i = 0; i < kRowsPerRead; ++i)
            rows[i] = VIPS_IMAGE_ADDR(d.image, 0, std::min(int(d.info.output_scanline) + i, height - 1));
        jpeg_read_scanlines(&d.info, rows, kRowsPerRead);
    }
    jpeg_finish_decompress(&d.info);
    return ScaledJpeg::Decoded;
}

} // namespace

int jpegScaleFor(int longestSide, int side)
{
    // libjpeg rounds the scaled size up: ceil(longest * n / 8).
    for (int n = 1; n < 8; ++n)
        if ((longestSide * n + 7) / 8 >= side)
            return n;
    return 8;
}

ScaledJpeg decodeJpegScaled(const std::string& file, int side, VImage* out, std::string* error, const CancelFlag& cancel)
{
    Decode d;
    const ScaledJpeg outcome = run(d, file, side, cancel);
    if (outcome == ScaledJpeg::Decoded) {
        *out = VImage(d.image);   // takes the reference
        d.image = nullptr;
    } else if (outcome == ScaledJpeg::Failed && error) {
        *error = d.errors.stop == Stop::Cancelled ? std::string("cancelled") : std::string(d.errors.message);
    }
    return outcome;
}

} // namespace vesk
