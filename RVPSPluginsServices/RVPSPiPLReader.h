#pragma once
// Reads a filter plug-in's property list resource (PiPL) from its bytes: the entry of the first
// property block whose kind is "8BFM" gives the name, the 64-bit entry point and the version.
// A property is found by "8BIM" and its four-character key; every length byte and Pascal string is
// checked against the end of the data, so a short or hostile resource yields empty fields.
// Plain C++ so that the fuzzer builds it alone.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

namespace RVPSPiPLReader {

struct Properties {
    bool isFilter = false;
    std::string name;
    std::string entryPointMacIntel64;
    int32_t vers = 0;
};

Properties read(const uint8_t* data, size_t size);

// The value of the first "8BIM"+key at or after `from`, or none; `found` receives its offset.
std::optional<std::string> valueForKey(const uint8_t* data, size_t size, const char key[4], size_t from,
                                       size_t* found = nullptr);

} // namespace RVPSPiPLReader
