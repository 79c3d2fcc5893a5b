// Bad input: truncated, empty and crafted files give no record, without a crash, walking each
// directory once and allocating no more than the file's size could justify.
#include "ExifTestSupport.h"
#include "SharedFixtures.h"
#include "exifscan/exifscan.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <new>

using namespace exifscan;
using namespace exiftest;

// Every allocation of the process passes here; only those made while a reading runs are counted.
static std::atomic<bool> g_counting{false};
static std::atomic<size_t> g_allocated{0};
static std::atomic<size_t> g_allocations{0};

void* operator new(size_t size)
{
    if (g_counting) {
        g_allocated += size;
        ++g_allocations;
    }
    if (void* p = std::malloc(size ? size : 1))
        return p;
    throw std::bad_alloc();
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, size_t) noexcept { std::free(p); }

namespace {

struct Reading {
    std::shared_ptr<ERMetadata> metadata;
    size_t allocated;    // bytes
    size_t allocations;  // calls
};

Reading readCounted(const std::string& path)
{
    g_allocated = 0;
    g_allocations = 0;
    g_counting = true;
    auto metadata = ERReader(path).metadata;
    g_counting = false;
    return {metadata, g_allocated, g_allocations};
}

// A fixed allowance for the reader's own objects, plus a few bytes per byte of the file.
size_t allowanceFor(size_t fileSize) { return 64 * 1024 + 16 * fileSize; }

} // namespace

TEST(ERBadInput, CraftedFilesGiveNoRecordWithinTheirSize)
{
    for (const char* name : {"ifd-past-end.tif", "subifd-self-loop.tif", "count-ffffffff.tif",
             "date-count-ffffffff.tif", "rational-zero.nef", "undefined-count-zero.tif", "empty.tif"}) {
        SCOPED_TRACE(name);
        const std::string path = crafted(name);
        const size_t size = readFile(path).size();
        ASSERT_TRUE(name == std::string("empty.tif") || size > 0) << "fixture missing: " << path;
        const Reading r = readCounted(path);
        EXPECT_FALSE(r.metadata);
        EXPECT_LT(r.allocated, allowanceFor(size));
    }
}

TEST(ERBadInput, APrefixOfASampleNeverInventsAFact)
{
    RV_REQUIRE_SHARED_FIXTURE("exif");
    TempDir dir;
    for (const char* name : {"Apple.jpg", "Pentax.jpg", "Minolta.jpg", "CanonRaw.cr2", "DNG.dng", "ExifTool.tif",
             "Nikon.nef", "FujiFilm.raf"}) {
        SCOPED_TRACE(name);
        const std::vector<uint8_t> whole = readFile(sharedExifFixture(name));
        ASSERT_FALSE(whole.empty());
        const std::string ext = std::string(name).substr(std::string(name).rfind('.'));
        const auto full = ERReader(sharedExifFixture(name)).metadata;
        // Every length through the first pages, where the metadata lies, then a sparser walk;
        // from the longest down, so each cut is one truncation of the same file.
        std::vector<size_t> lengths;
        for (size_t length = 0; length < whole.size(); length += length < 4096 ? 1 : 97)
            lengths.push_back(length);
        const std::string path = dir.write("cut" + ext, whole);
        for (auto it = lengths.rbegin(); it != lengths.rend(); ++it) {
            const size_t length = *it;
            std::filesystem::resize_file(path, length);
            const Reading r = readCounted(path);
            ASSERT_LT(r.allocated, allowanceFor(length)) << "length " << length;
            if (!r.metadata)
                continue;
            ASSERT_TRUE(full) << "length " << length;
            // A JPEG cut short still reads, with the facts that lie in its remaining bytes.
            const ERMetadata& cut = *r.metadata;
            ASSERT_TRUE(cut.width == full->width || cut.width == -1) << "length " << length;
            ASSERT_TRUE(cut.height == full->height || cut.height == -1) << "length " << length;
            ASSERT_TRUE(cut.orientation == full->orientation || cut.orientation == -1) << "length " << length;
            ASSERT_TRUE(cut.captureDate == full->captureDate || cut.captureDate.empty()) << "length " << length;
        }
    }
}

TEST(ERBadInput, SubIFDListNamingOneDirectoryManyTimesReadsItOnce)
{
    // IFD0 is marked reduced; its 20000 SubIFDs all name one directory of 4096 entries without
    // NewSubfileType. Walked once per name, that is 80 million entry reads and 20000 directory
    // objects; read once, a handful of allocations.
    constexpr uint32_t kNames = 20000, kEntries = 4096, kListAt = 100, kBigAt = kListAt + 4 * kNames;
    Bytes b;
    b.tiffHeader(0, 8);
    b.ifd(8, {{254, LONG, 1, 1}, {330, LONG, kNames, kListAt}});
    for (uint32_t i = 0; i < kNames; ++i)
        b.u32(kListAt + 4 * i, kBigAt);
    b.u16(kBigAt, kEntries);
    for (uint32_t i = 0; i < kEntries; ++i) {
        const size_t p = kBigAt + 2 + 12 * i;
        b.u16(p, 1000);
        b.u16(p + 2, LONG);
        b.u32(p + 4, 1);
    }
    b.u32(kBigAt + 2 + 12 * kEntries, 0);
    TempDir dir;
    const Reading r = readCounted(dir.write("fan.tif", b.data));
    EXPECT_FALSE(r.metadata);
    EXPECT_LT(r.allocations, 100u);
    EXPECT_LT(r.allocated, allowanceFor(b.data.size()));
}
