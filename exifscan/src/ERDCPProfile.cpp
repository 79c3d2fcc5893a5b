/*
 * Turns one TIFF-style directory into an ERDCPProfile. readDCPProfile() opens the file, accepts
 * either of two header magics, reads the wanted tags of the first directory and passes each entry
 * to a helper that converts and checks it. The helpers share a convention: an absent or unsuitable
 * entry gives an empty or fallback value, so a bad tag does not end the reading. Whether enough
 * was found is decided last, by hasColorData().
 */
#include "exifscan/ERDCPProfile.h"

#include "exifscan/ERFStream.h"
#include "exifscan/ERTiffHeader.h"
#include "exifscan/ERTiffImageFileDirectory.h"

#include <cmath>
#include <memory>

namespace exifscan {

namespace {

constexpr uint16_t kTiffMagic = 42;
constexpr uint16_t kDCPMagic = 0x4352;   // "RC" after the byte-order mark

enum Tag : uint16_t {
    UniqueCameraModel = 50708,
    ColorMatrix1 = 50721,
    ColorMatrix2 = 50722,
    CalibrationIlluminant1 = 50778,
    CalibrationIlluminant2 = 50779,
    ProfileName = 50936,
    ProfileHueSatMapDims = 50937,
    ProfileHueSatMapData1 = 50938,
    ProfileHueSatMapData2 = 50939,
    ProfileToneCurve = 50940,
    ProfileEmbedPolicy = 50941,
    ProfileCopyright = 50942,
    ForwardMatrix1 = 50964,
    ForwardMatrix2 = 50965,
    ProfileLookTableDims = 50981,
    ProfileLookTableData = 50982,
    ProfileHueSatMapEncoding = 51107,
    ProfileLookTableEncoding = 51108,
    BaselineExposureOffset = 51109,
};

// The directory keeps only the tags listed here, so a tag that readDCPProfile() looks up but that
// is missing from this list would read as absent.
const std::vector<uint16_t> kWantedTags{
    UniqueCameraModel, ColorMatrix1, ColorMatrix2, CalibrationIlluminant1, CalibrationIlluminant2, ProfileName,
    ProfileHueSatMapDims, ProfileHueSatMapData1, ProfileHueSatMapData2, ProfileToneCurve, ProfileEmbedPolicy,
    ProfileCopyright, ForwardMatrix1, ForwardMatrix2, ProfileLookTableDims, ProfileLookTableData,
    ProfileHueSatMapEncoding, ProfileLookTableEncoding, BaselineExposureOffset,
};

using EntryPtr = std::shared_ptr<ERTiffImageFileDirectoryEntry>;

// BYTE passes here and in text() alike, since it can carry either a small number or a character.
bool isNumeric(EntryValueType type)
{
    return type != EntryValueType::Ascii && type != EntryValueType::Undefined;
}

// Stops at the first zero byte, so padding after the terminator is dropped. A value of any type
// but ASCII or BYTE voids the whole string, even when characters were already collected.
std::string text(const EntryPtr& entry)
{
    std::string out;
    if (!entry || !entry->values)
        return out;
    for (const auto& v : *entry->values) {
        if (v.type != EntryValueType::Ascii && v.type != EntryValueType::Byte)
            return {};
        const char c = v.charValue();
        if (c == '\0')
            break;
        out.push_back(c);
    }
    return out;
}

// All or nothing: one non-numeric or non-finite value fails the whole entry, and `out` may then
// hold the values before it, so callers use it only on true. An entry with no values succeeds with
// an empty `out`, which is why callers also check the size.
bool numbers(const EntryPtr& entry, std::vector<double>& out)
{
    out.clear();
    if (!entry || !entry->values)
        return false;
    out.reserve(entry->values->size());
    for (const auto& v : *entry->values) {
        if (!isNumeric(v.type))
            return false;
        const double x = v.doubleValue();
        if (!std::isfinite(x))
            return false;
        out.push_back(x);
    }
    return true;
}

// Exactly one numeric value is required; an array gives the fallback, not its first element.
uint32_t integer(const EntryPtr& entry, uint32_t fallback = 0)
{
    if (!entry || entry->valueCount() != 1 || !isNumeric(entry->values->front().type))
        return fallback;
    return entry->values->front().longValue();
}

std::vector<double> matrix(const EntryPtr& entry)
{
    std::vector<double> m;
    // Three-colour cameras only: a 3 × 3 matrix.
    if (!numbers(entry, m) || m.size() != 9)
        return {};
    return m;
}

// Both entries must agree: dimensions 90, 30 mean 90 × 30 × 1 = 2700 cells and so exactly 8100
// numbers. Any failure returns a default map, whose empty() is true.
ERHueSatMap table(const EntryPtr& dims, const EntryPtr& data)
{
    std::vector<double> d;
    if (!numbers(dims, d) || (d.size() != 2 && d.size() != 3))
        return {};
    // Checked while still doubles, so that fractions and values out of range are refused rather
    // than altered by the casts below.
    for (double x : d)
        if (x < 1 || x > 65535 || x != std::floor(x))
            return {};
    ERHueSatMap map;
    map.hueDivisions = static_cast<uint32_t>(d[0]);
    map.satDivisions = static_cast<uint32_t>(d[1]);
    // With only two dimensions given, the table does not vary with value and has a single value
    // division.
    map.valDivisions = d.size() == 3 ? static_cast<uint32_t>(d[2]) : 1;
    // Three dimensions of up to 65535 multiply to about 2.8e14, which would overflow 32 bits but
    // fits in 64. The limit on cells also keeps cells * 3 small.
    const uint64_t cells = uint64_t(map.hueDivisions) * map.satDivisions * map.valDivisions;
    // Saturation needs two divisions to interpolate between grey and full colour.
    if (map.satDivisions < 2 || cells > kERMaxProfileTableCells)
        return {};
    std::vector<double> values;
    if (!numbers(data, values) || values.size() != cells * 3)
        return {};
    map.data.reserve(values.size());
    for (size_t i = 0; i < values.size(); ++i) {
        const double x = values[i];
        // Hue shifts stay within a turn; scales are never negative.
        if ((i % 3 == 0 && std::fabs(x) > 360) || (i % 3 != 0 && (x < 0 || x > 1e6)))
            return {};
        map.data.push_back(static_cast<float>(x));
    }
    return map;
}

// Points are x, y pairs. For example 0, 0, 0.5, 0.6, 1, 1 passes: x rises strictly from 0 to 1 and
// y stays in the unit square. A repeated x is refused, since it would leave a segment of zero
// width.
std::vector<float> toneCurve(const EntryPtr& entry)
{
    std::vector<double> points;
    // At least two points are needed; this also guarantees that front() and size() - 2 below are
    // valid.
    if (!numbers(entry, points) || points.size() < 4 || points.size() % 2 != 0
        || points.size() / 2 > kERMaxToneCurvePoints)
        return {};
    std::vector<float> out;
    out.reserve(points.size());
    for (size_t i = 0; i < points.size(); i += 2) {
        const double x = points[i], y = points[i + 1];
        if (x < 0 || x > 1 || y < 0 || y > 1 || (i > 0 && x <= points[i - 2]))
            return {};
        out.push_back(static_cast<float>(x));
        out.push_back(static_cast<float>(y));
    }
    // The curve spans the whole input range.
    if (out.front() != 0 || out[out.size() - 2] != 1)
        return {};
    return out;
}

} // namespace

ERDCPReadResult readDCPProfile(const std::string& path, ERDCPProfile& profile)
{
    // Clears results of an earlier call first, so a return before the directory is read leaves a
    // default profile.
    profile = {};
    auto stream = std::make_shared<ERFStream>(path);
    if (stream->fileDescriptor < 0)
        return ERDCPReadResult::NotOpened;
    ERTiffHeader header;
    // The first attempt moves the stream, so the second must start again from offset 0. It also
    // sets the byte order anew from the mark.
    if (!header.read(stream, kDCPMagic)) {
        stream->setOffsetInFile(0);
        if (!header.read(stream, kTiffMagic))
            return ERDCPReadResult::NotAProfile;
    }
    stream->setOffsetInFile(header.firstIFDOffset);
    ERTiffImageFileDirectory ifd;
    if (!ifd.read(stream, kWantedTags))
        return ERDCPReadResult::NotAProfile;

    profile.name = text(ifd.entryForTag(ProfileName));
    profile.copyright = text(ifd.entryForTag(ProfileCopyright));
    profile.uniqueCameraModel = text(ifd.entryForTag(UniqueCameraModel));
    profile.calibrationIlluminant1 = static_cast<uint16_t>(integer(ifd.entryForTag(CalibrationIlluminant1)));
    profile.calibrationIlluminant2 = static_cast<uint16_t>(integer(ifd.entryForTag(CalibrationIlluminant2)));
    profile.colorMatrix1 = matrix(ifd.entryForTag(ColorMatrix1));
    profile.colorMatrix2 = matrix(ifd.entryForTag(ColorMatrix2));
    profile.forwardMatrix1 = matrix(ifd.entryForTag(ForwardMatrix1));
    profile.forwardMatrix2 = matrix(ifd.entryForTag(ForwardMatrix2));
    // One dimensions entry serves both maps, so if it is unusable both are left empty.
    const EntryPtr hueSatDims = ifd.entryForTag(ProfileHueSatMapDims);
    profile.hueSatMap1 = table(hueSatDims, ifd.entryForTag(ProfileHueSatMapData1));
    profile.hueSatMap2 = table(hueSatDims, ifd.entryForTag(ProfileHueSatMapData2));
    profile.lookTable = table(ifd.entryForTag(ProfileLookTableDims), ifd.entryForTag(ProfileLookTableData));
    // Any value but 1, and an absent tag, counts as linear.
    profile.hueSatMapEncoding = integer(ifd.entryForTag(ProfileHueSatMapEncoding)) == 1 ? 1 : 0;
    profile.lookTableEncoding = integer(ifd.entryForTag(ProfileLookTableEncoding)) == 1 ? 1 : 0;
    std::vector<double> offset;
    // An offset beyond 10 either way, or more than one value, leaves the default of 0.
    if (numbers(ifd.entryForTag(BaselineExposureOffset), offset) && offset.size() == 1 && std::fabs(offset[0]) <= 10)
        profile.baselineExposureOffset = offset[0];
    profile.toneCurve = toneCurve(ifd.entryForTag(ProfileToneCurve));
    profile.embedPolicy = integer(ifd.entryForTag(ProfileEmbedPolicy));
    // A second matrix without its illuminant cannot be interpolated to.
    if (profile.calibrationIlluminant2 == 0) {
        profile.colorMatrix2.clear();
        profile.forwardMatrix2.clear();
        profile.hueSatMap2 = {};
    }
    // hasColorData() looks at the first matrices and map, the look table and the tone curve. A
    // file with only second-illuminant data thus gives NoProfileData, although the fields read so
    // far stay filled.
    return profile.hasColorData() ? ERDCPReadResult::Read : ERDCPReadResult::NoProfileData;
}

} // namespace exifscan
