#pragma once
// Camera RAW through LibRaw, written straight into memory the caller provides: linear 16-bit
// samples with sRGB primaries, the camera's white balance, grey or RGB interleaved. Shared by the
// engine (in process) and its decode worker (into shared memory).
#include <atomic>
#include <cstddef>
#include <functional>
#include <string>

namespace vesk {

struct RawPicture {
    int width = 0;
    int height = 0;
    int bands = 0;          // 1 or 3, 16 bits each
    int orientation = 1;    // EXIF 1..8, not applied
};

enum class RawOutcome { Decoded, Failed, Cancelled };

// `allocate` answers room for `bytes` bytes (null when there is none); it is called once, after
// the picture is decoded. `cancel` may be null.
RawOutcome decodeRawFile(const std::string& path, bool halfSize, const std::atomic<bool>* cancel,
                         const std::function<void*(std::size_t bytes)>& allocate, RawPicture* picture, std::string* error);

} // namespace vesk
