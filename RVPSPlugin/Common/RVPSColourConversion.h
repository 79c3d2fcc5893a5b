#pragma once
// Moves an exchange image's samples into another colour space with Little CMS, so that what the
// editor hands back lands in the host document's own space.
#include "RVPSExchangeImage.h"

#include <string>
#include <vector>

namespace RVPSColourConversion {

// Converts `image` from its profile to `target` (either empty: sRGB), perceptual intent; the
// transparency plane is kept. Nothing is done when both are the same. False, with the image left
// as it was, when a profile cannot be read or the two cannot be joined.
bool convertToProfile(RVPSExchangeImage& image, const std::vector<uint8_t>& target, std::string* error = nullptr);

} // namespace RVPSColourConversion
