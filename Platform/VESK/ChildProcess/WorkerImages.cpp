/*
 * Decodes one plain image file through libvips into memory the caller provides, and offers this as
 * a table with one function pointer, reached by a C++ call or by an unmangled C symbol. A request
 * starts libvips if needed, picks a loader and builds a lazy pipeline of opening, optional
 * reduction and conversion to the engine's layout, which then runs into the caller's pages. A
 * `VError` thrown on the way becomes a status code plus text, so it does not cross the function
 * pointer.
 */
#include "VESK/ChildProcess/WorkerImages.h"

#include "VESK/ChildProcess/ProcessChildContext.h"
#include "ImageFile.h"

#include <boost/interprocess/detail/os_thread_functions.hpp>
#include <vips/vips8>

#include <algorithm>
#include <cstring>
#include <memory>
#include <string>

namespace vesk {

namespace {

// Pixels larger than this are refused rather than risk exhausting shared memory.
constexpr std::uint64_t kMaxPixelBytes = std::uint64_t(1) << 36;

bool startVips()
{
    // The initialiser runs once, even with concurrent first callers, and its result is kept: after
    // a failed start, later requests get the same answer without another attempt.
    static const bool started = [] {
        if (!startImageLibrary("decode-worker"))
            return false;
        vips_concurrency_set(int(std::max(1u, boost::interprocess::ipcdetail::get_num_cores())));
        return true;
    }();
    return started;
}

int fail(WorkerImage* image, int status, const std::string& message)
{
    // One byte is reserved for the terminator, so a long message is cut to fit the array. Handing
    // the status back lets callers set the text and return in one statement.
    const std::size_t n = std::min(sizeof image->error - 1, message.size());
    std::memcpy(image->error, message.data(), n);
    image->error[n] = '\0';
    return status;
}

// The engine takes grey or RGB, with or without alpha, at 8 or 16 bits.
vips::VImage toEngineLayout(vips::VImage image)
{
    const VipsInterpretation interpretation = image.interpretation();
    const VipsBandFormat format = image.format();
    const bool plainLayout = (format == VIPS_FORMAT_UCHAR
                              && (interpretation == VIPS_INTERPRETATION_sRGB || interpretation == VIPS_INTERPRETATION_B_W))
        || (format == VIPS_FORMAT_USHORT
            && (interpretation == VIPS_INTERPRETATION_RGB16 || interpretation == VIPS_INTERPRETATION_GREY16));
    if (!plainLayout) {
        // Among pictures that need converting, only 16-bit integer samples stay at 16 bits;
        // others, float included, end at 8. One or two bands count as grey with optional alpha,
        // unless tagged LAB.
        const bool deep = format == VIPS_FORMAT_USHORT || format == VIPS_FORMAT_SHORT;
        const bool grey = image.bands() <= 2 && interpretation != VIPS_INTERPRETATION_LAB;
        if (grey)
            image = image.colourspace(deep ? VIPS_INTERPRETATION_GREY16 : VIPS_INTERPRETATION_B_W);
        else
            image = image.colourspace(deep ? VIPS_INTERPRETATION_RGB16 : VIPS_INTERPRETATION_sRGB);
        const VipsBandFormat wanted = deep ? VIPS_FORMAT_USHORT : VIPS_FORMAT_UCHAR;
        if (image.format() != wanted)
            image = image.cast(wanted);
    }
    if (image.bands() > 4)
        image = image.extract_band(0, vips::VImage::option()->set("n", 4));
    return image;
}

int writeImage(const vips::VImage& image, const std::string& what, const WorkerPixels* pixels, WorkerImage* out)
{
    const std::uint64_t bytesPerSample = image.format() == VIPS_FORMAT_USHORT ? 2 : 1;
    // Each factor is widened before multiplying, so the product is formed in 64 bits: 4000 x 3000
    // pixels with 3 bands of 2 bytes give 72,000,000.
    const std::uint64_t pixelBytes = std::uint64_t(image.width()) * std::uint64_t(image.height())
        * std::uint64_t(image.bands()) * bytesPerSample;
    if (pixelBytes == 0 || pixelBytes > kMaxPixelBytes)
        return fail(out, kDecodeWorkerNoMemory, "The decoded image of " + what + " is too large.");
    void* target = pixels->allocate(pixels->context, std::size_t(pixelBytes));
    if (!target)
        return fail(out, kDecodeWorkerNoMemory, "Could not map shared memory for the pixels.");
    try {
        // Decoded straight into the shared pages: no second copy of the image in this process.
        vips::VImage into = vips::VImage::new_from_memory(target, std::size_t(pixelBytes), image.width(), image.height(),
                                                          image.bands(), image.format());
        // libvips evaluates lazily, so damage beyond the header can first surface here, after
        // `decodeFile` has left its own try block; hence the separate catch.
        image.write(into);
    } catch (const vips::VError& e) {
        return fail(out, kDecodeWorkerDecodeFailed, "Could not decode " + what + ": " + e.what());
    }
    // Filled in only once the write has succeeded; a failure leaves these four fields as the
    // caller set them.
    out->width = std::uint32_t(image.width());
    out->height = std::uint32_t(image.height());
    out->bands = std::uint32_t(image.bands());
    out->bytesPerSample = std::uint32_t(bytesPerSample);
    return kDecodeWorkerSuccess;
}

int decodeFile(const char* file, std::uint32_t maxDimension, const WorkerPixels* pixels, WorkerImage* out)
{
    const std::string path(file);
    if (!startVips())
        return fail(out, kDecodeWorkerDecodeFailed, "Could not decode " + path + ": libvips did not start.");
    vips::VImage image;
    try {
        const std::string loader = loaderForFile(path);
        if (loader.empty())
            return fail(out, kDecodeWorkerDecodeFailed, "Could not decode " + path + ": not an image format this program knows.");
        if (maxDimension > 0) {
            // Limited before the cast, so a huge 32-bit value cannot turn negative. With 1500, a
            // 6000 x 4000 picture becomes 1500 x 1000, while 800 x 600 keeps its size.
            const int side = int(std::min<std::uint32_t>(maxDimension, 10000000));
            image = openWithLoader(loader, path, vips::VImage::option()->set("access", VIPS_ACCESS_SEQUENTIAL))
                        .thumbnail_image(side, vips::VImage::option()
                                                   ->set("height", side)
                                                   ->set("size", VIPS_SIZE_DOWN)
                                                   // Orientation is the engine's to apply, as at full size.
                                                   ->set("no_rotate", true));
        } else {
            image = openWithLoader(loader, path, vips::VImage::option()->set("access", VIPS_ACCESS_SEQUENTIAL));
        }
        image = toEngineLayout(image);
    } catch (const vips::VError& e) {
        return fail(out, kDecodeWorkerDecodeFailed, "Could not decode " + path + ": " + e.what());
    }
    return writeImage(image, path, pixels, out);
}

// Static storage keeps the returned pointer valid for as long as this module stays loaded.
const WorkerImageDecoders kDecoders{decodeFile};

} // namespace

const WorkerImageDecoders* linkedWorkerImageDecoders()
{
    return &kDecoders;
}

} // namespace vesk

extern "C" const vesk::WorkerImageDecoders* vesk_worker_image_decoders()
{
    return vesk::linkedWorkerImageDecoders();
}
