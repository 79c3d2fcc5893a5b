#pragma once
// The decode worker's command line: "decode-worker --channel <number>" (or "--channel=<number>"),
// or "decode-worker --standby": started ahead of its request, it reads the channel's number as a
// line on its standard input. The parser only collects text; the worker's entry decides what a bad
// number means.
#include <string>

namespace vesk {

inline constexpr const char* kChannelOption = "--channel";
inline constexpr const char* kStandbyOption = "--standby";

class ProgramOptions {
public:
    ProgramOptions(int argc, char** argv);

    std::string programName;  // argv[0], empty when there is none
    std::string channel;      // decimal text naming the request's channel; empty when not given
    bool standby = false;     // the channel's number comes on standard input
};

} // namespace vesk
