#pragma once
// False colour left by demosaicing on fine detail (colour moiré), taken out as a median pass on
// the colour differences: red minus green and blue minus green become the median of their 3×3
// neighbourhood, green (which carries the detail) stays.
#include <cstdint>

namespace vesk {

// Interleaved 16-bit RGB, `width` × `height`, in place. The outermost pixels keep their colour.
void suppressFalseColour(std::uint16_t* rgb, int width, int height);

} // namespace vesk
