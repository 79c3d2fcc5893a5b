#pragma once
// Building small TIFF, JPEG and RAF byte layouts for the reader's tests, and writing them out.
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace exiftest {

// TIFF field type codes.
enum : uint16_t { BYTE = 1, ASCII = 2, SHORT = 3, LONG = 4, RATIONAL = 5, SBYTE = 6, UNDEFINED = 7,
    SSHORT = 8, SLONG = 9, SRATIONAL = 10, FLOAT = 11, DOUBLE = 12, IFD = 13 };

struct Entry {
    uint16_t tag;
    uint16_t type;
    uint32_t count;
    // A SHORT with count 1 is written into the first two bytes of the value field; anything
    // else as a 32-bit number (a LONG value or an offset).
    uint32_t value;
};

// A growable byte buffer written in one byte order.
class Bytes {
public:
    explicit Bytes(bool bigEndian = false) : m_big(bigEndian) {}

    std::vector<uint8_t> data;

    void u8(size_t at, uint8_t v);
    void u16(size_t at, uint16_t v);
    void u32(size_t at, uint32_t v);
    void raw(size_t at, const std::string& bytes);  // bytes as they stand, no terminator added
    void raw(size_t at, const std::vector<uint8_t>& bytes);
    // TIFF header at `at`; offsets count from `at`, so the directories of a block are written with `base`.
    void tiffHeader(size_t at, uint32_t firstIFD, uint16_t magic = 42);
    // A directory: count, the entries as given, the next-directory link.
    void ifd(size_t at, const std::vector<Entry>& entries, uint32_t next = 0);
    // Where the value field of the index-th entry of the directory at `at` lies.
    static size_t valueField(size_t at, size_t index) { return at + 2 + 12 * index + 8; }

private:
    void grow(size_t end);
    bool m_big;
};

// A JPEG-ish stream: SOI, then segments appended in order.
class Jpeg {
public:
    Jpeg();
    std::vector<uint8_t> data;
    void segment(uint16_t marker, const std::vector<uint8_t>& payload);  // writes marker, length, payload
    void marker(uint16_t marker);                                         // a marker alone
    void sof(uint16_t marker, uint16_t width, uint16_t height);
    // An APP1 "Exif" block holding `tiff` (a TIFF structure whose offsets count from its header).
    void exif(const std::vector<uint8_t>& tiff);
};

// A temporary folder removed at the end of the test.
class TempDir {
public:
    TempDir();
    ~TempDir();
    std::filesystem::path path() const { return m_path; }
    std::string write(const std::string& name, const std::vector<uint8_t>& bytes) const;
    std::string file(const std::string& name) const { return (m_path / name).string(); }

private:
    std::filesystem::path m_path;
};

std::vector<uint8_t> readFile(const std::string& path);
// The shared sample images and this project's crafted files.
std::string sharedExifFixture(const std::string& name);
std::string crafted(const std::string& name);
// Runs a shell command and returns its standard output; `ok` tells whether it exited with 0.
std::string run(const std::string& command, bool* ok = nullptr);
bool haveTool(const std::string& name);

} // namespace exiftest
