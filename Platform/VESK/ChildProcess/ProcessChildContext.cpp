#include "VESK/ChildProcess/ProcessChildContext.h"

#include "VESK/ChildProcess/DecodeChannel.h"
#include "ImageFile.h"
#include "RawFile.h"

#include <boost/interprocess/detail/os_thread_functions.hpp>
#include <boost/interprocess/mapped_region.hpp>
#include <boost/interprocess/shared_memory_object.hpp>
#include <vips/vips8>

#include <algorithm>
#include <cstring>
#include <limits>
#include <string>

namespace bip = boost::interprocess;

namespace vesk {

namespace {

// Pixels larger than this are refused rather than risk exhausting shared memory.
constexpr std::uint64_t kMaxPixelBytes = std::uint64_t(1) << 36;

bool vipsStarted = false;

bool startVips()
{
    if (vipsStarted)
        return true;
    if (!startImageLibrary("decode-worker"))
        return false;
    vipsStarted = true;
    vips_concurrency_set(int(std::max(1u, bip::ipcdetail::get_num_cores())));
    return true;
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

void copyText(char* target, std::size_t capacity, const std::string& text)
{
    const std::size_t n = std::min(capacity - 1, text.size());
    std::memcpy(target, text.data(), n);
    target[n] = '\0';
}

} // namespace

struct ProcessChildContext::Impl {
    unsigned long channel;
    bip::shared_memory_object segment;
    bip::mapped_region headerRegion;
    DecodeChannelHeader* header = nullptr;

    int fail(int status, const std::string& message)
    {
        copyText(header->error, kDecodeErrorCapacity, message);
        header->state = static_cast<std::uint32_t>(DecodeState::Failed);
        return status;
    }
};

ProcessChildContext::ProcessChildContext(unsigned long channel) : d(std::make_unique<Impl>())
{
    d->channel = channel;
}

ProcessChildContext::~ProcessChildContext() = default;

bool ProcessChildContext::initialize()
{
    const std::string name = decodeChannelName(d->channel);
    try {
        d->segment = bip::shared_memory_object(bip::open_only, name.c_str(), bip::read_write);
        bip::offset_t size = 0;
        if (!d->segment.get_size(size) || size < bip::offset_t(sizeof(DecodeChannelHeader)))
            return false;
        d->headerRegion = bip::mapped_region(d->segment, bip::read_write, 0, sizeof(DecodeChannelHeader));
    } catch (const bip::interprocess_exception&) {
        return false;
    }
    d->header = static_cast<DecodeChannelHeader*>(d->headerRegion.get_address());

    const DecodeChannelHeader& h = *d->header;
    if (h.magic != kDecodeChannelMagic || h.version != kDecodeChannelVersion
        || h.state != static_cast<std::uint32_t>(DecodeState::Requested)
        || h.raw > kDecodeRawPreviewOrHalfSize
        || strnlen(h.path, kDecodePathCapacity) == 0 || strnlen(h.path, kDecodePathCapacity) == kDecodePathCapacity)
        return false;
    // A camera picture goes through LibRaw alone; libvips starts only for a camera preview.
    if (h.raw != kDecodeRawNone)
        return true;
    return startVips();
}

int ProcessChildContext::run()
{
    if (!d->header)
        return kDecodeWorkerNoRequest;
    DecodeChannelHeader& h = *d->header;
    const std::string path(h.path);

    if (h.raw != kDecodeRawNone)
        return runRaw();

    vips::VImage image;
    try {
        const std::string loader = loaderForFile(path);
        if (loader.empty())
            return d->fail(kDecodeWorkerDecodeFailed, "Could not decode " + path + ": not an image format this program knows.");
        if (h.maxDimension > 0) {
            const int side = int(std::min<std::uint32_t>(h.maxDimension, 10000000));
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
        return d->fail(kDecodeWorkerDecodeFailed, "Could not decode " + path + ": " + e.what());
    }

    return writeImage(image);
}

int ProcessChildContext::writeImage(const vips::VImage& image)
{
    DecodeChannelHeader& h = *d->header;
    const std::string path(h.path);
    const std::uint64_t bytesPerSample = image.format() == VIPS_FORMAT_USHORT ? 2 : 1;
    const std::uint64_t pixelBytes = std::uint64_t(image.width()) * std::uint64_t(image.height())
        * std::uint64_t(image.bands()) * bytesPerSample;
    if (pixelBytes == 0 || pixelBytes > kMaxPixelBytes)
        return d->fail(kDecodeWorkerNoMemory, "The decoded image of " + path + " is too large.");

    const std::size_t offset = decodePixelOffset();
    bip::mapped_region pixelRegion;
    try {
        d->segment.truncate(bip::offset_t(offset + pixelBytes));
        pixelRegion = bip::mapped_region(d->segment, bip::read_write, bip::offset_t(offset), std::size_t(pixelBytes));
    } catch (const bip::interprocess_exception& e) {
        return d->fail(kDecodeWorkerNoMemory, std::string("Could not map shared memory for the pixels: ") + e.what());
    }

    try {
        // Decode straight into the shared pages: no second copy of the image in this process.
        vips::VImage target = vips::VImage::new_from_memory(pixelRegion.get_address(), std::size_t(pixelBytes),
                                                            image.width(), image.height(), image.bands(),
                                                            image.format());
        image.write(target);
    } catch (const vips::VError& e) {
        return d->fail(kDecodeWorkerDecodeFailed, "Could not decode " + path + ": " + e.what());
    }

    h.width = std::uint32_t(image.width());
    h.height = std::uint32_t(image.height());
    h.bands = std::uint32_t(image.bands());
    h.bytesPerSample = std::uint32_t(bytesPerSample);
    h.pixelOffset = offset;
    h.pixelBytes = pixelBytes;
    h.state = static_cast<std::uint32_t>(DecodeState::Done);
    return kDecodeWorkerSuccess;
}

int ProcessChildContext::runRaw()
{
    DecodeChannelHeader& h = *d->header;
    const std::string path(h.path);
    const std::size_t offset = decodePixelOffset();
    bip::mapped_region pixelRegion;
    std::string error;
    if (h.raw == kDecodeRawPreviewOrHalfSize && h.maxDimension > 0) {
        RawPreview preview;
        const RawPreviewOutcome found = readRawPreview(path, int(std::min<std::uint32_t>(h.maxDimension, 1u << 20)), &preview, &error);
        if (found == RawPreviewOutcome::Failed)
            return d->fail(kDecodeWorkerDecodeFailed, error);
        // A preview that does not decode is passed over for the picture itself.
        if (found == RawPreviewOutcome::Found && startVips() && writePreview(preview))
            return kDecodeWorkerSuccess;
    }
    RawPicture picture;
    // LibRaw writes the processed picture straight into the shared pages.
    const RawOutcome outcome = decodeRawFile(path, h.raw != kDecodeRawFullSize, nullptr, [&](std::size_t bytes) -> void* {
        if (bytes == 0 || bytes > kMaxPixelBytes)
            return nullptr;
        try {
            d->segment.truncate(bip::offset_t(offset + bytes));
            pixelRegion = bip::mapped_region(d->segment, bip::read_write, bip::offset_t(offset), bytes);
        } catch (const bip::interprocess_exception&) {
            return nullptr;
        }
        return pixelRegion.get_address();
    }, &picture, &error);
    if (outcome != RawOutcome::Decoded)
        return d->fail(kDecodeWorkerDecodeFailed, error);
    h.width = std::uint32_t(picture.width);
    h.height = std::uint32_t(picture.height);
    h.bands = std::uint32_t(picture.bands);
    h.bytesPerSample = 2;
    h.pixelOffset = offset;
    h.pixelBytes = std::uint64_t(picture.width) * std::uint64_t(picture.height) * std::uint64_t(picture.bands) * 2;
    h.orientation = std::uint32_t(picture.orientation);
    h.fullWidth = std::uint32_t(std::max(0, picture.fullWidth));
    h.fullHeight = std::uint32_t(std::max(0, picture.fullHeight));
    h.state = static_cast<std::uint32_t>(DecodeState::Done);
    return kDecodeWorkerSuccess;
}

bool ProcessChildContext::writePreview(const RawPreview& preview)
{
    DecodeChannelHeader& h = *d->header;
    VipsBlob* blob = vips_blob_new(nullptr, preview.jpeg.data(), preview.jpeg.size());
    const std::unique_ptr<VipsArea, void (*)(VipsArea*)> held(VIPS_AREA(blob), vips_area_unref);
    vips::VImage image;
    try {
        const vips::VImage header = vips::VImage::jpegload_buffer(blob);
        const ShrinkOnLoad shrink = shrinkOnLoadFor("jpegload", std::max(header.width(), header.height()), int(h.maxDimension));
        image = toEngineLayout(vips::VImage::jpegload_buffer(blob, vips::VImage::option()
                                                                        ->set("access", VIPS_ACCESS_SEQUENTIAL)
                                                                        ->set("fail_on", VIPS_FAIL_ON_TRUNCATED)
                                                                        ->set("shrink", shrink.factor)));
    } catch (const vips::VError&) {
        vips_error_clear();
        return false;
    }
    if (image.format() != VIPS_FORMAT_UCHAR || writeImage(image) != kDecodeWorkerSuccess) {
        vips_error_clear();
        return false;
    }
    h.isPreview = 1;
    h.pictureWidth = std::uint32_t(preview.width);
    h.pictureHeight = std::uint32_t(preview.height);
    h.orientation = std::uint32_t(preview.orientation);
    h.fullWidth = std::uint32_t(std::max(0, preview.fullWidth));
    h.fullHeight = std::uint32_t(std::max(0, preview.fullHeight));
    return true;
}

} // namespace vesk
