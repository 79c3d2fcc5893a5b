#include "RVPropertyListInputCheck.h"

#include <QString>
#include <QXmlStreamReader>

#include <algorithm>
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
// refuse such files (and anything out of bounds). A shared object is copied at each use, so a
// small file can also stand for a large value: its bytes count at each use too.
class BinaryPlistCheck {
public:
    BinaryPlistCheck(const QByteArray& data, uint64_t maxExpandedBytes)
        : m_bytes(reinterpret_cast<const uchar*>(data.constData())), m_size(uint64_t(data.size())),
          m_maxExpandedBytes(maxExpandedBytes)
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
        m_expandedBytes.assign(m_count, 0);
        m_height.assign(m_count, 0);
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
        uint64_t bytes = 0;    // of the value it stands for, its children's included
        uint64_t height = 1;   // of the subtree below this object, itself included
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
        frame.bytes = 8;   // a number, date or the like
        if (type != 0x4 && type != 0x5 && type != 0x6 && type != 0xA && type != 0xC && type != 0xD)
            return true;
        uint64_t length = 0, start = 0;
        if (!lengthOf(offset, length, start))
            return false;
        if (type == 0x4) {
            if (length > m_table - start)
                return false;
            frame.bytes += length;
            return true;
        }
        if (type == 0x5 || type == 0x6) {
            const uint64_t unit = type == 0x6 ? 2 : 1;
            if (length > (m_table - start) / unit)
                return false;
            frame.bytes += length * unit;
            for (uint64_t k = 0; k < length; ++k) {
                const uchar* c = m_bytes + start + k * unit;
                if (c[0] == 0 && (unit == 1 || c[1] == 0))
                    return false;
            }
            return true;
        }
        const uint64_t refs = type == 0xD ? length * 2 : length;
        // One object may be named any number of times (libplist writes a repeated value once).
        if (refs > (m_table - start) / uint64_t(m_refSize))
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
                m_expandedBytes[f.object] = f.bytes;
                m_height[f.object] = f.height;
                const uint64_t expanded = f.expanded;
                const uint64_t bytes = f.bytes;
                const uint64_t height = f.height;
                path.pop_back();
                if (path.empty())
                    continue;
                if ((path.back().expanded += expanded) > kMaxExpandedObjects
                    || (path.back().bytes += bytes) > m_maxExpandedBytes)
                    return false;
                path.back().height = std::max(path.back().height, height + 1);
                continue;
            }
            const uint64_t child = readBigEndian(m_bytes + f.firstRef + f.next * uint64_t(m_refSize), m_refSize);
            ++f.next;
            if (child >= m_count || m_state[child] == OnPath)
                return false;   // out of range, or an object inside itself
            if (m_state[child] == Done) {
                // A shared object is copied under each parent: its subtree counts at this depth too.
                if ((f.expanded += m_expanded[child]) > kMaxExpandedObjects
                    || (f.bytes += m_expandedBytes[child]) > m_maxExpandedBytes
                    || path.size() + m_height[child] > size_t(kMaxDepth))
                    return false;
                f.height = std::max(f.height, m_height[child] + 1);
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
    uint64_t m_maxExpandedBytes;
    int m_offsetSize = 0;
    int m_refSize = 0;
    uint64_t m_count = 0;
    uint64_t m_table = 0;
    std::vector<uchar> m_state;
    std::vector<uint64_t> m_expanded;
    std::vector<uint64_t> m_expandedBytes;
    std::vector<uint64_t> m_height;
};

// The nesting libplist builds from XML is at most the element nesting a conforming XML reader sees,
// provided both agree on what is markup. Comments, CDATA, processing instructions and the document
// type are read the XML way; anything that could make the two disagree is refused instead: files
// that are not well-formed, an internal DTD subset (it may declare entities), entity references
// that are not predefined, and bytes that are not UTF-8.
bool xmlNestingIsSafe(const QByteArray& data)
{
    const QString text = QString::fromUtf8(data);
    if (text.toUtf8() != data && !(data.startsWith("\xEF\xBB\xBF") && text.toUtf8() == data.mid(3)))
        return false;
    // Given a string, the reader keeps its characters and ignores any encoding the file declares.
    QXmlStreamReader reader(text);
    int depth = 0;
    while (!reader.atEnd()) {
        switch (reader.readNext()) {
        case QXmlStreamReader::StartElement:
            // The root element and a value's own element come on top of the containers.
            if (++depth > kMaxDepth + 2)
                return false;
            break;
        case QXmlStreamReader::EndElement:
            --depth;
            break;
        case QXmlStreamReader::DTD:
            if (reader.text().contains(QLatin1Char('[')) || !reader.entityDeclarations().isEmpty())
                return false;
            break;
        case QXmlStreamReader::EntityReference:
            return false;
        default:
            break;
        }
    }
    return !reader.hasError();
}

} // namespace

namespace RVPropertyListInputCheck {

bool isSafeBinary(const QByteArray& data, qint64 maxExpandedBytes)
{
    return BinaryPlistCheck(data, uint64_t(std::max<qint64>(maxExpandedBytes, 0))).isSafe();
}

bool isSafeXml(const QByteArray& data)
{
    return xmlNestingIsSafe(data);
}

} // namespace RVPropertyListInputCheck
