#pragma once
// The half-size picture of an unpacked Bayer mosaic, made in one pass: each 2×2 block becomes one
// pixel, with the steps and the output curve of LibRaw's own half-size processing (black level,
// white level, camera white balance, camera to sRGB matrix, linear curve with automatic
// brightness), written straight into the caller's memory.
#include "RawFile.h"

#include <cstddef>
#include <functional>
#include <string>

namespace vesk {

class CheckedRaw;

// Whether `binHalfSize` handles this file: a plain Bayer mosaic (not X-Trans, not three or four
// colours a photosite, not a sensor LibRaw stretches or turns) with a camera matrix.
bool canBinHalfSize(CheckedRaw& raw);

// After `unpack()`. Fails only when `allocate` answers null (with `error` set).
bool binHalfSize(CheckedRaw& raw, const std::function<void*(std::size_t bytes)>& allocate, RawPicture* picture,
                 std::string* error);

} // namespace vesk
