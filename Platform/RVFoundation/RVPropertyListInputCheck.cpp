#include "RVPropertyListInputCheck.h"

#include <cstdint>
#include <cstring>
#include <vector>

namespace {

using RVPropertyListInputCheck::kMaxDepth;

uint64_t readBigEndian(const uchar* p, int size)
{
    uint64_t v = 0;
    for (int i = 0; i < size; ++i)
        v = (v << 8) | p[i];
    return v;
}

// A binary file may share one object many times; libplist copies each use.
constexpr uint64_t kMaxExpandedObjects = 4'000'000;

// libplist 2.2 trusts binary input more than it should: a string or key holding a NUL character
// trips an assertion, an object that contains itself or a deep chain overflows the stack, and a
// shared object referenced many times over expands without bound. Walk the object graph first and
// refuse such files (and anything out of bounds).
class BinaryPlistCheck {
public:
    explicit BinaryPlistCheck(const QByteArray& data)
        : m_bytes(reinterpret_cast<const uchar*>(data.constData())), m_size(uint64_t(data.size()))
    {
    }

    bool isSafe()
    {
        if (m_size < 8 + 32)
            return false;
        const uchar* trailer = m_bytes + m_size - 32;
        m_offsetSize = trailer[6];
        m_refSize = trailer[7];
        m_count = readBigEndian(trailer + 8, 8);
        const uint64_t top = readBigEndian(trailer + 16, 8);
        m_table = readBigEndian(trailer + 24, 8);
        if (m_offsetSize < 1 || m_offsetSize > 8 || m_refSize < 1 || m_refSize > 8 || m_count == 0 || top >= m_count
            || m_table < 8 || m_table >= m_size - 32 || m_count > (m_size - 32 - m_table) / uint64_t(m_offsetSize))
            return false;
        m_state.assign(m_count, Unvisited);
        m_expanded.assign(m_count, 0);
        return walk(top);
    }

private:
    enum State : uchar { Unvisited, OnPath, Done };
    struct Frame {
        uint64_t object;
        uint64_t firstRef;   // byte offset of the first child reference
        uint64_t childCount;
        uint64_t next = 0;
        uint64_t expanded = 1;
    };

    uint64_t offsetOf(uint64_t object) const
    {
        return readBigEndian(m_bytes + m_table + object * uint64_t(m_offsetSize), m_offsetSize);
    }

    // The length of the object at `offset` and where its content starts.
    bool lengthOf(uint64_t offset, uint64_t& length, uint64_t& start) const
    {
        length = m_bytes[offset] & 0x0f;
        start = offset + 1;
        if (length != 0x0f)
            return true;
        if (start >= m_table || (m_bytes[start] >> 4) != 0x1)
            return false;
        const int lengthSize = 1 << (m_bytes[start] & 0x0f);
        if (lengthSize > 8 || start + 1 + uint64_t(lengthSize) > m_table)
            return false;
        length = readBigEndian(m_bytes + start + 1, lengthSize);
        start += 1 + uint64_t(lengthSize);
        return true;
    }

    // Checks one object; for containers, fills `frame` with its children.
    bool inspect(uint64_t object, Frame& frame) const
    {
        const uint64_t offset = offsetOf(object);
        if (offset < 8 || offset >= m_table)
            return false;
        const int type = m_bytes[offset] >> 4;
        frame = Frame{object, 0, 0};
        if (type != 0x5 && type != 0x6 && type != 0xA && type != 0xC && type != 0xD)
            return true;
        uint64_t length = 0, start = 0;
        if (!lengthOf(offset, length, start))
            return false;
        if (type == 0x5 || type == 0x6) {
            const uint64_t unit = type == 0x6 ? 2 : 1;
            if (length > (m_table - start) / unit)
                return false;
            for (uint64_t k = 0; k < length; ++k) {
                const uchar* c = m_bytes + start + k * unit;
                if (c[0] == 0 && (unit == 1 || c[1] == 0))
                    return false;
            }
            return true;
        }
        const uint64_t refs = type == 0xD ? length * 2 : length;
        if (length > m_count * 2 || refs > (m_table - start) / uint64_t(m_refSize))
            return false;
        frame.firstRef = start;
        frame.childCount = refs;
        return true;
    }

    bool walk(uint64_t top)
    {
        std::vector<Frame> path;
        Frame frame;
        if (!inspect(top, frame))
            return false;
        m_state[top] = OnPath;
        path.push_back(frame);
        while (!path.empty()) {
            Frame& f = path.back();
            if (f.next == f.childCount) {
                m_state[f.object] = Done;
                m_expanded[f.object] = f.expanded;
                const uint64_t expanded = f.expanded;
                path.pop_back();
                if (!path.empty() && (path.back().expanded += expanded) > kMaxExpandedObjects)
                    return false;
                continue;
            }
            const uint64_t child = readBigEndian(m_bytes + f.firstRef + f.next * uint64_t(m_refSize), m_refSize);
            ++f.next;
            if (child >= m_count || m_state[child] == OnPath)
                return false;   // out of range, or an object inside itself
            if (m_state[child] == Done) {
                if ((f.expanded += m_expanded[child]) > kMaxExpandedObjects)
                    return false;
                continue;
            }
            if (path.size() >= size_t(kMaxDepth))
                return false;
            Frame next;
            if (!inspect(child, next))
                return false;
            m_state[child] = OnPath;
            path.push_back(next);
        }
        return true;
    }

    const uchar* m_bytes;
    uint64_t m_size;
    int m_offsetSize = 0;
    int m_refSize = 0;
    uint64_t m_count = 0;
    uint64_t m_table = 0;
    std::vector<uchar> m_state;
    std::vector<uint64_t> m_expanded;
};

// libplist's XML reader recurses once per nested array or dictionary; refuse deeper files before
// it runs out of stack. Counting raw tags is enough: text content cannot hold a bare "<".
bool xmlNestingIsSafe(const QByteArray& data)
{
    int depth = 0;
    const char* p = data.constData();
    const char* end = p + data.size();
    auto startsWith = [&](const char* at, const char* word) {
        const size_t n = std::strlen(word);
        return size_t(end - at) >= n && std::memcmp(at, word, n) == 0;
    };
    for (const char* c = p; c < end; ++c) {
        if (*c != '<')
            continue;
        const char* tag = c + 1;
        const bool closing = tag < end && *tag == '/';
        if (closing)
            ++tag;
        const char* word = startsWith(tag, "array") ? "array" : startsWith(tag, "dict") ? "dict" : nullptr;
        if (!word)
            continue;
        const char* after = tag + std::strlen(word);
        const char* close = static_cast<const char*>(std::memchr(after, '>', size_t(end - after)));
        if (!close)
            return true;   // unterminated: the parser reports it
        if (closing)
            --depth;
        else if (close[-1] != '/' && ++depth > kMaxDepth)
            return false;
        c = close;
    }
    return true;
}

} // namespace

namespace RVPropertyListInputCheck {

bool isSafeBinary(const QByteArray& data)
{
    return BinaryPlistCheck(data).isSafe();
}

bool isSafeXml(const QByteArray& data)
{
    return xmlNestingIsSafe(data);
}

} // namespace RVPropertyListInputCheck
