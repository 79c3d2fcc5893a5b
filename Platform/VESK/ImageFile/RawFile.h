#pragma once
// Camera RAW through LibRaw, written straight into memory the caller provides: linear 16-bit
// samples with ProPhoto primaries (wide enough for a camera's colours), the camera's white balance,
// grey or RGB interleaved. Shared by the engine (in process) and its decode worker (into shared
// memory).
#include <atomic>
#include <cstddef>
#include <functional>
#include <string>
#include <vector>

namespace vesk {

// LibRaw's ProPhoto output of linear sRGB (its own matrix, Bradford-adapted to D50); the engine
// takes the samples back to its sRGB working primaries in float through the inverse, so colours
// beyond sRGB come back as components below 0 or above 1.
inline constexpr float kRawProPhotoOfLinearSrgb[3][3] = {{0.529317f, 0.330092f, 0.140588f},
                                                          {0.098368f, 0.873465f, 0.028169f},
                                                          {0.016879f, 0.117663f, 0.865457f}};
// Its inverse: the samples in the engine's working primaries.
inline constexpr double kRawLinearSrgbOfProPhoto[9] = {2.034192607, -0.72741982,  -0.306765537,
                                                       -0.228810763, 1.231729226, -0.002921616,
                                                       -0.008564927, -0.153272591, 1.161838961};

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
