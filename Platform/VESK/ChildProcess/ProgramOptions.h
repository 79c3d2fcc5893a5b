#pragma once
// The decode worker's command line: "decode-worker --channel <number>" (or "--channel=<number>").
// The parser only collects text; the worker's entry decides what a bad number means.
#include <string>

namespace vesk {

inline constexpr const char* kChannelOption = "--channel";

class ProgramOptions {
public:
    ProgramOptions(int argc, char** argv);

    std::string programName;  // argv[0], empty when there is none
    std::string channel;      // decimal text naming the request's channel; empty when not given
};

} // namespace vesk
