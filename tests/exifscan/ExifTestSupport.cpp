/*
 * Builds TIFF and JPEG bytes in memory, stores them in a temporary folder and runs shell commands
 * for the tests. Bytes writes at given positions and grows as needed, so a later call can patch
 * what an earlier one wrote. Jpeg only appends, so the order of calls is the order of the
 * segments. A finished `data` vector goes to TempDir::write, whose returned path a reader can
 * open.
 */
#include "ExifTestSupport.h"

#include <array>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <random>
#include <sys/wait.h>

namespace exiftest {

// Only ever enlarges the buffer; gaps between written parts read as zero.
void Bytes::grow(size_t end)
{
    if (data.size() < end)
        data.resize(end, 0);
}

void Bytes::u8(size_t at, uint8_t v)
{
    grow(at + 1);
    data[at] = v;
}

void Bytes::u16(size_t at, uint16_t v)
{
    grow(at + 2);
    data[at + (m_big ? 0 : 1)] = static_cast<uint8_t>(v >> 8);
    data[at + (m_big ? 1 : 0)] = static_cast<uint8_t>(v);
}

void Bytes::u32(size_t at, uint32_t v)
{
    grow(at + 4);
    for (int i = 0; i < 4; ++i) {
        const uint8_t b = static_cast<uint8_t>(v >> (8 * i));
        // i = 0 is the lowest byte: it goes first in little-endian order and last, at at + 3, in
        // big-endian order.
        data[at + (m_big ? 3 - i : i)] = b;
    }
}

void Bytes::raw(size_t at, const std::string& bytes)
{
    grow(at + bytes.size());
    std::copy(bytes.begin(), bytes.end(), data.begin() + static_cast<std::ptrdiff_t>(at));
}

void Bytes::raw(size_t at, const std::vector<uint8_t>& bytes)
{
    grow(at + bytes.size());
    std::copy(bytes.begin(), bytes.end(), data.begin() + static_cast<std::ptrdiff_t>(at));
}

void Bytes::tiffHeader(size_t at, uint32_t firstIFD, uint16_t magic)
{
    raw(at, m_big ? "MM" : "II");
    u16(at + 2, magic);
    u32(at + 4, firstIFD);
}

void Bytes::ifd(size_t at, const std::vector<Entry>& entries, uint32_t next)
{
    u16(at, static_cast<uint16_t>(entries.size()));
    for (size_t i = 0; i < entries.size(); ++i) {
        const Entry& e = entries[i];
        const size_t p = at + 2 + 12 * i;
        u16(p, e.tag);
        u16(p + 2, e.type);
        u32(p + 4, e.count);
        // Written as 32 bits, a big-endian 4000 would be 00 00 0F A0, and a reader taking the
        // first two bytes would get 0.
        if ((e.type == SHORT || e.type == SSHORT) && e.count == 1)
            u16(p + 8, static_cast<uint16_t>(e.value));
        else
            u32(p + 8, e.value);
    }
    u32(at + 2 + 12 * entries.size(), next);
}

Jpeg::Jpeg() : data{0xFF, 0xD8} {}

void Jpeg::marker(uint16_t m)
{
    data.push_back(static_cast<uint8_t>(m >> 8));
    data.push_back(static_cast<uint8_t>(m));
}

void Jpeg::segment(uint16_t m, const std::vector<uint8_t>& payload)
{
    marker(m);
    // The length counts its own two bytes but not the marker: 9 bytes of payload give 11. The
    // field has 16 bits, so a payload may have at most 65533 bytes.
    const size_t length = payload.size() + 2;
    data.push_back(static_cast<uint8_t>(length >> 8));
    data.push_back(static_cast<uint8_t>(length));
    data.insert(data.end(), payload.begin(), payload.end());
}

void Jpeg::sof(uint16_t m, uint16_t width, uint16_t height)
{
    // Sample precision comes first, then height before width, then a single component.
    segment(m, {8, static_cast<uint8_t>(height >> 8), static_cast<uint8_t>(height), static_cast<uint8_t>(width >> 8),
                   static_cast<uint8_t>(width), 1, 1, 0x11, 0});
}

void Jpeg::exif(const std::vector<uint8_t>& tiff)
{
    std::vector<uint8_t> payload = {'E', 'x', 'i', 'f', 0, 0};
    payload.insert(payload.end(), tiff.begin(), tiff.end());
    segment(0xFFE1, payload);
}

TempDir::TempDir()
{
    // Random numbers in the name keep tests that run at the same time out of each other's folders.
    std::random_device rd;
    m_path = std::filesystem::temp_directory_path() / ("exifscan-test-" + std::to_string(rd()) + std::to_string(rd()));
    std::filesystem::create_directories(m_path);
}

TempDir::~TempDir()
{
    std::error_code ec;
    // The error_code form does not throw on a failed removal; an exception leaving a destructor
    // would end the program.
    std::filesystem::remove_all(m_path, ec);
}

std::string TempDir::write(const std::string& name, const std::vector<uint8_t>& bytes) const
{
    const std::string p = file(name);
    std::ofstream out(p, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    return p;
}

std::vector<uint8_t> readFile(const std::string& path)
{
    // A file that cannot be opened gives an empty vector, so callers check for that.
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

static std::string envOr(const char* name, const std::string& fallback)
{
    const char* v = std::getenv(name);
    // A variable that is set but empty counts as unset.
    return v && *v ? v : fallback;
}

std::string sharedExifFixture(const std::string& name)
{
    return envOr("RV_SHARED_FIXTURES", EXIFSCAN_SHARED_FIXTURES) + "/exif/" + name;
}

std::string crafted(const std::string& name)
{
    return envOr("RV_TEST_FIXTURES", EXIFSCAN_TEST_FIXTURES) + "/exifscan/" + name;
}

std::string run(const std::string& command, bool* ok)
{
    std::string out;
    FILE* pipe = ::popen(command.c_str(), "r");
    if (!pipe) {
        if (ok)
            *ok = false;
        return out;
    }
    std::array<char, 4096> buffer;
    size_t n;
    // The output is read to its end before pclose, so a command with much output cannot block on a
    // full pipe.
    while ((n = std::fread(buffer.data(), 1, buffer.size(), pipe)) > 0)
        out.append(buffer.data(), n);
    const int status = ::pclose(pipe);
    // A command ended by a signal has no exit code and counts as failed.
    if (ok)
        *ok = WIFEXITED(status) && WEXITSTATUS(status) == 0;
    return out;
}

bool haveTool(const std::string& name)
{
    bool ok = false;
    run("command -v " + name + " >/dev/null 2>&1", &ok);
    return ok;
}

} // namespace exiftest
