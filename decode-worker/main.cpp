// decode-worker: started by the engine with "--channel <number>", or ahead of its request with
// "--standby" and the number then on its standard input; serves that channel's request. Camera
// pictures need LibRaw alone; libvips loads only for a plain file or a camera's preview.
#include "VESK/ChildProcess/ProcessChildContext.h"
#include "VESK/ChildProcess/ProgramOptions.h"
#include "VESK/ChildProcess/WorkerImages.h"

#include <dlfcn.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <iostream>
#include <memory>
#include <string>

namespace {

// The libvips half, "lib/decode-worker-images.so" beside this program, loaded on first need.
const vesk::WorkerImageDecoders* loadImageDecoders()
{
    static const vesk::WorkerImageDecoders* decoders = [] () -> const vesk::WorkerImageDecoders* {
        char self[4096];
        const ssize_t n = ::readlink("/proc/self/exe", self, sizeof self - 1);
        if (n <= 0)
            return nullptr;
        std::string path(self, std::size_t(n));
        path = path.substr(0, path.rfind('/') + 1) + "lib/decode-worker-images.so";
        void* module = ::dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
        if (!module)
            return nullptr;
        using Entry = const vesk::WorkerImageDecoders* (*)();
        const auto entry = reinterpret_cast<Entry>(::dlsym(module, "vesk_worker_image_decoders"));
        return entry ? entry() : nullptr;
    }();
    return decoders;
}

} // namespace

int main(int argc, char** argv)
{
    vesk::ProcessChildContext::setImageDecodersSource(&loadImageDecoders);
    vesk::ProcessChildContext::setPagesLeftToProcessExit(true);
    const auto options = std::make_shared<vesk::ProgramOptions>(argc, argv);
    std::string channelText = options->channel;
    if (options->standby && !std::getline(std::cin, channelText))
        return 0;   // the engine ended without a request for this worker
    if (channelText.empty())
        return 1;

    // Leading blanks and a sign are accepted; reading stops at the first non-digit. No digits at
    // all, or a number beyond a long, is refused before any context is made.
    const char* begin = channelText.c_str();
    char* end = nullptr;
    errno = 0;
    const long channel = std::strtol(begin, &end, 10);
    if (end == begin || errno == ERANGE)
        return 1;

    int status = 1;
    {
        vesk::ProcessChildContext context(static_cast<unsigned long>(channel));
        if (context.initialize())
            status = context.run();
    }
    return status;
}
