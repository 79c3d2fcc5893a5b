// decode-worker: started by the engine with "--channel <number>", or ahead of its request with
// "--standby" and the number then on its standard input; serves that channel's request.
#include "VESK/ChildProcess/ProcessChildContext.h"
#include "VESK/ChildProcess/ProgramOptions.h"

#include <cerrno>
#include <cstdlib>
#include <iostream>
#include <memory>
#include <string>

int main(int argc, char** argv)
{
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
