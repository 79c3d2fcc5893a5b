#pragma once
// A read-only file stream with a byte order and a movable base offset. TIFF offsets count from
// the base, so one walker reads a TIFF file, the TIFF block of a JPEG APP1 segment and RAF blocks.
#include <algorithm>
#include <array>
#include <cstring>
#include <cstdint>
#include <memory>
#include <string>

namespace exifscan {

enum ERByteOrder : uint8_t { ERBigEndian = 0, ERLittleEndian = 1 };

class ERFStream {
public:
    explicit ERFStream(const std::string& path);
    // Reads the bytes in memory (not copied: they must outlive the stream).
    ERFStream(const uint8_t* data, uint64_t size);
    ~ERFStream();
    ERFStream(const ERFStream&) = delete;
    ERFStream& operator=(const ERFStream&) = delete;

    int fileDescriptor = -1;  // -1 when the open failed (or the stream reads memory)
    uint8_t hostByteOrder;
    uint8_t byteOrder = ERBigEndian;  // the order of the data being read
    int64_t baseOffset = 0;           // the file position that counts as offset 0

    // Up to count bytes at the current position, unconverted: 0 when the file is not open,
    // negative on a read error.
    int64_t readBuffer(void* buffer, uint64_t count)
    {
        // Most reads fall inside the page already read.
        const int64_t windowEnd = windowStart_ + windowLength_;
        if (count != 0 && position_ >= windowStart_ && position_ <= windowEnd
            && count <= static_cast<uint64_t>(windowEnd - position_)) {
            std::memcpy(buffer, window_->data() + (position_ - windowStart_), count);
            position_ += static_cast<int64_t>(count);
            return static_cast<int64_t>(count);
        }
        return readBufferFromFile(buffer, count);
    }

    bool readByte(uint8_t& v);
    bool readChar(char& v);
    bool readSByte(int8_t& v);
    bool readShort(uint16_t& v);
    bool readSShort(int16_t& v);
    bool readLong(uint32_t& v);
    bool readSLong(int32_t& v);
    bool readFloat(float& v);
    bool readDouble(double& v);

    int64_t offsetInFile() const;
    // Positions beyond the end are allowed; the next read then fails.
    void setOffsetInFile(const int64_t& offset);

    uint8_t hostBytesOrder() const { return hostByteOrder; }
    void swapS(uint16_t& v) const;
    void swapL(uint32_t& v) const;
    void swapLL(uint64_t& v) const;
    void swapSLittleToHost(uint16_t& v) const;
    void swapLLittleToHost(uint32_t& v) const;
    void swapLLLitleToHost(uint64_t& v) const;
    void swapSBigToHost(uint16_t& v) const;
    void swapLBigToHost(uint32_t& v) const;
    void swapLLBigToHost(uint64_t& v) const;

    // Size of the open file (0 when not open), and whether the file holds `bytes` more bytes
    // from the current position: counts and offsets from the file are checked with it before
    // anything is allocated for them. The size is asked of the system only when bytes already
    // read do not answer the question.
    int64_t fileSize();
    bool canSupply(uint64_t bytes);
    // A file was opened, or the stream reads memory: otherwise every read fails.
    bool isOpen() const { return fileDescriptor >= 0 || memory_ != nullptr; }

private:
    int64_t readBufferFromFile(void* buffer, uint64_t count);
    template <typename T> bool readNumber(T& v)
    {
        uint8_t bytes[sizeof(T)];
        if (readBuffer(bytes, sizeof(T)) != static_cast<int64_t>(sizeof(T)))
            return false;
        if ((byteOrder == ERBigEndian || byteOrder == ERLittleEndian) && byteOrder != hostByteOrder)
            std::reverse(bytes, bytes + sizeof(T));
        std::memcpy(&v, bytes, sizeof(T));
        return true;
    }
    bool fillWindow(int64_t position, uint64_t count);

    const uint8_t* memory_ = nullptr;  // the bytes read instead of a file
    int64_t position_ = 0;  // absolute file position
    int64_t size_ = -1;     // -1 until known
    int64_t knownEnd_ = 0;  // the file holds at least this many bytes
    // One page of the file around the last read, so a directory walk costs one system call
    // instead of one per value; only pages that hold wanted bytes are ever read. The page's
    // buffer is reused by the next stream of the same thread.
    static constexpr int64_t kWindowSize = 4096;
    using Window = std::array<uint8_t, kWindowSize>;
    std::unique_ptr<Window> window_;
    int64_t windowStart_ = 0;
    int64_t windowLength_ = 0;
};

} // namespace exifscan
