#pragma once
// One decode request between the engine and its worker process, in a shared-memory segment named
// by a channel number. The parent writes the request into the header; the worker decodes, grows
// the segment, writes the pixels (or a camera's JPEG preview as stored) after the header
// (page-aligned) and fills in the result fields. The parent reads the result only after the
// worker has exited.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

namespace vesk {

inline constexpr std::uint32_t kDecodeChannelMagic = 0x43454456;  // "VDEC" in memory order
inline constexpr std::uint32_t kDecodeChannelVersion = 5;
inline constexpr std::size_t kDecodePathCapacity = 4096;
inline constexpr std::size_t kDecodeErrorCapacity = 512;

// kDecodeRawPreviewOrHalfSize: the camera's own JPEG preview, as the file stores it, when its
// longest side is at least maxDimension; the half-size picture otherwise.
enum DecodeRaw : std::uint32_t {
    kDecodeRawNone = 0,
    kDecodeRawFullSize = 1,
    kDecodeRawHalfSize = 2,
    kDecodeRawPreviewOrHalfSize = 3,
};

enum class DecodeState : std::uint32_t { Requested = 1, Done = 2, Failed = 3 };

struct DecodeChannelHeader {
    std::uint32_t magic;
    std::uint32_t version;
    std::uint32_t state;          // DecodeState
    std::uint32_t maxDimension;   // longest side of the result; 0 keeps the full size
    std::uint32_t raw;            // DecodeRaw: a camera file through LibRaw, linear 16-bit
    char path[kDecodePathCapacity];

    // Written by the worker.
    std::uint32_t width;
    std::uint32_t height;
    std::uint32_t bands;          // interleaved, 1 to 4 (grey, grey + alpha, RGB, RGBA)
    std::uint32_t bytesPerSample; // 1 or 2
    std::uint64_t pixelOffset;    // from the segment's start, a multiple of the page size
    std::uint64_t pixelBytes;
    std::uint32_t orientation;    // EXIF 1..8 of a camera file, not applied
    std::uint32_t isPreview;      // 1: the bytes are the camera's JPEG preview, width to bytesPerSample 0
    std::uint32_t pictureWidth;   // with a preview: the half-size picture's size, upright
    std::uint32_t pictureHeight;
    std::uint32_t fullWidth;      // a camera file's picture developed at full size, upright; 0: unknown
    std::uint32_t fullHeight;
    char error[kDecodeErrorCapacity];
};

// The segment's name for a channel number.
std::string decodeChannelName(unsigned long channel);
// Where the pixels start: the header rounded up to the system's page size.
std::size_t decodePixelOffset();

struct DecodeRequest {
    std::string path;
    std::uint32_t maxDimension = 0;
    std::uint32_t raw = kDecodeRawNone;
};

// A read-only view of the decoded pixels; valid while its channel lives.
struct DecodedImageView {
    std::uint32_t width = 0;
    std::uint32_t height = 0;
    std::uint32_t bands = 0;
    std::uint32_t bytesPerSample = 0;
    std::uint32_t orientation = 1;
    bool isPreview = false;            // `pixels` holds the camera's JPEG preview, for the editor to decode
    std::uint32_t pictureWidth = 0;    // with a preview
    std::uint32_t pictureHeight = 0;
    std::uint32_t fullWidth = 0;       // of a camera file: its picture developed at full size
    std::uint32_t fullHeight = 0;
    const std::uint8_t* pixels = nullptr;
    std::uint64_t bytes = 0;           // how many `pixels` holds
    std::size_t rowBytes() const { return std::size_t(width) * bands * bytesPerSample; }
};

// The parent's side of one channel. Creating it makes a fresh segment readable by this user only;
// destroying it removes the segment.
class DecodeChannel {
public:
    static std::unique_ptr<DecodeChannel> create(const DecodeRequest& request, std::string* error);
    ~DecodeChannel();
    DecodeChannel(const DecodeChannel&) = delete;
    DecodeChannel& operator=(const DecodeChannel&) = delete;

    unsigned long channel() const;

    // After the worker has exited: maps what it wrote. False, with the worker's message or ours,
    // when there is no complete result.
    bool readResult(std::string* error);
    const DecodedImageView& image() const;

private:
    struct Impl;
    explicit DecodeChannel(std::unique_ptr<Impl> impl);
    std::unique_ptr<Impl> d;
};

} // namespace vesk
