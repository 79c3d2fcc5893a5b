/*
 * Keeps one TIFF value as raw bytes in an 8-byte array and converts it to the number type a caller
 * asks for. The type must be set before read, because it decides both how the bytes are filled and
 * how they are later interpreted. The integer accessors share one 64-bit conversion and then
 * narrow it, while the floating-point ones keep the fraction of a rational. The bytes are in host
 * order, as the stream has already decoded them.
 */
#include "exifscan/ERTiffImageFileDirectoryEntryValue.h"

#include "exifscan/ERFStream.h"

#include <cmath>
#include <cstring>
#include <limits>

namespace exifscan {

namespace {

// memcpy avoids the alignment and aliasing problems of a pointer cast. The start plus the size of
// T must stay within the 8 bytes.
template <typename T> T load(const std::array<uint8_t, 8>& bytes, size_t at = 0)
{
    T v;
    std::memcpy(&v, bytes.data() + at, sizeof(T));
    return v;
}

template <typename T> void store(std::array<uint8_t, 8>& bytes, T v, size_t at = 0)
{
    std::memcpy(bytes.data() + at, &v, sizeof(T));
}

// Casting a double outside the int64_t range is undefined behaviour, so NaN becomes 0 and large
// values are clamped. Within range the fraction is dropped: -2.7 gives -2.
int64_t truncateSaturated(double d)
{
    if (std::isnan(d))
        return 0;
    // 2^63 is exactly representable; anything at or beyond it saturates.
    constexpr double limit = 9223372036854775808.0;
    if (d >= limit)
        return std::numeric_limits<int64_t>::max();
    if (d <= -limit)
        return std::numeric_limits<int64_t>::min();
    return static_cast<int64_t>(d);
}

// Division by zero follows IEEE without relying on the compiler's treatment of it.
double divide(double n, double d)
{
    if (d != 0)
        return n / d;
    // Thus 0/0 gives NaN, 5/0 positive infinity and -5/0 negative infinity.
    if (n == 0 || std::isnan(n))
        return std::numeric_limits<double>::quiet_NaN();
    return n > 0 ? std::numeric_limits<double>::infinity() : -std::numeric_limits<double>::infinity();
}

// A finite double beyond the float range is turned into infinity explicitly, since the plain cast
// would be undefined: 1e39 becomes positive infinity. NaN and infinities go through the cast
// unchanged.
float toFloat(double d)
{
    if (std::isfinite(d) && std::fabs(d) > std::numeric_limits<float>::max())
        return d > 0 ? std::numeric_limits<float>::infinity() : -std::numeric_limits<float>::infinity();
    return static_cast<float>(d);
}

} // namespace

// Sizes are those in the file. Undefined has no size here, and the entry reader treats 0 as a
// failure.
int ERTiffImageFileDirectoryEntryValue::sizeOfValueOfType(EntryValueType type)
{
    switch (type) {
    case EntryValueType::Byte:
    case EntryValueType::Ascii:
    case EntryValueType::SByte: return 1;
    case EntryValueType::Short:
    case EntryValueType::SShort: return 2;
    case EntryValueType::Long:
    case EntryValueType::SLong:
    case EntryValueType::Float: return 4;
    case EntryValueType::Rational:
    case EntryValueType::SRational:
    case EntryValueType::Double: return 8;
    case EntryValueType::Undefined: return 0;
    }
    return 0;
}

bool ERTiffImageFileDirectoryEntryValue::read(std::shared_ptr<ERFStream>& stream)
{
    // Cleared first so that a value shorter than 8 bytes leaves zeros after it, not remains of an
    // earlier read.
    value.fill(0);
    // The bytes taken in each case must agree with sizeOfValueOfType, because the entry reader
    // uses that size to decide between inline and offset and to check that the file is long
    // enough.
    switch (type) {
    case EntryValueType::Byte: { uint8_t v; if (!stream->readByte(v)) return false; store(value, v); return true; }
    case EntryValueType::Ascii: { char v; if (!stream->readChar(v)) return false; store(value, v); return true; }
    case EntryValueType::SByte: { int8_t v; if (!stream->readSByte(v)) return false; store(value, v); return true; }
    case EntryValueType::Short: { uint16_t v; if (!stream->readShort(v)) return false; store(value, v); return true; }
    case EntryValueType::SShort: { int16_t v; if (!stream->readSShort(v)) return false; store(value, v); return true; }
    case EntryValueType::Long: { uint32_t v; if (!stream->readLong(v)) return false; store(value, v); return true; }
    case EntryValueType::SLong: { int32_t v; if (!stream->readSLong(v)) return false; store(value, v); return true; }
    case EntryValueType::Float: { float v; if (!stream->readFloat(v)) return false; store(value, v); return true; }
    case EntryValueType::Double: { double v; if (!stream->readDouble(v)) return false; store(value, v); return true; }
    case EntryValueType::Rational: {
        uint32_t n, d;
        if (!stream->readLong(n) || !stream->readLong(d))
            return false;
        // The numerator goes to byte 0 and the denominator to byte 4, where the conversions below
        // expect them.
        store(value, n);
        store(value, d, 4);
        return true;
    }
    case EntryValueType::SRational: {
        int32_t n, d;
        if (!stream->readSLong(n) || !stream->readSLong(d))
            return false;
        store(value, n);
        store(value, d, 4);
        return true;
    }
    case EntryValueType::Undefined: return false;
    }
    return false;
}

// 64 bits hold the full range of both uint32_t and int32_t, so nothing is lost before an accessor
// narrows the result.
int64_t ERTiffImageFileDirectoryEntryValue::integerValue() const
{
    switch (type) {
    case EntryValueType::Byte: return load<uint8_t>(value);
    // Text bytes are read as signed whatever the platform's char is: 0xE9 becomes -23, and
    // charValue casts it back to the same byte.
    case EntryValueType::Ascii:
    case EntryValueType::SByte: return load<int8_t>(value);
    case EntryValueType::Short: return load<uint16_t>(value);
    case EntryValueType::SShort: return load<int16_t>(value);
    case EntryValueType::Long: return load<uint32_t>(value);
    case EntryValueType::SLong: return load<int32_t>(value);
    case EntryValueType::Rational: {
        // A zero denominator gives 0 here, while doubleValue gives infinity or NaN. Otherwise the
        // division truncates, so 7/2 is 3.
        const int64_t d = load<uint32_t>(value, 4);
        return d == 0 ? 0 : load<uint32_t>(value) / d;
    }
    case EntryValueType::SRational: {
        // In 64 bits, so INT32_MIN / -1 cannot overflow.
        const int64_t d = load<int32_t>(value, 4);
        return d == 0 ? 0 : load<int32_t>(value) / d;
    }
    case EntryValueType::Float: return truncateSaturated(load<float>(value));
    case EntryValueType::Double: return truncateSaturated(load<double>(value));
    case EntryValueType::Undefined: return 0;
    }
    return 0;
}

double ERTiffImageFileDirectoryEntryValue::doubleValue() const
{
    switch (type) {
    // The 32-bit parts convert to double exactly, so the division is the only rounding step: 72/5
    // gives 14.4 where integerValue gives 14.
    case EntryValueType::Rational: return divide(load<uint32_t>(value), load<uint32_t>(value, 4));
    case EntryValueType::SRational: return divide(load<int32_t>(value), load<int32_t>(value, 4));
    case EntryValueType::Float: return load<float>(value);
    case EntryValueType::Double: return load<double>(value);
    default: return static_cast<double>(integerValue());
    }
}

float ERTiffImageFileDirectoryEntryValue::floatValue() const
{
    switch (type) {
    case EntryValueType::Float: return load<float>(value);
    // Divides in double and narrows once at the end, so large numerators and denominators are not
    // rounded to float beforehand.
    case EntryValueType::Rational:
    case EntryValueType::SRational:
    case EntryValueType::Double: return toFloat(doubleValue());
    default: return static_cast<float>(integerValue());
    }
}

// These accessors narrow without a range check and keep the low bits: 300 read as a byte is 44.
char ERTiffImageFileDirectoryEntryValue::charValue() const { return static_cast<char>(integerValue()); }
unsigned char ERTiffImageFileDirectoryEntryValue::byteValue() const { return static_cast<unsigned char>(integerValue()); }
signed char ERTiffImageFileDirectoryEntryValue::sbyteValue() const { return static_cast<signed char>(integerValue()); }
uint16_t ERTiffImageFileDirectoryEntryValue::shortValue() const { return static_cast<uint16_t>(integerValue()); }
int16_t ERTiffImageFileDirectoryEntryValue::sshortValue() const { return static_cast<int16_t>(integerValue()); }
// An SLong of -1 becomes 4294967295 here, and storeSingleValue turns it back into -1 when it
// stores the field.
uint32_t ERTiffImageFileDirectoryEntryValue::longValue() const { return static_cast<uint32_t>(integerValue()); }
int32_t ERTiffImageFileDirectoryEntryValue::slongValue() const { return static_cast<int32_t>(integerValue()); }

} // namespace exifscan
