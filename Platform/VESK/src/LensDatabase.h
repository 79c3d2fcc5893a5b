#pragma once
// Lens profiles from the lensfun database, matched from a photo's EXIF camera and lens, and the
// corrections they give (distortion, lateral chromatic aberration, vignetting) as lazy images.
// EXIF names are only ever compared with the database in memory; no file is named after them.
#include <vips/vips8>

#include <memory>
#include <string>

namespace vesk {

struct RenderContext;

// What a photo's EXIF says about the camera and the lens it was taken with.
struct LensShot {
    std::string cameraMaker, cameraModel;
    std::string lensMaker, lensModel;
    double focalLength = 0;   // mm; 0: unknown
    double aperture = 0;      // f-number; 0: unknown
};

// The shot of a file (cached by path and modification time); empty fields when the file has none.
LensShot lensShotOfFile(const std::string& path);

// A lens of the database and how to apply it to one shot.
class LensMatch {
public:
    virtual ~LensMatch() = default;
    virtual std::string lensName() const = 0;
    virtual std::string cameraName() const = 0;   // empty: camera not in the database
};
using LensMatchPtr = std::shared_ptr<const LensMatch>;

// The database's most likely lens for the shot, or null (no lens named, unknown lens, no database).
LensMatchPtr matchLens(const LensShot& shot);

// Which corrections of the profile to apply.
struct LensFixes {
    bool geometry = false;      // distortion, with the image enlarged so that no empty corner shows
    bool chromatic = false;     // red and blue planes scaled onto the green one
    bool vignetting = false;
    bool any() const { return geometry || chromatic || vignetting; }
};

// `x` (a render frame of linear RGB placed by `context`) with the lens's corrections applied.
vips::VImage correctLens(const vips::VImage& x, const LensMatch& lens, LensFixes fixes, const RenderContext& context);

// How far, in full-resolution pixels, the corrections move any pixel of the image.
double lensCorrectionReach(const LensMatch& lens, LensFixes fixes, const RenderContext& context);

} // namespace vesk
