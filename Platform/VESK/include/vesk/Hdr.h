#pragma once
// Merging brackets of one scene into one picture: the exposure each bracket was made at, the
// alignment of the brackets, the merge weighted by exposure into relative radiance, and the tone
// mapping of that radiance back into the working range. Synchronous and thread-safe.
#include "vesk/Engine.h"

#include <QPoint>
#include <QStringList>

#include <optional>
#include <vector>

namespace vesk::hdr {

// The exposure compensation a file was made with (EXIF ExposureBiasValue), in EV; none when the
// file has no such tag or cannot be read.
std::optional<double> exposureBias(const QString& path);

// The offset that moves `image` onto `reference` (both linear RGB of one size), found on median
// threshold bitmaps, so it holds across exposures; at most `maxShift` pixels either way.
QPoint alignmentOffset(const vips::VImage& reference, const vips::VImage& image, int maxShift = 64);

struct Bracket {
    vips::VImage linear;   // linear float RGB
    double ev = 0;         // exposure value it was made at
};

struct MergeOptions {
    int referenceIndex = 0;        // bracket whose exposure the result is scaled to (and ghost reference)
    bool ghostReduction = false;   // where a bracket disagrees with the reference, the reference wins
    int ghostAmount = 1;           // 1 low, 2 medium, 3 high
    bool colorDenoise = false;     // smooth colour noise, keep luminance detail
};

// Relative radiance at the reference bracket's exposure: each bracket's pixels divided by its
// exposure, weighted towards well-exposed values; clipped highlights come from darker brackets,
// crushed shadows from brighter ones.
vips::VImage mergeExposures(const std::vector<Bracket>& brackets, const MergeOptions& options);

// Compresses radiance into linear RGB in 0..1 (global photographic operator on luminance).
vips::VImage toneMap(const vips::VImage& radiance);

struct MergeFileOptions : MergeOptions {
    bool alignment = true;
    bool chromaticAberration = false;   // each bracket's lens profile fixes its colour fringes first
    QString outputPath;             // a 16-bit TIFF
    QString metadataPath;           // EXIF of this file goes along; empty: the reference bracket's
    CancelFlag cancel;
};

// Loads the brackets (paths with their exposures, any order), aligns, merges, tone maps and writes
// the result. The size of the result is the reference bracket's.
Result<bool> mergeToFile(const QStringList& paths, const std::vector<double>& evs, const MergeFileOptions& options);

} // namespace vesk::hdr
