/*
 * Serves one decode request from inside the worker process. `initialize` must come first: it opens
 * the segment, checks the request and removes the segment's name. `run` then sends a camera file
 * to `runRaw` and a plain file through `decodeWith`. Both paths get their output memory from
 * `pixelPages`, so results land in pages the parent can map, and both describe them in the header.
 * Setting the state comes last, since the parent takes `Done` to mean that the other fields are
 * complete.
 */
#include "VESK/ChildProcess/ProcessChildContext.h"

#include "VESK/ChildProcess/DecodeChannel.h"
#include "VESK/ChildProcess/WorkerImages.h"
#include "RawFile.h"

#include <boost/interprocess/mapped_region.hpp>
#include <boost/interprocess/shared_memory_object.hpp>

#include <sys/mman.h>

#include <algorithm>
#include <cstring>
#include <limits>
#include <string>

namespace bip = boost::interprocess;

namespace vesk {

namespace {

// Pixels larger than this are refused rather than risk exhausting shared memory.
constexpr std::uint64_t kMaxPixelBytes = std::uint64_t(1) << 36;

WorkerImageDecodersSource g_imageDecoders = nullptr;
// Read by the destructor of `Impl`, so it has to be set before the context is destroyed.
bool g_pagesLeftToExit = false;

void copyText(char* target, std::size_t capacity, const std::string& text)
{
    // Keeps one byte for the terminator: a 600-byte message in a 512-byte field is cut to 511
    // bytes.
    const std::size_t n = std::min(capacity - 1, text.size());
    std::memcpy(target, text.data(), n);
    target[n] = '\0';
}

} // namespace

struct ProcessChildContext::Impl {
    unsigned long channel;
    bip::shared_memory_object segment;
    bip::mapped_region headerRegion;
    // Mapped with plain `mmap` rather than a `mapped_region`, whose destructor would unmap the
    // pages even when they are to be left for the process exit.
    void* pixels = nullptr;   // the segment's pages after the header, mapped
    std::size_t pixelBytes = 0;
    DecodeChannelHeader* header = nullptr;

    ~Impl() { unmapPixels(g_pagesLeftToExit); }

    // The fields are cleared even when the pages stay mapped, so the context no longer refers to
    // them.
    void unmapPixels(bool leftToExit)
    {
        if (pixels && !leftToExit)
            ::munmap(pixels, pixelBytes);
        pixels = nullptr;
        pixelBytes = 0;
    }

    // Writes the message before the state and hands `status` back, so callers can return the call
    // directly. Needs a mapped header.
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
        // A segment shorter than the header is refused before mapping, as reading past its end
        // would raise SIGBUS.
        if (!d->segment.get_size(size) || size < bip::offset_t(sizeof(DecodeChannelHeader)))
            return false;
        d->headerRegion = bip::mapped_region(d->segment, bip::read_write, 0, sizeof(DecodeChannelHeader));
    } catch (const bip::interprocess_exception&) {
        return false;
    }
    // Both sides hold the segment open from here on; without its name an editor killed during the
    // decode leaves nothing behind in shared memory.
    bip::shared_memory_object::remove(name.c_str());
    d->header = static_cast<DecodeChannelHeader*>(d->headerRegion.get_address());

    const DecodeChannelHeader& h = *d->header;
    // `strnlen` gives the full capacity when the path has no terminator, so a request that passes
    // can be read as a C string in `run`.
    if (h.magic != kDecodeChannelMagic || h.version != kDecodeChannelVersion
        || h.state != static_cast<std::uint32_t>(DecodeState::Requested)
        || h.raw > kDecodeRawPreviewOrHalfSize
        || strnlen(h.path, kDecodePathCapacity) == 0 || strnlen(h.path, kDecodePathCapacity) == kDecodePathCapacity)
        return false;
    // A camera picture goes through LibRaw alone; libvips loads only for a plain file or a preview.
    if (h.raw != kDecodeRawNone)
        return true;
    return imageDecoders() != nullptr;
}

void ProcessChildContext::setImageDecodersSource(WorkerImageDecodersSource source)
{
    g_imageDecoders = source;
}

const WorkerImageDecoders* ProcessChildContext::imageDecoders()
{
    return g_imageDecoders ? g_imageDecoders() : nullptr;
}

void ProcessChildContext::setPagesLeftToProcessExit(bool left)
{
    g_pagesLeftToExit = left;
}

void* ProcessChildContext::pixelPages(std::size_t bytes)
{
    // Each call replaces the pages of the one before, so an earlier pointer is invalid from here,
    // even if this call fails. The exit setting does not apply: these pages go at once.
    d->unmapPixels(false);
    if (bytes == 0 || bytes > kMaxPixelBytes)
        return nullptr;
    const std::size_t offset = decodePixelOffset();
    try {
        d->segment.truncate(bip::offset_t(offset + bytes));
    } catch (const bip::interprocess_exception&) {
        return nullptr;
    }
    // `MAP_SHARED` is what makes the writes reach the parent. The offset is a whole number of
    // pages, as `mmap` requires.
    void* pixels = ::mmap(nullptr, bytes, PROT_READ | PROT_WRITE, MAP_SHARED, d->segment.get_mapping_handle().handle, off_t(offset));
    if (pixels == MAP_FAILED)
        return nullptr;
    d->pixels = pixels;
    d->pixelBytes = bytes;
    return pixels;
}

int ProcessChildContext::decodeWith(const std::function<int(const WorkerPixels*, WorkerImage*)>& decode)
{
    DecodeChannelHeader& h = *d->header;
    // The lambda captures nothing and gets this context back as `self`; through it the decoder
    // asks for its output pages once it knows how many bytes it needs.
    WorkerPixels pixels{this, [](void* self, std::size_t bytes) { return static_cast<ProcessChildContext*>(self)->pixelPages(bytes); }};
    WorkerImage image;
    const int status = decode(&pixels, &image);
    // A failed decode leaves the size fields untouched; only the message and the state reach the
    // parent.
    if (status != kDecodeWorkerSuccess)
        return d->fail(status, image.error);
    h.width = image.width;
    h.height = image.height;
    h.bands = image.bands;
    h.bytesPerSample = image.bytesPerSample;
    h.pixelOffset = decodePixelOffset();
    // The cast comes first so that the whole product is 64-bit: 40000 x 30000 with 4 bands of 1
    // byte is 4,800,000,000, more than 32 bits hold. `readResult` computes the same product and
    // refuses a difference.
    h.pixelBytes = std::uint64_t(image.width) * image.height * image.bands * image.bytesPerSample;
    h.state = static_cast<std::uint32_t>(DecodeState::Done);
    return kDecodeWorkerSuccess;
}

int ProcessChildContext::run()
{
    // The header stays null until `initialize` has mapped it, and without it there is nowhere to
    // put a message.
    if (!d->header)
        return kDecodeWorkerNoRequest;
    DecodeChannelHeader& h = *d->header;
    const std::string path(h.path);

    if (h.raw != kDecodeRawNone)
        return runRaw();

    const WorkerImageDecoders* decoders = imageDecoders();
    if (!decoders)
        return d->fail(kDecodeWorkerDecodeFailed, "Could not decode " + path + ": this worker decodes camera files only.");
    const std::uint32_t side = h.maxDimension;
    // Capturing by reference is fine here, as `decodeWith` calls the function before it returns.
    return decodeWith([&](const WorkerPixels* pixels, WorkerImage* image) {
        return decoders->decodeFile(path.c_str(), side, pixels, image);
    });
}

int ProcessChildContext::runRaw()
{
    DecodeChannelHeader& h = *d->header;
    const std::string path(h.path);
    const std::size_t offset = decodePixelOffset();
    std::string error;
    // With a `maxDimension` of 0 there is no size to measure a preview against, so the request
    // goes straight to the half-size decode.
    if (h.raw == kDecodeRawPreviewOrHalfSize && h.maxDimension > 0) {
        RawPreview preview;
        // The cap of 1,048,576 keeps the conversion to `int` from turning a huge unsigned value
        // negative. An outcome other than `Failed` or `Found` falls through to the decode below.
        const RawPreviewOutcome found = readRawPreview(path, int(std::min<std::uint32_t>(h.maxDimension, 1u << 20)), &preview, &error);
        if (found == RawPreviewOutcome::Failed)
            return d->fail(kDecodeWorkerDecodeFailed, error);
        // The preview's bytes go back as the file stores them: the editor decodes a JPEG as it
        // does any photo, and this worker needs no libvips for a camera file.
        if (found == RawPreviewOutcome::Found)
            return writePreview(preview) ? kDecodeWorkerSuccess
                                         : d->fail(kDecodeWorkerNoMemory, "Cannot decode the camera file: no room for its preview.");
    }
    // Only `kDecodeRawFullSize` passes false for the second argument; a preview request that found
    // none is decoded the same way as a half-size one.
    RawPicture picture;
    // LibRaw writes the processed picture straight into the shared pages.
    const RawOutcome outcome = decodeRawFile(path, h.raw != kDecodeRawFullSize, nullptr,
                                             [&](std::size_t bytes) { return pixelPages(bytes); }, &picture, &error);
    if (outcome != RawOutcome::Decoded)
        return d->fail(kDecodeWorkerDecodeFailed, error);
    h.width = std::uint32_t(picture.width);
    h.height = std::uint32_t(picture.height);
    h.bands = std::uint32_t(picture.bands);
    h.bytesPerSample = 2;
    h.pixelOffset = offset;
    h.pixelBytes = std::uint64_t(picture.width) * std::uint64_t(picture.height) * std::uint64_t(picture.bands) * 2;
    h.orientation = std::uint32_t(picture.orientation);
    // A negative size would become a huge unsigned number; 0 tells the parent that the size is
    // unknown.
    h.fullWidth = std::uint32_t(std::max(0, picture.fullWidth));
    h.fullHeight = std::uint32_t(std::max(0, picture.fullHeight));
    h.state = static_cast<std::uint32_t>(DecodeState::Done);
    return kDecodeWorkerSuccess;
}

bool ProcessChildContext::writePreview(const RawPreview& preview)
{
    // The pages are exactly as long as the JPEG, and null is the only failure here, which is why
    // the caller reports a lack of room.
    void* bytes = pixelPages(preview.jpeg.size());
    if (!bytes)
        return false;
    std::memcpy(bytes, preview.jpeg.data(), preview.jpeg.size());
    DecodeChannelHeader& h = *d->header;
    // Width, height, bands and bytes per sample keep the zeros from `create`; `readResult` rejects
    // a preview that sets them.
    h.isPreview = 1;
    h.pixelOffset = decodePixelOffset();
    h.pixelBytes = preview.jpeg.size();
    h.pictureWidth = std::uint32_t(preview.width);
    h.pictureHeight = std::uint32_t(preview.height);
    h.orientation = std::uint32_t(preview.orientation);
    h.fullWidth = std::uint32_t(std::max(0, preview.fullWidth));
    h.fullHeight = std::uint32_t(std::max(0, preview.fullHeight));
    h.state = static_cast<std::uint32_t>(DecodeState::Done);
    return true;
}

} // namespace vesk
