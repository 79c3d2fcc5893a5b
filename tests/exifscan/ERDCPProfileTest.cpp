// Camera profiles read from crafted DCP and DNG files: every part that the colour maths uses, and
// files whose parts do not hold together.
#include "DcpTestSupport.h"
#include "ExifTestSupport.h"
#include "exifscan/ERDCPProfile.h"

#include <gtest/gtest.h>

#include <limits>

using namespace exifscan;
using namespace exiftest;

namespace {

// Takes the list by value, so the caller's base profile stays intact from one case to the next.
// The first entry with the same tag number is overwritten whole, type and text included; if there
// is none, the replacement is appended, as happens with the tone curve (50940), which the base
// profile lacks.
std::vector<ProfileTag> with(std::vector<ProfileTag> tags, const ProfileTag& replacement)
{
    for (ProfileTag& t : tags)
        if (t.tag == replacement.tag) {
            // Overwriting in place keeps the entry's position and avoids two entries of one tag in
            // the directory.
            t = replacement;
            return tags;
        }
    tags.push_back(replacement);
    return tags;
}

// Removing a tag that is not in the list changes nothing, so calls can be nested freely to strip
// several tags.
std::vector<ProfileTag> without(std::vector<ProfileTag> tags, uint16_t tag)
{
    std::erase_if(tags, [tag](const ProfileTag& t) { return t.tag == tag; });
    return tags;
}

ERDCPReadResult read(const TempDir& dir, const std::vector<uint8_t>& bytes, ERDCPProfile& profile)
{
    return readDCPProfile(dir.write("profile.dcp", bytes), profile);
}

} // namespace

// The checks link the numbers put in to the fields read back. A hue shift of 10 and a saturation
// scale of 1.2 come back as the first and second numbers of a map cell, and the tags pushed here
// add the optional parts.
TEST(ERDCPProfile, ReadsEveryPartOfAProfileInEitherByteOrder)
{
    TempDir dir;
    std::vector<ProfileTag> tags = sampleProfileTags("Vivid", 10, 1.2);
    // Three x, y points: (0, 0), (0.5, 0.7) and (1, 1).
    tags.push_back({50940, FLOAT, {0, 0, 0.5, 0.7, 1, 1}, {}});
    tags.push_back({50981, LONG, {2, 2, 2}, {}});
    // The 2 × 2 × 2 divisions of the look table give 8 cells of three numbers, hence 24.
    tags.push_back({50982, FLOAT, std::vector<double>(24, 1.0), {}});
    tags.push_back({51108, LONG, {1}, {}});
    tags.push_back({51109, SRATIONAL, {-0.5}, {}});
    tags.push_back({50942, ASCII, {}, "Copyright Corvane"});
    for (bool big : {false, true}) {
        // A fresh profile per pass, so that nothing read in little-endian order can satisfy the
        // big-endian checks.
        ERDCPProfile p;
        ASSERT_EQ(readDCPProfile(dir.write("p.dcp", makeProfileFile(tags, 0x4352, big)), p), ERDCPReadResult::Read) << big;
        EXPECT_EQ(p.name, "Vivid");
        EXPECT_EQ(p.copyright, "Copyright Corvane");
        EXPECT_EQ(p.uniqueCameraModel, "Corvane Test Camera");
        EXPECT_EQ(p.calibrationIlluminant1, 21);
        ASSERT_EQ(p.colorMatrix1.size(), 9u);
        // A negative element shows that the sign survives the reading.
        EXPECT_NEAR(p.colorMatrix1[3], -0.6846, 1e-9);
        ASSERT_EQ(p.forwardMatrix1.size(), 9u);
        EXPECT_EQ(p.hueSatMap1.hueDivisions, 6u);
        EXPECT_EQ(p.hueSatMap1.satDivisions, 2u);
        EXPECT_EQ(p.hueSatMap1.valDivisions, 1u);
        // 6 hues × 2 saturations × 1 value = 12 cells, with three numbers in each.
        ASSERT_EQ(p.hueSatMap1.data.size(), 36u);
        EXPECT_FLOAT_EQ(p.hueSatMap1.data[0], 10);
        // Index 4 is the second number of the second cell (3 hue shift, 4 saturation scale, 5
        // value scale).
        EXPECT_FLOAT_EQ(p.hueSatMap1.data[4], 1.2f);
        EXPECT_EQ(p.lookTable.data.size(), 24u);
        EXPECT_EQ(p.lookTableEncoding, 1u);
        EXPECT_DOUBLE_EQ(p.baselineExposureOffset, -0.5);
        EXPECT_EQ(p.toneCurve, (std::vector<float>{0, 0, 0.5f, 0.7f, 1, 1}));
    }
}

// The same reader finds the profile among the image tags of a DNG's IFD0. With a hue shift of 0
// the map turns nothing, yet its 36 numbers must still be kept.
TEST(ERDCPProfile, ReadsTheProfileOfADng)
{
    TempDir dir;
    ERDCPProfile p;
    const auto dng = makeLinearDng(12, 8, sampleProfileTags("Embedded", 0));
    ASSERT_EQ(readDCPProfile(dir.write("photo.dng", dng), p), ERDCPReadResult::Read);
    EXPECT_EQ(p.name, "Embedded");
    EXPECT_EQ(p.hueSatMap1.data.size(), 36u);
}

// One damaged part must not cost the rest: the result stays Read, the damaged part comes back
// empty and the others stay filled. Each case changes a single tag of the same base profile.
TEST(ERDCPProfile, LeavesOutPartsThatDoNotHoldTogether)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const auto base = sampleProfileTags("P", 0);
    // The count of 36 still fits the 6 × 2 × 1 map, so the sign at index 4, a saturation scale, is
    // the one thing wrong.
    std::vector<double> negativeScale(36, 1.0);
    negativeScale[4] = -1;
    // The flags say which parts must be present after the reading, so a part wrongly dropped fails
    // as surely as a part wrongly kept.
    struct Case {
        const char* what;
        std::vector<ProfileTag> tags;
        bool colorMatrix, forwardMatrix, hueSat, tone;
    };
    // The dimensions 65535 × 65535 × 2 make 8,589,672,450 cells, more than 32 bits can count, so a
    // wrapped product could pass for a small map. In the curve going back, x falls from 0.6 to 0.4
    // while y keeps rising; the curve short of white ends at x = 0.9 instead of 1.
    const Case cases[] = {
        {"a matrix of eight numbers", with(base, {50721, SRATIONAL, std::vector<double>(8, 1), {}}), false, true, true, false},
        {"a matrix of twelve (four colours)", with(base, {50964, SRATIONAL, std::vector<double>(12, 1), {}}), true, false, true, false},
        {"a NaN in a float matrix", with(base, {50964, FLOAT, {1, 0, 0, 0, 1, 0, 0, 0, nan}, {}}), true, false, true, false},
        {"map data shorter than its dimensions", with(base, {50938, FLOAT, std::vector<double>(35, 1), {}}), true, true, false, false},
        {"a map of one saturation division", with(base, {50937, LONG, {36, 1, 1}, {}}), true, true, false, false},
        {"map dimensions past the cell limit", with(base, {50937, LONG, {65535, 65535, 2}, {}}), true, true, false, false},
        {"a negative saturation scale", with(base, {50938, FLOAT, negativeScale, {}}), true, true, false, false},
        {"map data as text", with(base, {50938, ASCII, {}, "abc"}), true, true, false, false},
        {"an odd tone curve", with(base, {50940, FLOAT, {0, 0, 0.5, 0.5, 1}, {}}), true, true, true, false},
        {"a tone curve going back", with(base, {50940, FLOAT, {0, 0, 0.6, 0.5, 0.4, 0.6, 1, 1}, {}}), true, true, true, false},
        {"a tone curve outside the square", with(base, {50940, FLOAT, {0, 0, 0.5, 1.5, 1, 1}, {}}), true, true, true, false},
        {"a tone curve short of white", with(base, {50940, FLOAT, {0, 0, 0.9, 1}, {}}), true, true, true, false},
        {"a good tone curve", with(base, {50940, FLOAT, {0, 0, 0.25, 0.4, 1, 1}, {}}), true, true, true, true},
    };
    TempDir dir;
    for (const Case& c : cases) {
        ERDCPProfile p;
        EXPECT_EQ(read(dir, makeProfileFile(c.tags), p), ERDCPReadResult::Read) << c.what;
        EXPECT_EQ(!p.colorMatrix1.empty(), c.colorMatrix) << c.what;
        EXPECT_EQ(!p.forwardMatrix1.empty(), c.forwardMatrix) << c.what;
        EXPECT_EQ(!p.hueSatMap1.empty(), c.hueSat) << c.what;
        EXPECT_EQ(!p.toneCurve.empty(), c.tone) << c.what;
    }
}

// Three refusals are told apart: a path that cannot be opened, bytes that are no readable TIFF or
// DCP structure, and a sound structure without colour data.
TEST(ERDCPProfile, RefusesFilesThatAreNoProfile)
{
    TempDir dir;
    struct Case {
        const char* what;
        std::vector<uint8_t> bytes;
        ERDCPReadResult result;
    };
    std::vector<uint8_t> truncated = makeProfileFile(sampleProfileTags("P", 0));
    // After the 8-byte header and the 2-byte entry count, 40 bytes have room for at most two whole
    // 12-byte entries, fewer than the directory announces.
    truncated.resize(40);
    // The last case uses the TIFF magic 42, which is accepted because a DNG has it too. With both
    // matrices and the hue/saturation map removed, the remaining tags, such as the name, do not
    // make a profile.
    const Case cases[] = {
        {"empty", {}, ERDCPReadResult::NotAProfile},
        {"a JPEG mark", {0xff, 0xd8, 0xff, 0xe0, 0, 0, 0, 0}, ERDCPReadResult::NotAProfile},
        {"a wrong magic", makeProfileFile(sampleProfileTags("P", 0), 0x4353), ERDCPReadResult::NotAProfile},
        {"a directory cut short", truncated, ERDCPReadResult::NotAProfile},
        {"only a name", makeProfileFile({{50936, ASCII, {}, "Name only"}}), ERDCPReadResult::NoProfileData},
        {"a plain TIFF", makeProfileFile(without(without(without(without(sampleProfileTags("P", 0), 50721), 50964), 50938), 50937), 42),
         ERDCPReadResult::NoProfileData},
    };
    for (const Case& c : cases) {
        ERDCPProfile p;
        EXPECT_EQ(read(dir, c.bytes, p), c.result) << c.what;
    }
    ERDCPProfile p;
    EXPECT_EQ(readDCPProfile(dir.file("missing.dcp"), p), ERDCPReadResult::NotOpened);
}

// Second matrices that are well formed are still left out, without failing the reading, until tag
// 50779 names the light they belong to.
TEST(ERDCPProfile, ASecondIlluminantIsNeededForTheSecondSet)
{
    TempDir dir;
    auto tags = sampleProfileTags("Two", 0);
    tags.push_back({50722, SRATIONAL, {0.7, 0, 0, 0, 1, 0, 0, 0, 1.2}, {}});
    tags.push_back({50965, SRATIONAL, {0.8, 0.1, 0.05, 0.3, 0.7, 0, 0, 0, 0.8}, {}});
    ERDCPProfile p;
    ASSERT_EQ(read(dir, makeProfileFile(tags), p), ERDCPReadResult::Read);
    EXPECT_TRUE(p.colorMatrix2.empty());
    EXPECT_TRUE(p.forwardMatrix2.empty());
    tags.push_back({50779, SHORT, {17}, {}});
    // The first reading left the second matrices empty, so the nine numbers found now come from
    // this one.
    ASSERT_EQ(read(dir, makeProfileFile(tags), p), ERDCPReadResult::Read);
    EXPECT_EQ(p.colorMatrix2.size(), 9u);
    EXPECT_EQ(p.calibrationIlluminant2, 17);
}

TEST(ERDCPProfile, CraftedProfileFiles)
{
    ERDCPProfile p;
    ASSERT_EQ(readDCPProfile(crafted("../dcp/vivid.dcp"), p), ERDCPReadResult::Read);
    EXPECT_EQ(p.name, "Crafted Vivid");
    EXPECT_FALSE(p.hueSatMap1.empty());
    EXPECT_FALSE(p.lookTable.empty());
    EXPECT_EQ(p.toneCurve.size(), 6u);
    // The profile still holds the map from vivid.dcp at this point, so an empty map afterwards
    // also shows that a reading does not keep the previous file's map.
    ASSERT_EQ(readDCPProfile(crafted("../dcp/map-dims-lie.dcp"), p), ERDCPReadResult::Read);
    EXPECT_TRUE(p.hueSatMap1.empty());
    EXPECT_EQ(p.forwardMatrix1.size(), 9u);
}
