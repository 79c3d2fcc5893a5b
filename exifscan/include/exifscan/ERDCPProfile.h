#pragma once
// Camera profiles: a DCP file (a TIFF structure with the mark "IIRC"/"MMRC") or the profile held
// in IFD0 of a DNG file. Everything read is checked: matrices of nine finite numbers, hue/saturation
// maps and look tables whose sizes match their dimensions, tone curves of increasing points inside
// the unit square. A part that fails its check is left out (the profile is still read); a file
// that holds no usable part is refused.
#include <cstdint>
#include <string>
#include <vector>

namespace exifscan {

// A 3D table of (hue shift in degrees, saturation scale, value scale) over hue × saturation ×
// value, stored value-major, then hue, then saturation, as DNG lays it out.
struct ERHueSatMap {
    uint32_t hueDivisions = 0;
    uint32_t satDivisions = 0;
    uint32_t valDivisions = 0;
    std::vector<float> data;   // 3 × hue × sat × val floats
    bool empty() const { return data.empty(); }
};

struct ERDCPProfile {
    std::string name;
    std::string copyright;
    std::string uniqueCameraModel;
    uint16_t calibrationIlluminant1 = 0;   // EXIF light source codes (17 = A, 21 = D65, ...)
    uint16_t calibrationIlluminant2 = 0;
    // Row-major 3 × 3; empty when absent.
    std::vector<double> colorMatrix1, colorMatrix2;     // XYZ → camera
    std::vector<double> forwardMatrix1, forwardMatrix2; // white-balanced camera → XYZ (D50)
    ERHueSatMap hueSatMap1, hueSatMap2;
    ERHueSatMap lookTable;
    uint32_t hueSatMapEncoding = 0;   // 0 linear, 1 sRGB gamma
    uint32_t lookTableEncoding = 0;
    double baselineExposureOffset = 0;
    std::vector<float> toneCurve;     // x0, y0, x1, y1, ...; empty when absent
    uint32_t embedPolicy = 0;

    bool hasColorData() const
    {
        return !colorMatrix1.empty() || !forwardMatrix1.empty() || !hueSatMap1.empty() || !lookTable.empty()
            || !toneCurve.empty();
    }
};

enum class ERDCPReadResult { Read, NotOpened, NotAProfile, NoProfileData };

// Reads the profile of a DCP or DNG file at `path`.
ERDCPReadResult readDCPProfile(const std::string& path, ERDCPProfile& profile);

// Largest number of cells a table may have (90 × 30 × 30 is a large real one).
inline constexpr uint64_t kERMaxProfileTableCells = 1u << 20;
// Largest number of points of a tone curve.
inline constexpr uint32_t kERMaxToneCurvePoints = 8192;

} // namespace exifscan
