#pragma once
// The image exchanged between a host document and the editor: interleaved RGB or RGBA samples of 8
// or 16 bits, rows packed, and its TIFF form. Plain C++ on libtiff: it runs inside the host's process.
#include <cstdint>
#include <string>
#include <vector>

struct RVPSExchangeImage {
    int width = 0;
    int height = 0;
    int planes = 3;           // 3, or 4 with a transparency plane carried as an unused extra sample
    int bitsPerSample = 8;    // 8 or 16
    std::vector<uint16_t> samples;   // width × height × planes, in 0..255 or 0..65535
    double dpiX = 0;
    double dpiY = 0;
    std::vector<uint8_t> iccProfile;   // the samples' colour space; empty: sRGB

    size_t index(int x, int y, int k) const { return (size_t(y) * size_t(width) + size_t(x)) * size_t(planes) + size_t(k); }
    uint16_t maximum() const { return bitsPerSample == 16 ? 65535 : 255; }
};

namespace RVPSExchangeTiff {

// Writes a one-image TIFF to an open file descriptor (which it closes); false on failure.
bool write(int fd, const RVPSExchangeImage& image, std::string* error = nullptr);
bool write(const std::string& path, const RVPSExchangeImage& image, std::string* error = nullptr);
// Reads RGB or RGBA at 8 or 16 bits; false for anything else or a damaged file.
bool read(const std::string& path, RVPSExchangeImage& image, std::string* error = nullptr);

} // namespace RVPSExchangeTiff
