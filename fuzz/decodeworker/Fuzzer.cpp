// libFuzzer target: every input is a file the decode worker is asked to decode, the request made
// by the editor's side of a channel and served in this process by the worker's side, then read back
// as the editor reads it. The first byte chooses the request (0 plain, 1 camera full size, 2 camera
// half size, 3 camera preview or half size), the rest is the file. The worker either fails with a
// message or leaves pixels (or a camera's JPEG preview as stored) the editor reads whole, no larger
// than asked.
#include "../support/Scratch.h"
#include "VESK/ChildProcess/DecodeChannel.h"
#include "VESK/ChildProcess/ProcessChildContext.h"
#include "VESK/ChildProcess/WorkerImages.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <unistd.h>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* bytes, size_t size)
{
    if (size == 0)
        return 0;
    static const std::string path = fuzzscratch::path("decodeworker", ".img");
    FILE* file = std::fopen(path.c_str(), "wb");
    if (!file || std::fwrite(bytes + 1, 1, size - 1, file) != size - 1)
        std::abort();
    std::fclose(file);

    // The worker program loads its libvips half; here it is linked in.
    vesk::ProcessChildContext::setImageDecodersSource(&vesk::linkedWorkerImageDecoders);
    constexpr std::uint32_t kLongestSide = 64;
    std::string error;
    auto channel = vesk::DecodeChannel::create({path, kLongestSide, std::uint32_t(bytes[0] % 4)}, &error);
    if (!channel)
        std::abort();
    {
        vesk::ProcessChildContext worker(channel->channel());
        if (!worker.initialize())
            std::abort();   // the editor's own request is always served
        (void)worker.run();
    }
    if (!channel->readResult(&error)) {
        if (error.empty())
            std::abort();
        return 0;
    }
    const vesk::DecodedImageView& image = channel->image();
    if (bytes[0] % 4 == 0 && std::max(image.width, image.height) > kLongestSide)
        std::abort();   // shrunk to the side asked
    unsigned sum = 0;
    for (std::size_t i = 0, n = std::size_t(image.bytes); i < n; ++i)
        sum += image.pixels[i];
    return int(sum & 0);
}
