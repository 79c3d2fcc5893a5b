#pragma once
// Camera RAW through LibRaw, written straight into memory the caller provides: linear 16-bit
// samples with sRGB primaries, the camera's white balance, grey or RGB interleaved. Shared by the
// engine (in process) and its decode worker (into shared memory).
#include <atomic>
#include <cstddef>
#include <functional>
#include <string>
#include <vector>

namespace vesk {

struct RawPicture {
    int width = 0;
    int height = 0;
    int bands = 0;          // 1 or 3, 16 bits each
    int orientation = 1;    // EXIF 1..8, not applied
    // The upright size of the picture developed at full size (the same as above for a full-size
    // decode); 0 when only processing tells it (photosites that are not square, turned sensors).
    int fullWidth = 0;
    int fullHeight = 0;
};

enum class RawOutcome { Decoded, Failed, Cancelled };

// `allocate` answers room for `bytes` bytes (null when there is none); it is called once, after
// the picture is decoded. `cancel` may be null.
RawOutcome decodeRawFile(const std::string& path, bool halfSize, const std::atomic<bool>* cancel,
                         const std::function<void*(std::size_t bytes)>& allocate, RawPicture* picture, std::string* error);

// The camera's own JPEG preview, when its longest side is at least `minSide` and it has the
// picture's shape, with the size and orientation that a half-size decodeRawFile would give.
struct RawPreview {
    std::vector<unsigned char> jpeg;
    int width = 0;          // the picture's, half size, upright
    int height = 0;
    int orientation = 1;    // EXIF 1..8, to apply to the preview
    int fullWidth = 0;      // the picture's at full size, upright, as RawPicture has it
    int fullHeight = 0;
};

enum class RawPreviewOutcome { Found, Absent, Failed };

// Absent: no such preview, decode the picture instead. Failed: not a readable camera file, or its
// picture data is missing (the same checks as decodeRawFile's), with `error` set.
RawPreviewOutcome readRawPreview(const std::string& path, int minSide, RawPreview* preview, std::string* error);

} // namespace vesk
