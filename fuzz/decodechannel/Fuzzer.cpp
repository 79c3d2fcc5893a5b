// libFuzzer target: every input is what a decode worker left in its channel, as the editor reads
// it once the worker has exited. The first four bytes give the segment's length past the header,
// the rest overwrite the header from its start. A result that is read lies inside the segment.
#include "VESK/ChildProcess/DecodeChannel.h"

#include <boost/interprocess/mapped_region.hpp>
#include <boost/interprocess/shared_memory_object.hpp>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>

namespace bip = boost::interprocess;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* bytes, size_t size)
{
    uint32_t extra = 0;
    if (size >= 4)
        std::memcpy(&extra, bytes, 4);
    extra %= 1u << 20;
    const uint8_t* header = size >= 4 ? bytes + 4 : bytes;
    const size_t headerBytes = std::min(size >= 4 ? size - 4 : 0, sizeof(vesk::DecodeChannelHeader));

    std::string error;
    auto channel = vesk::DecodeChannel::create({"/nonexistent/photo.dng", 2048, vesk::kDecodeRawHalfSize}, &error);
    if (!channel)
        std::abort();
    {
        // The worker's side: it opens the segment by name, grows it and writes.
        bip::shared_memory_object segment(bip::open_only, vesk::decodeChannelName(channel->channel()).c_str(), bip::read_write);
        segment.truncate(bip::offset_t(vesk::decodePixelOffset() + extra));
        bip::mapped_region region(segment, bip::read_write, 0, sizeof(vesk::DecodeChannelHeader));
        std::memcpy(region.get_address(), header, headerBytes);
    }
    if (!channel->readResult(&error)) {
        if (error.empty() || error.size() > vesk::kDecodeErrorCapacity + 64)
            std::abort();   // a refusal says why, in no more than the channel holds
        return 0;
    }
    const vesk::DecodedImageView& image = channel->image();
    const uint64_t bytesRead = image.bytes;
    if (bytesRead == 0 || bytesRead > extra || image.orientation < 1 || image.orientation > 8
        || (!image.isPreview && bytesRead != uint64_t(image.rowBytes()) * image.height))
        std::abort();
    // Every byte the view offers is read, as the engine's copy reads it.
    unsigned sum = 0;
    for (uint64_t i = 0; i < bytesRead; ++i)
        sum += image.pixels[i];
    return int(sum & 0);
}
