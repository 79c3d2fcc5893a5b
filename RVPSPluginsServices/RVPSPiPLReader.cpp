/*
 * Scans raw bytes for property markers instead of walking the resource's structure, so it needs no
 * header or block count. read() looks for a "kind" property of value "8BFM" and then takes the
 * name, entry point and version that follow it, each through valueForKey(). Offsets are checked
 * against the size before a byte is read.
 */
#include "RVPSPiPLReader.h"

#include <cstring>

namespace RVPSPiPLReader {

namespace {

std::optional<size_t> find(const uint8_t* data, size_t size, const char key[4], size_t from)
{
    if (size < 8)
        return std::nullopt;
    // Comparing i + 8 with size keeps both four-byte comparisons inside the data; a start past the
    // end finds nothing.
    for (size_t i = from; i + 8 <= size; ++i)
        if (std::memcmp(data + i, "8BIM", 4) == 0 && std::memcmp(data + i + 4, key, 4) == 0)
            return i;
    return std::nullopt;
}

bool isKey(const char key[4], const char* other) { return std::memcmp(key, other, 4) == 0; }

} // namespace

std::optional<std::string> valueForKey(const uint8_t* data, size_t size, const char key[4], size_t from,
                                       size_t* found)
{
    if (!data)
        return std::nullopt;
    const auto at = find(data, size, key, from);
    if (!at)
        return std::nullopt;
    // Set as soon as the marker is found, so it can hold an offset even when the value turns out
    // to be unreadable and nullopt is returned.
    if (found)
        *found = *at;
    // Zero identifier and the upper bytes of the length; the first non-zero byte is the length.
    size_t p = *at + 8;
    while (p < size && data[p] == 0)
        ++p;
    if (p >= size)
        return std::nullopt;
    // After this step p is at most size, so size - p in the checks below cannot wrap around.
    const size_t length = data[p++];
    if (isKey(key, "name") || isKey(key, "mi64")) {
        if (p >= size)
            return std::nullopt;
        // These values are Pascal strings whose own count byte decides the result, not the
        // property length, which may include padding. Length 8, count 5 and "Sepia" with two
        // padding bytes give "Sepia".
        const size_t count = data[p++];
        if (count > size - p)
            return std::nullopt;
        return std::string(reinterpret_cast<const char*>(data + p), count);
    }
    if (isKey(key, "vers")) {
        // The number is read from at most four bytes, as first and second non-zero byte. The bytes
        // 00 04 00 0D give major 4 and minor 13, so 4 * 65536 + 13 = "262157".
        const size_t end = p + 4 <= size ? p + 4 : size;
        while (p < end && data[p] == 0)
            ++p;
        if (p >= end)
            return std::string("0");
        const int32_t major = data[p++];
        while (p < end && data[p] == 0)
            ++p;
        const int32_t minor = p < end ? data[p] : 0;
        return std::to_string(major * 65536 + minor);
    }
    if (length > size - p)
        return std::nullopt;
    return std::string(reinterpret_cast<const char*>(data + p), length);
}

Properties read(const uint8_t* data, size_t size)
{
    Properties properties;
    size_t from = 0;
    while (from < size) {
        size_t at = 0;
        const auto kind = valueForKey(data, size, "kind", from, &at);
        if (!kind) {
            // A kind whose value runs past the end: look for the next one.
            const auto next = find(data, size, "kind", from);
            if (!next)
                break;
            // Moving one byte past the marker guarantees progress; starting again at the marker
            // would loop forever.
            from = *next + 1;
            continue;
        }
        if (*kind == "8BFM") {
            properties.isFilter = true;
            // The searches start at the kind marker, so properties of an earlier block are not
            // picked up. A missing one leaves its field empty or zero.
            properties.name = valueForKey(data, size, "name", at).value_or(std::string());
            properties.entryPointMacIntel64 = valueForKey(data, size, "mi64", at).value_or(std::string());
            // The conversion cannot throw: for "vers" the text is decimal digits, at most 255 *
            // 65536 + 255 = 16711935.
            properties.vers = std::stoi(valueForKey(data, size, "vers", at).value_or(std::string("0")));
            break;
        }
        from = at + 1;
    }
    return properties;
}

} // namespace RVPSPiPLReader
