/*
 * Finds the lens of a photo in the lensfun database and applies its corrections to render regions.
 * EXIF fields become a LensShot, matchLens turns that into a Match pointing into the database, and
 * correctLens multiplies and moves pixels by coarse grids sampled from lensfun. The grids cover
 * the whole frame at the current render scale, so separate regions of one frame share them and
 * agree at their borders. Shots, matches and grids each have a cache of limited size, guarded by a
 * mutex.
 */
#include "LensDatabase.h"

#include "vesk/Effect.h"

#include <exiv2/exiv2.hpp>
#include <lensfun/lensfun.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <list>
#include <map>
#include <mutex>
#include <tuple>
#include <vector>

namespace vesk {
namespace {

using vips::VImage;

// ---- EXIF -------------------------------------------------------------------------------------

std::string exifText(const Exiv2::ExifData& exif, const char* key)
{
    auto it = exif.findKey(Exiv2::ExifKey(key));
    if (it == exif.end())
        return {};
    std::string s = it->toString();
    // Makers pad their ASCII fields with spaces and NULs.
    while (!s.empty() && (s.back() == ' ' || s.back() == '\0'))
        s.pop_back();
    return s;
}

// Missing, non-finite, zero and negative values all come back as 0, which LensShot reads as
// unknown.
double exifNumber(const Exiv2::ExifData& exif, const char* key)
{
    auto it = exif.findKey(Exiv2::ExifKey(key));
    if (it == exif.end() || it->count() == 0)
        return 0;
    const double v = it->toFloat(0);
    return std::isfinite(v) && v > 0 ? v : 0;
}

LensShot readShot(const std::string& path)
{
    LensShot shot;
    try {
        auto image = Exiv2::ImageFactory::open(path);
        if (!image.get())
            return shot;
        image->readMetadata();
        const Exiv2::ExifData& exif = image->exifData();
        shot.cameraMaker = exifText(exif, "Exif.Image.Make");
        shot.cameraModel = exifText(exif, "Exif.Image.Model");
        shot.lensMaker = exifText(exif, "Exif.Photo.LensMake");
        shot.lensModel = exifText(exif, "Exif.Photo.LensModel");
        if (shot.lensModel.empty()) {
            // Older bodies name the lens only in their maker notes, which Exiv2 decodes.
            auto lens = Exiv2::lensName(exif);
            if (lens != exif.end()) {
                std::string name = lens->print(&exif);
                // The printed name counts only if it holds a digit, as a focal length would give
                // it, and does not begin with "Unknown". Otherwise lensModel stays empty and
                // matchLens returns null.
                if (!name.empty() && name.find_first_of("0123456789") != std::string::npos && name.rfind("Unknown", 0) != 0)
                    shot.lensModel = name;
            }
        }
        shot.focalLength = exifNumber(exif, "Exif.Photo.FocalLength");
        shot.aperture = exifNumber(exif, "Exif.Photo.FNumber");
    } catch (const std::exception&) {
        // A fresh LensShot drops the fields read before the failure, so a shot is never half
        // filled by an exception.
        return LensShot{};
    }
    return shot;
}

// ---- The database ------------------------------------------------------------------------------

std::mutex g_databaseLock;

const lfDatabase* database()
{
    // Loaded once, on first use. A failed load leaves null for the rest of the process and is not
    // tried again. The database is never deleted, because every Match keeps bare pointers into it.
    static lfDatabase* db = [] {
        auto* d = new lfDatabase();
        if (d->Load() != LF_NO_ERROR) {
            delete d;
            return static_cast<lfDatabase*>(nullptr);
        }
        return d;
    }();
    return db;
}

std::string ml(const lfMLstr s)
{
    const char* text = s ? lf_mlstr_get(s) : nullptr;
    return text ? text : "";
}

// Borrows lens and camera from the database and owns neither. The lens must be set before lensName
// is called; the camera may stay null, which gives an empty cameraName.
class Match final : public LensMatch {
public:
    const lfLens* lens = nullptr;
    const lfCamera* camera = nullptr;
    float crop = 1, focal = 0, aperture = 0;
    std::string lensName() const override { return ml(lens->Maker) + " " + ml(lens->Model); }
    std::string cameraName() const override { return camera ? ml(camera->Maker) + " " + ml(camera->Model) : std::string(); }
};

// Frees the array that a lensfun search returns, but not the entries, which belong to the
// database; a pointer from first() therefore outlives the list. Copying an LfList would free the
// array twice.
template <class T> struct LfList {
    const T** items;
    ~LfList() { lf_free(items); }
    const T* first() const { return items && items[0] ? items[0] : nullptr; }
};

// ---- Correction grids --------------------------------------------------------------------------

// The corrections sampled every `step` frame pixels: lensfun's source position of each channel
// (6 bands) and its vignetting gain (3 bands), enlarged to each render region by interpolation.
struct Grid {
    int step = 1;
    VImage coords, gain;
    bool hasCoords = false, hasGain = false;
    double reach = 0;   // frame pixels
};
using GridPtr = std::shared_ptr<const Grid>;

// An image holding its own copy of the samples (a memory image over `samples` would not).
VImage ownedCopy(const std::vector<float>& samples, int cols, int rows, int bands)
{
    VipsImage* image = vips_image_new_from_memory_copy(samples.data(), samples.size() * sizeof(float), cols, rows, bands,
                                                       VIPS_FORMAT_FLOAT);
    if (!image)
        throw vips::VError();
    return VImage(image);
}

GridPtr buildGrid(const Match& m, LensFixes fixes, int width, int height)
{
    auto grid = std::make_shared<Grid>();
    // Aims at about 128 cells along the longer side: 1920 pixels give a step of 15, 6000 give 46,
    // held to 16, and 100 give 0, raised to 1.
    grid->step = std::clamp(std::max(width, height) / 128, 1, 16);
    const int step = grid->step;
    // The two extra columns and rows carry the grid past the last pixel, so interpolation there
    // still has a neighbour. With 1920 pixels and a step of 15 there are 130 columns, the last one
    // at 1935.
    const int cols = width / step + 2, rows = height / step + 2;
    lfModifier modifier(m.lens, m.crop, width, height);
    int flags = 0;
    if (fixes.geometry)
        flags |= LF_MODIFY_DISTORTION | LF_MODIFY_SCALE;
    if (fixes.chromatic)
        flags |= LF_MODIFY_TCA;
    if (fixes.vignetting)
        flags |= LF_MODIFY_VIGNETTING;
    // A scale of 0 lets lensfun choose the enlargement that hides empty corners, while 1 leaves
    // the size alone. The result says which corrections the profile really supports, so the code
    // below tests it and not the requested flags.
    const int active = modifier.Initialize(m.lens, LF_PF_F32, m.focal, m.aperture, 1000.0f, fixes.geometry ? 0.0f : 1.0f,
                                           m.lens->Type, flags, false);
    if (active & (LF_MODIFY_DISTORTION | LF_MODIFY_TCA | LF_MODIFY_SCALE)) {
        std::vector<float> coords(size_t(cols) * rows * 6);
        for (int gy = 0; gy < rows; ++gy)
            for (int gx = 0; gx < cols; ++gx) {
                float* out = &coords[(size_t(gy) * cols + gx) * 6];
                const float x = float(gx * step), y = float(gy * step);
                // Writes x and y for red, green and blue in turn. When lensfun declines, each
                // channel keeps its own position and the point does not move.
                if (!modifier.ApplySubpixelGeometryDistortion(x, y, 1, 1, out))
                    for (int c = 0; c < 3; ++c) {
                        out[2 * c] = x;
                        out[2 * c + 1] = y;
                    }
                // Points in the extra columns and rows lie outside the frame and must not enlarge
                // the reach.
                if (gx * step < width && gy * step < height)
                    for (int c = 0; c < 3; ++c)
                        grid->reach = std::max(grid->reach, double(std::hypot(out[2 * c] - x, out[2 * c + 1] - y)));
            }
        grid->coords = ownedCopy(coords, cols, rows, 6);
        grid->hasCoords = true;
    }
    if (active & LF_MODIFY_VIGNETTING) {
        // One call per grid point: a call walks its block one frame pixel at a time.
        std::vector<float> gain(size_t(cols) * rows * 3, 1.0f);
        // The samples start at 1, so the values left after the call are the gain factors
        // themselves.
        for (int gy = 0; gy < rows; ++gy)
            for (int gx = 0; gx < cols; ++gx)
                modifier.ApplyColorModification(&gain[(size_t(gy) * cols + gx) * 3], float(gx * step), float(gy * step), 1, 1,
                                                LF_CR_3(RED, GREEN, BLUE), int(3 * sizeof(float)));
        grid->gain = ownedCopy(gain, cols, rows, 3);
        grid->hasGain = true;
    }
    return grid;
}

using GridKey = std::tuple<const lfLens*, float, float, float, int, int, bool, bool, bool>;
std::mutex g_gridLock;
// A render that still holds an evicted grid keeps it alive through its shared pointer.
std::list<std::pair<GridKey, GridPtr>> g_grids;   // most recent first

GridPtr gridFor(const Match& m, LensFixes fixes, const RenderContext& c)
{
    // This is the size of the whole frame at render scale, not of the region: 6000 pixels at 0.25
    // give 1500. The lower bound of 2 keeps a tiny preview from reaching zero.
    const int width = std::max(2, int(std::lround(c.fullWidth * c.scale)));
    const int height = std::max(2, int(std::lround(c.fullHeight * c.scale)));
    const GridKey key{m.lens, m.crop, m.focal, m.aperture, width, height, fixes.geometry, fixes.chromatic, fixes.vignetting};
    // Held while a grid is built too, so threads rendering regions of the same frame wait for one
    // grid instead of each building it.
    std::lock_guard lock(g_gridLock);
    for (auto it = g_grids.begin(); it != g_grids.end(); ++it)
        if (it->first == key) {
            g_grids.splice(g_grids.begin(), g_grids, it);
            return g_grids.front().second;
        }
    GridPtr grid = buildGrid(m, fixes, width, height);
    g_grids.emplace_front(key, grid);
    if (g_grids.size() > 8)
        g_grids.pop_back();
    return grid;
}

// The grid's values at every pixel of the region `like` covers.
VImage spread(const VImage& gridImage, int step, const VImage& like, const RenderContext& c)
{
    // Each pixel of the region gets its position in grid cells. With a step of 16 and regionLeft
    // 320, pixel 8 maps to 20.5, halfway between columns 20 and 21.
    VImage index = VImage::xyz(like.width(), like.height())
                       .linear({1.0 / step, 1.0 / step}, {double(c.regionLeft) / step, double(c.regionTop) / step});
    return gridImage.mapim(index, VImage::option()->set("interpolate", vips::VInterpolate::new_from_name("bilinear")));
}

} // namespace

LensShot lensShotOfFile(const std::string& path)
{
    if (path.empty())
        return {};
    std::error_code error;
    const auto stamp = std::filesystem::last_write_time(path, error);
    if (error)
        return {};
    static std::mutex lock;
    static std::map<std::string, std::pair<std::filesystem::file_time_type, LensShot>> cache;
    {
        // The lock is dropped while the file is read, so a slow disk does not hold up other
        // photos. Two threads may then read the same file, and the later one simply stores its
        // result again.
        std::lock_guard held(lock);
        auto it = cache.find(path);
        if (it != cache.end() && it->second.first == stamp)
            return it->second.second;
    }
    LensShot shot = readShot(path);
    std::lock_guard held(lock);
    if (cache.size() > 64)
        cache.clear();
    cache[path] = {stamp, shot};
    return shot;
}

LensMatchPtr matchLens(const LensShot& shot)
{
    if (shot.lensModel.empty())
        return nullptr;
    // Covers the cache, the first load and the searches. Null results are stored as well, so an
    // unknown lens is searched for once and not on each render.
    std::lock_guard lock(g_databaseLock);
    static std::map<std::tuple<std::string, std::string, std::string, std::string, double, double>, LensMatchPtr> cache;
    const auto key = std::make_tuple(shot.cameraMaker, shot.cameraModel, shot.lensMaker, shot.lensModel, shot.focalLength,
                                     shot.aperture);
    if (auto it = cache.find(key); it != cache.end())
        return it->second;
    LensMatchPtr result;
    if (const lfDatabase* db = database()) {
        const lfCamera* camera = nullptr;
        if (!shot.cameraMaker.empty() && !shot.cameraModel.empty()) {
            LfList<lfCamera> cameras{db->FindCameras(shot.cameraMaker.c_str(), shot.cameraModel.c_str())};
            camera = cameras.first();
        }
        const char* lensMaker = shot.lensMaker.empty() ? nullptr : shot.lensMaker.c_str();
        LfList<lfLens> lenses{db->FindLenses(camera, lensMaker, shot.lensModel.c_str())};
        const lfLens* lens = lenses.first();
        // A search with a camera considers only lenses that suit it. If none does, the lens is
        // looked up for any body, and the camera found before still supplies the crop factor.
        if (!lens && camera) {
            LfList<lfLens> anyBody{db->FindLenses(nullptr, lensMaker, shot.lensModel.c_str())};
            lens = anyBody.first();
        }
        if (lens) {
            auto m = std::make_shared<Match>();
            m->lens = lens;
            m->camera = camera;
            // The camera's crop factor comes first, then the one the profile was made with, then
            // 1. Unknown shot values fall back in the same way: the lens's shortest focal length,
            // and its MinAperture or else f/8.
            m->crop = camera && camera->CropFactor > 0 ? camera->CropFactor : (lens->CropFactor > 0 ? lens->CropFactor : 1.0f);
            m->focal = float(shot.focalLength > 0 ? shot.focalLength : lens->MinFocal);
            m->aperture = float(shot.aperture > 0 ? shot.aperture : (lens->MinAperture > 0 ? lens->MinAperture : 8.0));
            result = m;
        }
    }
    if (cache.size() > 256)
        cache.clear();
    cache[key] = result;
    return result;
}

VImage correctLens(const VImage& x, const LensMatch& lens, LensFixes fixes, const RenderContext& c)
{
    const auto* m = dynamic_cast<const Match*>(&lens);
    if (!m || !fixes.any())
        return x;
    GridPtr grid = gridFor(*m, fixes, c);
    VImage y = x;
    // Gain comes before the move: the grid gives it for positions in the uncorrected frame, and
    // after the geometry step the pixels no longer sit there.
    if (grid->hasGain)
        y = y * spread(grid->gain, grid->step, y, c);
    if (grid->hasCoords) {
        // Frame positions to positions in this region's pixels.
        VImage map = spread(grid->coords, grid->step, y, c)
                         .linear(std::vector<double>(6, 1.0),
                                 {-double(c.regionLeft), -double(c.regionTop), -double(c.regionLeft), -double(c.regionTop),
                                  -double(c.regionLeft), -double(c.regionTop)});
        // Each colour is fetched through its own pair of map bands, 0–1 for red, 2–3 for green and
        // 4–5 for blue, which is how shifted colour fringes come together. Positions outside the
        // region find no samples, so the region needs the margin that lensCorrectionReach reports.
        std::vector<VImage> planes;
        for (int b = 0; b < 3; ++b)
            planes.push_back(y.extract_band(b).mapim(
                map.extract_band(2 * b, VImage::option()->set("n", 2)),
                VImage::option()->set("interpolate", vips::VInterpolate::new_from_name("bilinear"))));
        y = VImage::bandjoin(planes);
    }
    return y;
}

double lensCorrectionReach(const LensMatch& lens, LensFixes fixes, const RenderContext& c)
{
    const auto* m = dynamic_cast<const Match*>(&lens);
    // Vignetting changes brightness only and needs no margin.
    if (!m || !(fixes.geometry || fixes.chromatic))
        return 0;
    GridPtr grid = gridFor(*m, fixes, c);
    // The grid measures in pixels at render scale: a reach of 6 at scale 0.25 is 24
    // full-resolution pixels, and 2 more are added to spare. The floor of 1e-4 prevents division
    // by zero.
    return grid->reach / std::max(1e-4, c.scale) + 2;
}

} // namespace vesk
