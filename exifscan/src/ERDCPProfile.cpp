#include "exifscan/ERDCPProfile.h"

#include "exifscan/ERFStream.h"
#include "exifscan/ERTiffHeader.h"
#include "exifscan/ERTiffImageFileDirectory.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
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

const std::vector<uint16_t> kWantedTags{
    UniqueCameraModel, ColorMatrix1, ColorMatrix2, CalibrationIlluminant1, CalibrationIlluminant2, ProfileName,
    ProfileHueSatMapDims, ProfileHueSatMapData1, ProfileHueSatMapData2, ProfileToneCurve, ProfileEmbedPolicy,
    ProfileCopyright, ForwardMatrix1, ForwardMatrix2, ProfileLookTableDims, ProfileLookTableData,
    ProfileHueSatMapEncoding, ProfileLookTableEncoding, BaselineExposureOffset,
};

using EntryPtr = std::shared_ptr<ERTiffImageFileDirectoryEntry>;

bool isNumeric(EntryValueType type)
{
    return type != EntryValueType::Ascii && type != EntryValueType::Undefined;
}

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

ERHueSatMap table(const EntryPtr& dims, const EntryPtr& data)
{
    std::vector<double> d;
    if (!numbers(dims, d) || (d.size() != 2 && d.size() != 3))
        return {};
    for (double x : d)
        if (x < 1 || x > 65535 || x != std::floor(x))
            return {};
    ERHueSatMap map;
    map.hueDivisions = static_cast<uint32_t>(d[0]);
    map.satDivisions = static_cast<uint32_t>(d[1]);
    map.valDivisions = d.size() == 3 ? static_cast<uint32_t>(d[2]) : 1;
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

std::vector<float> toneCurve(const EntryPtr& entry)
{
    std::vector<double> points;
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
    profile = {};
    auto stream = std::make_shared<ERFStream>(path);
    if (stream->fileDescriptor < 0)
        return ERDCPReadResult::NotOpened;
    ERTiffHeader header;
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
    const EntryPtr hueSatDims = ifd.entryForTag(ProfileHueSatMapDims);
    profile.hueSatMap1 = table(hueSatDims, ifd.entryForTag(ProfileHueSatMapData1));
    profile.hueSatMap2 = table(hueSatDims, ifd.entryForTag(ProfileHueSatMapData2));
    profile.lookTable = table(ifd.entryForTag(ProfileLookTableDims), ifd.entryForTag(ProfileLookTableData));
    profile.hueSatMapEncoding = integer(ifd.entryForTag(ProfileHueSatMapEncoding)) == 1 ? 1 : 0;
    profile.lookTableEncoding = integer(ifd.entryForTag(ProfileLookTableEncoding)) == 1 ? 1 : 0;
    std::vector<double> offset;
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
    return profile.hasColorData() ? ERDCPReadResult::Read : ERDCPReadResult::NoProfileData;
}

} // namespace exifscan

namespace exifscan {

namespace {

// One directory entry being written: its tag, type, count and value bytes (little-endian).
struct OutEntry {
    uint16_t tag;
    uint16_t type;
    uint32_t count;
    std::vector<uint8_t> bytes;
};

void put16(std::vector<uint8_t>& b, uint16_t v)
{
    b.push_back(uint8_t(v));
    b.push_back(uint8_t(v >> 8));
}

void put32(std::vector<uint8_t>& b, uint32_t v)
{
    for (int i = 0; i < 4; ++i)
        b.push_back(uint8_t(v >> (8 * i)));
}

OutEntry asciiEntry(uint16_t tag, const std::string& text)
{
    OutEntry e{tag, 2, uint32_t(text.size() + 1), {text.begin(), text.end()}};
    e.bytes.push_back(0);
    return e;
}

OutEntry longEntry(uint16_t tag, const std::vector<uint32_t>& values)
{
    OutEntry e{tag, 4, uint32_t(values.size()), {}};
    for (uint32_t v : values)
        put32(e.bytes, v);
    return e;
}

OutEntry shortEntry(uint16_t tag, uint16_t value)
{
    OutEntry e{tag, 3, 1, {}};
    put16(e.bytes, value);
    return e;
}

OutEntry srationalEntry(uint16_t tag, const std::vector<double>& values)
{
    OutEntry e{tag, 10, uint32_t(values.size()), {}};
    for (double v : values) {
        put32(e.bytes, uint32_t(int32_t(std::lround(v * 1000000))));
        put32(e.bytes, 1000000);
    }
    return e;
}

OutEntry floatEntry(uint16_t tag, const std::vector<float>& values)
{
    OutEntry e{tag, 11, uint32_t(values.size()), {}};
    for (float v : values) {
        uint32_t bits;
        std::memcpy(&bits, &v, 4);
        put32(e.bytes, bits);
    }
    return e;
}

void addTable(std::vector<OutEntry>& out, uint16_t dimsTag, uint16_t dataTag, const ERHueSatMap& map)
{
    if (map.empty())
        return;
    out.push_back(longEntry(dimsTag, {map.hueDivisions, map.satDivisions, map.valDivisions}));
    out.push_back(floatEntry(dataTag, map.data));
}

} // namespace

bool writeDCPProfile(const ERDCPProfile& p, const std::string& path)
{
    std::vector<OutEntry> entries;
    if (!p.uniqueCameraModel.empty())
        entries.push_back(asciiEntry(UniqueCameraModel, p.uniqueCameraModel));
    if (!p.colorMatrix1.empty())
        entries.push_back(srationalEntry(ColorMatrix1, p.colorMatrix1));
    if (!p.colorMatrix2.empty())
        entries.push_back(srationalEntry(ColorMatrix2, p.colorMatrix2));
    if (p.calibrationIlluminant1)
        entries.push_back(shortEntry(CalibrationIlluminant1, p.calibrationIlluminant1));
    if (p.calibrationIlluminant2)
        entries.push_back(shortEntry(CalibrationIlluminant2, p.calibrationIlluminant2));
    if (!p.name.empty())
        entries.push_back(asciiEntry(ProfileName, p.name));
    // Both maps share one set of dimensions.
    if (!p.hueSatMap1.empty()) {
        addTable(entries, ProfileHueSatMapDims, ProfileHueSatMapData1, p.hueSatMap1);
        if (!p.hueSatMap2.empty() && p.hueSatMap2.data.size() == p.hueSatMap1.data.size())
            entries.push_back(floatEntry(ProfileHueSatMapData2, p.hueSatMap2.data));
    }
    if (!p.toneCurve.empty())
        entries.push_back(floatEntry(ProfileToneCurve, p.toneCurve));
    entries.push_back(longEntry(ProfileEmbedPolicy, {p.embedPolicy}));
    if (!p.copyright.empty())
        entries.push_back(asciiEntry(ProfileCopyright, p.copyright));
    if (!p.forwardMatrix1.empty())
        entries.push_back(srationalEntry(ForwardMatrix1, p.forwardMatrix1));
    if (!p.forwardMatrix2.empty())
        entries.push_back(srationalEntry(ForwardMatrix2, p.forwardMatrix2));
    addTable(entries, ProfileLookTableDims, ProfileLookTableData, p.lookTable);
    if (!p.hueSatMap1.empty())
        entries.push_back(longEntry(ProfileHueSatMapEncoding, {p.hueSatMapEncoding}));
    if (!p.lookTable.empty())
        entries.push_back(longEntry(ProfileLookTableEncoding, {p.lookTableEncoding}));
    if (p.baselineExposureOffset != 0)
        entries.push_back(srationalEntry(BaselineExposureOffset, {p.baselineExposureOffset}));
    std::sort(entries.begin(), entries.end(), [](const OutEntry& a, const OutEntry& b) { return a.tag < b.tag; });

    std::vector<uint8_t> out{'I', 'I', 'R', 'C'};
    put32(out, 8);
    put16(out, uint16_t(entries.size()));
    uint32_t dataAt = uint32_t(8 + 2 + 12 * entries.size() + 4);
    std::vector<uint8_t> data;
    for (const OutEntry& e : entries) {
        put16(out, e.tag);
        put16(out, e.type);
        put32(out, e.count);
        if (e.bytes.size() <= 4) {
            std::vector<uint8_t> field = e.bytes;
            field.resize(4, 0);
            out.insert(out.end(), field.begin(), field.end());
        } else {
            put32(out, dataAt + uint32_t(data.size()));
            data.insert(data.end(), e.bytes.begin(), e.bytes.end());
            if (data.size() % 2)
                data.push_back(0);
        }
    }
    put32(out, 0);
    out.insert(out.end(), data.begin(), data.end());

    std::FILE* f = std::fopen(path.c_str(), "wb");
    if (!f)
        return false;
    const bool written = std::fwrite(out.data(), 1, out.size(), f) == out.size();
    return std::fclose(f) == 0 && written;
}

} // namespace exifscan
