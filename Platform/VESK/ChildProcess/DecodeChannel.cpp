/*
 * Gives the parent process its half of a shared-memory exchange with a decode worker. `create`
 * makes a segment that holds just the header and writes the request there; `channel` is the number
 * a worker needs to find it. Once the worker has exited, `readResult` checks the header against
 * the segment, maps the pixels read-only and fills the view that `image` returns. That view points
 * into a mapping owned by `Impl`, so it must not outlive the channel.
 */
#include "VESK/ChildProcess/DecodeChannel.h"

#include <boost/interprocess/mapped_region.hpp>

#include <sys/mman.h>
#include <boost/interprocess/shared_memory_object.hpp>

#include <unistd.h>

#include <atomic>
#include <cstring>

namespace bip = boost::interprocess;

namespace vesk {

std::string decodeChannelName(unsigned long channel)
{
    return "vesk-decode-" + std::to_string(channel);
}

std::size_t decodePixelOffset()
{
    // A mapping has to start on a page boundary. With 4096-byte pages a 4688-byte header gives
    // (4688 + 4095) / 4096 = 2 pages, so the pixels start at 8192.
    const std::size_t page = bip::mapped_region::get_page_size();
    return (sizeof(DecodeChannelHeader) + page - 1) / page * page;
}

namespace {

// Unique within the machine: this process's id in the high bits, a counter in the low ones.
unsigned long nextChannelNumber()
{
    static std::atomic<unsigned long> counter{0};
    // The atomic increment gives concurrent callers different numbers. The low 24 bits repeat
    // after 16,777,216 channels; `create` then meets any name still in use as a clash.
    return (static_cast<unsigned long>(::getpid()) << 24) | (++counter & 0xFFFFFFul);
}

// A camera's preview beyond this is refused: the largest are a few tens of megabytes.
constexpr std::uint64_t kMaxPreviewBytes = std::uint64_t(1) << 28;

void setError(std::string* error, std::string text)
{
    if (error)
        *error = std::move(text);
}

} // namespace

struct DecodeChannel::Impl {
    unsigned long channel = 0;
    std::string name;
    bip::shared_memory_object segment;
    bip::mapped_region headerRegion;
    bip::mapped_region pixelRegion;
    DecodedImageView image;

    DecodeChannelHeader* header() { return static_cast<DecodeChannelHeader*>(headerRegion.get_address()); }
};

DecodeChannel::DecodeChannel(std::unique_ptr<Impl> impl) : d(std::move(impl)) {}

DecodeChannel::~DecodeChannel()
{
    // Needed when no worker got as far as opening the segment. If the worker has already removed
    // the name, this call just returns false.
    bip::shared_memory_object::remove(d->name.c_str());
}

std::unique_ptr<DecodeChannel> DecodeChannel::create(const DecodeRequest& request, std::string* error)
{
    // A path of exactly the capacity is refused too, as its terminating zero would not fit. An
    // embedded zero would make the worker, which reads a C string, see a shorter path.
    if (request.path.empty() || request.path.size() >= kDecodePathCapacity
        || request.path.find('\0') != std::string::npos) {
        setError(error, "The image path is empty or too long.");
        return nullptr;
    }

    auto impl = std::make_unique<Impl>();
    // A leftover segment of an earlier process with the same id is never reused: try the next number.
    for (int attempt = 0; attempt < 16; ++attempt) {
        impl->channel = nextChannelNumber();
        impl->name = decodeChannelName(impl->channel);
        try {
            impl->segment = bip::shared_memory_object(bip::create_only, impl->name.c_str(), bip::read_write,
                                                      bip::permissions(0600));
            break;
        } catch (const bip::interprocess_exception& e) {
            // Only a name clash earns another try, and the sixteenth clash is reported like other
            // errors, so leaving the loop means the segment is open.
            if (e.get_error_code() != bip::already_exists_error || attempt == 15) {
                setError(error, std::string("Could not create the shared memory: ") + e.what());
                return nullptr;
            }
        }
    }

    try {
        // A new segment has no size, so it must grow before the header can be mapped.
        impl->segment.truncate(static_cast<bip::offset_t>(sizeof(DecodeChannelHeader)));
        impl->headerRegion = bip::mapped_region(impl->segment, bip::read_write, 0, sizeof(DecodeChannelHeader));
    } catch (const bip::interprocess_exception& e) {
        // No `DecodeChannel` owns the name yet, so its destructor cannot remove it.
        bip::shared_memory_object::remove(impl->name.c_str());
        setError(error, std::string("Could not map the shared memory: ") + e.what());
        return nullptr;
    }

    DecodeChannelHeader* h = impl->header();
    // The zeros terminate the path, which is copied without its own terminator, and give result
    // fields the worker leaves alone a defined value.
    std::memset(h, 0, sizeof *h);
    h->magic = kDecodeChannelMagic;
    h->version = kDecodeChannelVersion;
    h->maxDimension = request.maxDimension;
    h->raw = request.raw;
    std::memcpy(h->path, request.path.data(), request.path.size());
    h->state = static_cast<std::uint32_t>(DecodeState::Requested);
    return std::unique_ptr<DecodeChannel>(new DecodeChannel(std::move(impl)));
}

unsigned long DecodeChannel::channel() const
{
    return d->channel;
}

const DecodedImageView& DecodeChannel::image() const
{
    return d->image;
}

bool DecodeChannel::readResult(std::string* error)
{
    const DecodeChannelHeader* h = d->header();
    if (h->state == static_cast<std::uint32_t>(DecodeState::Failed)) {
        // A worker that failed without a message still fails with one the user can read.
        std::string message(h->error, strnlen(h->error, kDecodeErrorCapacity));
        setError(error, message.empty() ? "The decode worker failed without saying why." : std::move(message));
        return false;
    }
    // The worker sets the state after its other result fields, so one that died midway still shows
    // `Requested` here.
    if (h->state != static_cast<std::uint32_t>(DecodeState::Done)) {
        setError(error, "The decode worker ended without a result.");
        return false;
    }

    // The worker is trusted no further than the segment's real size.
    const bool isPreview = h->isPreview == 1;
    // A preview must leave the four pixel-layout fields at zero. Plain pixels must match their
    // byte count exactly: 6000 x 4000 with 3 bands of 2 bytes is 144,000,000.
    const bool consistent =
        isPreview ? h->width == 0 && h->height == 0 && h->bands == 0 && h->bytesPerSample == 0 && h->pixelBytes > 0
                        && h->pixelBytes <= kMaxPreviewBytes && h->pictureWidth > 0 && h->pictureHeight > 0
                  : h->width > 0 && h->height > 0 && h->bands >= 1 && h->bands <= 4
                        && (h->bytesPerSample == 1 || h->bytesPerSample == 2)
                        && h->pixelBytes == std::uint64_t(h->width) * h->height * h->bands * h->bytesPerSample;
    bip::offset_t segmentSize = 0;
    // Checked before mapping, because touching a mapped page beyond the segment's end raises
    // SIGBUS instead of returning an error.
    if (!consistent || h->pixelOffset != decodePixelOffset() || !d->segment.get_size(segmentSize)
        || std::uint64_t(segmentSize) < h->pixelOffset + h->pixelBytes) {
        setError(error, "The decode worker's result is inconsistent.");
        return false;
    }

    try {
        d->pixelRegion = bip::mapped_region(d->segment, bip::read_only, static_cast<bip::offset_t>(h->pixelOffset),
                                            static_cast<std::size_t>(h->pixelBytes));
    } catch (const bip::interprocess_exception& e) {
        setError(error, std::string("Could not map the decoded pixels: ") + e.what());
        return false;
    }
#ifdef MADV_POPULATE_READ
    // Every page is read next (the small copy resamples the whole picture): map them in one call
    // rather than one fault each. Older kernels refuse it; the pages then fault as they are read.
    madvise(d->pixelRegion.get_address(), d->pixelRegion.get_size(), MADV_POPULATE_READ);
#endif
    // An orientation outside 1 to 8 becomes 1; a plain file gets there with the 0 left by
    // `create`.
    d->image = {h->width, h->height, h->bands, h->bytesPerSample, h->orientation >= 1 && h->orientation <= 8 ? h->orientation : 1,
                isPreview, isPreview ? h->pictureWidth : 0, isPreview ? h->pictureHeight : 0, h->fullWidth, h->fullHeight,
                static_cast<const std::uint8_t*>(d->pixelRegion.get_address()), h->pixelBytes};
    return true;
}

} // namespace vesk
