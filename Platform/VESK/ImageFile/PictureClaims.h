#pragma once
// A picture's header names its size before any pixel is decoded, and a few kilobytes can claim
// billions of pixels that then take seconds or gigabytes to decode. A claim is held against an
// absolute bound and against what the file's bytes can hold in its kind of coding, with room to
// spare over the most compact picture of that kind (one colour throughout).
#include <cstdint>
#include <string>

namespace vesk {

// The most pixels a picture the editor opens may have.
inline constexpr std::uint64_t kMaxPicturePixels = std::uint64_t(1) << 30;

// The most pixels a byte of a file of this kind holds: `kind` is a libvips loader nickname
// ("jpegload", ...), "psd" or "raw".
std::uint64_t maxPixelsPerByte(const std::string& kind);

// Empty when a picture of `width` by `height` in a file of `fileBytes` bytes of `kind` is
// plausible; else why it is not, for a message (no closing full stop).
std::string implausibleClaim(std::uint64_t width, std::uint64_t height, std::uint64_t fileBytes, const std::string& kind);

} // namespace vesk
