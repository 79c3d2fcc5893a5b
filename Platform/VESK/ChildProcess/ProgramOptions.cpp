/*
 * Walks the arguments once from left to right and copies recognised values into the public fields;
 * a later channel replaces an earlier one.
 */
#include "VESK/ChildProcess/ProgramOptions.h"

#include <cstring>
#include <string_view>

namespace vesk {

ProgramOptions::ProgramOptions(int argc, char** argv)
{
    if (argc < 1 || argv == nullptr || argv[0] == nullptr)
        return;
    programName = argv[0];

    const std::string_view option = kChannelOption;
    for (int i = 1; i < argc && argv[i] != nullptr; ++i) {
        const std::string_view arg = argv[i];
        if (arg == kStandbyOption) {
            standby = true;
        } else if (arg == option) {
            // Advancing `i` consumes the value, so it is not examined as an option; a trailing
            // `--channel` changes nothing.
            if (i + 1 < argc && argv[i + 1] != nullptr)
                channel = argv[++i];
        } else if (arg.size() > option.size() && arg.substr(0, option.size()) == option && arg[option.size()] == '=') {
            channel = std::string(arg.substr(option.size() + 1));
        }
        // Anything else is the parent's business and ignored here.
    }
}

} // namespace vesk
