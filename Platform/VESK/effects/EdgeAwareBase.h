#pragma once
// An edge-aware smooth copy of a picture's luminance: the base of local tone and local contrast.
#include "EffectKit.h"

namespace vesk::kit {

// The luminance kernel's width in encoded luminance (some 50 levels): a step of three times it or
// more keeps its place; texture within it is smoothed away as by a blur.
inline constexpr double kEdgeRange = 0.2;

// The luminance of linear RGB in the perceptual encoding (gamma 2.2), smoothed: on flat ground and
// fine texture as by a Gaussian blur of `sigma` pixels of this render; beside a step of several
// times `range`, the step itself. `context` ties its work to the image's grid.
VImage edgeAwareBase(const VImage& rgb, double sigma, double range, const RenderContext& context);
// Lets go of the bases kept for inputs in memory.
void clearKeptBases();
// Whether `image`'s pixels lie in memory already (a settled step's input).
bool inMemory(const VImage& image);
// `image`, made from `source`, for readers that read it ahead of the pixels beside them (the
// edge-aware base, a second pass over a first), so that it is made once: computed now into
// memory when `source` lies in memory, else kept in full-width strips of 16 rows, `rowsAhead`
// rows of them.
VImage keptAhead(const VImage& image, const VImage& source, int rowsAhead);

} // namespace vesk::kit
