/*
 * Serves positioned reads from a file or from memory. position_ is the only cursor, because
 * pread() leaves the descriptor's own offset alone. Small file reads go through a 4096-byte window
 * that readBuffer() tries first and fillWindow() replaces; larger ones go straight to the caller's
 * buffer. The window's storage passes from stream to stream through a thread-local spare.
 */
#include "exifscan/ERFStream.h"

#include <algorithm>
#include <bit>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace exifscan {

namespace {
// Holds at most one buffer per thread. Its type must stay the same as ERFStream::Window, or the
// moves in the constructor and destructor no longer compile.
thread_local std::unique_ptr<std::array<uint8_t, 4096>> t_spareWindow;
} // namespace

// Moving the spare out leaves it null, so a second stream alive on the same thread allocates its
// own window. A failed open is not reported here; isOpen() tells.
ERFStream::ERFStream(const std::string& path)
    : hostByteOrder(std::endian::native == std::endian::little ? ERLittleEndian : ERBigEndian)
    , window_(t_spareWindow ? std::move(t_spareWindow) : std::make_unique<Window>())
{
    // Non-blocking, so that a FIFO cannot hold the open; reading one then fails.
    fileDescriptor = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
}

// No window is allocated. windowLength_ stays 0, so the fast path in readBuffer() never touches
// the null window_. knownEnd_ can copy size_ because size_ is declared before it. Null data or a
// size above INT64_MAX gives size 0.
ERFStream::ERFStream(const uint8_t* data, uint64_t size)
    : hostByteOrder(std::endian::native == std::endian::little ? ERLittleEndian : ERBigEndian)
    , memory_(data)
    , size_(data && size <= static_cast<uint64_t>(INT64_MAX) ? static_cast<int64_t>(size) : 0)
    , knownEnd_(size_)
{
}

ERFStream::~ERFStream()
{
    if (fileDescriptor >= 0)
        ::close(fileDescriptor);
    // Only one buffer is kept; if the spare is already taken, this one is freed with the stream.
    if (!t_spareWindow && window_)
        t_spareWindow = std::move(window_);
}

namespace {

// A regular file answers in full unless the end comes first, so one call suffices.
ssize_t preadRetrying(int fd, void* buffer, size_t count, int64_t offset)
{
    ssize_t got;
    do {
        got = ::pread(fd, buffer, count, offset);
    } while (got < 0 && errno == EINTR);
    return got;
}

} // namespace

// Loads the page that holds `position`, or starts at `position` itself when the request would
// cross the page's end. Position 5000 with count 4 loads from 4096; position 8190 with count 8
// would run past 8192, so it loads from 8190. The count must not exceed kWindowSize.
bool ERFStream::fillWindow(int64_t position, uint64_t count)
{
    int64_t start = position - position % kWindowSize;
    if (position + static_cast<int64_t>(count) > start + kWindowSize)
        start = position;
    const ssize_t got = preadRetrying(fileDescriptor, window_->data(), kWindowSize, start);
    if (got < 0) {
        // The buffer can no longer be relied on, and a zero length keeps readers from using it.
        windowLength_ = 0;
        return false;
    }
    windowStart_ = start;
    windowLength_ = got;
    knownEnd_ = std::max(knownEnd_, start + got);
    if (got < kWindowSize)
        size_ = start + got;
    return true;
}

int64_t ERFStream::readBufferFromFile(void* buffer, uint64_t count)
{
    if (!isOpen())
        return 0;
    if (position_ < 0)
        return -1;
    if (count == 0 || (size_ >= 0 && position_ >= size_))
        return 0;
    if (memory_) {
        const int64_t n = static_cast<int64_t>(std::min<uint64_t>(count, static_cast<uint64_t>(size_ - position_)));
        std::memcpy(buffer, memory_ + position_, static_cast<size_t>(n));
        position_ += n;
        return n;
    }
    // Bypasses the window, which keeps its content and stays valid for later small reads.
    if (count > static_cast<uint64_t>(kWindowSize)) {
        const ssize_t got = preadRetrying(fileDescriptor, buffer, count, position_);
        if (got > 0)
            position_ += got;
        return got;
    }
    const bool inWindow = position_ >= windowStart_
        && position_ + static_cast<int64_t>(count) <= windowStart_ + windowLength_;
    if (!inWindow && !fillWindow(position_, count))
        return -1;
    // Negative when the file ends before the position: a window of 500 bytes from 4096 ends at
    // 4596, so position 5000 gives -404, taken as 0 bytes.
    const int64_t available = std::max<int64_t>(0, windowStart_ + windowLength_ - position_);
    const int64_t n = std::min<int64_t>(static_cast<int64_t>(count), available);
    if (n > 0)
        std::memcpy(buffer, window_->data() + (position_ - windowStart_), static_cast<size_t>(n));
    position_ += n;
    return n;
}

int64_t ERFStream::fileSize()
{
    if (memory_)
        return size_;
    if (fileDescriptor < 0)
        return 0;
    // Asked once and then kept. Anything but a regular file counts as size 0.
    if (size_ < 0) {
        struct stat st {};
        size_ = ::fstat(fileDescriptor, &st) == 0 && S_ISREG(st.st_mode) ? st.st_size : 0;
    }
    return size_;
}

bool ERFStream::readByte(uint8_t& v) { return readBuffer(&v, 1) == 1; }
bool ERFStream::readChar(char& v) { return readBuffer(&v, 1) == 1; }
bool ERFStream::readSByte(int8_t& v) { return readBuffer(&v, 1) == 1; }
// Multi-byte reads convert from byteOrder to host order. On a short read the value is untouched,
// but the position has still moved past the bytes that were there.
bool ERFStream::readShort(uint16_t& v) { return readNumber(v); }
bool ERFStream::readSShort(int16_t& v) { return readNumber(v); }
bool ERFStream::readLong(uint32_t& v) { return readNumber(v); }
bool ERFStream::readSLong(int32_t& v) { return readNumber(v); }
bool ERFStream::readFloat(float& v) { return readNumber(v); }
bool ERFStream::readDouble(double& v) { return readNumber(v); }

// The inverse of setOffsetInFile(): with baseOffset 12, setting offset 8 moves to position 20 and
// this returns 8. Changing baseOffset alone does not move the position.
int64_t ERFStream::offsetInFile() const
{
    return isOpen() ? position_ - baseOffset : -baseOffset;
}

void ERFStream::setOffsetInFile(const int64_t& offset)
{
    position_ = baseOffset + offset;
}

bool ERFStream::canSupply(uint64_t bytes)
{
    if (!isOpen() || position_ < 0)
        return false;
    // The first test keeps the addition from overflowing for a huge count taken from a file.
    if (bytes <= static_cast<uint64_t>(INT64_MAX - position_) && position_ + static_cast<int64_t>(bytes) <= knownEnd_)
        return true;
    const int64_t size = fileSize();
    // The order matters: only when the position is within the size is the difference non-negative
    // and the cast meaningful.
    return position_ <= size && bytes <= static_cast<uint64_t>(size - position_);
}

// These three swap unconditionally; the ToHost variants below swap by the host's order alone and
// ignore byteOrder.
void ERFStream::swapS(uint16_t& v) const { v = __builtin_bswap16(v); }
void ERFStream::swapL(uint32_t& v) const { v = __builtin_bswap32(v); }
void ERFStream::swapLL(uint64_t& v) const { v = __builtin_bswap64(v); }
void ERFStream::swapSLittleToHost(uint16_t& v) const { if (hostByteOrder != ERLittleEndian) swapS(v); }
void ERFStream::swapLLittleToHost(uint32_t& v) const { if (hostByteOrder != ERLittleEndian) swapL(v); }
void ERFStream::swapLLLitleToHost(uint64_t& v) const { if (hostByteOrder != ERLittleEndian) swapLL(v); }
void ERFStream::swapSBigToHost(uint16_t& v) const { if (hostByteOrder != ERBigEndian) swapS(v); }
void ERFStream::swapLBigToHost(uint32_t& v) const { if (hostByteOrder != ERBigEndian) swapL(v); }
void ERFStream::swapLLBigToHost(uint64_t& v) const { if (hostByteOrder != ERBigEndian) swapLL(v); }

} // namespace exifscan
