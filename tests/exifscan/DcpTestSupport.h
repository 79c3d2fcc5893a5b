#pragma once
// Crafted camera profiles: a DCP file (or the tags a DNG's IFD0 holds) from a list of tags, and a
// small linear DNG with real pixels that LibRaw decodes.
#include <cstdint>
#include <string>
#include <vector>

namespace exiftest {

struct ProfileTag {
    uint16_t tag;
    uint16_t type;                 // TIFF field type
    std::vector<double> numbers;   // numeric types
    std::string text;              // ASCII (a terminator is added)
};

// A TIFF structure with `tags` in IFD0 and their data after it; `magic` 0x4352 makes a DCP.
std::vector<uint8_t> makeProfileFile(const std::vector<ProfileTag>& tags, uint16_t magic = 0x4352,
                                     bool bigEndian = false);

// Tags of a plausible profile named `name`; `hueShift` degrees turn every hue of its
// hue/saturation map (0 leaves hues as they are).
std::vector<ProfileTag> sampleProfileTags(const std::string& name, double hueShift, double satScale = 1.0);

// A linear-raw DNG of width × height pixels, 16-bit RGB, from a camera "Corvane" "Test Camera",
// with `extraTags` (a profile, for example) in its IFD0. The picture holds colour patches.
std::vector<uint8_t> makeLinearDng(int width, int height, const std::vector<ProfileTag>& extraTags = {});

} // namespace exiftest
