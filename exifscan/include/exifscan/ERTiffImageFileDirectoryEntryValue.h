#pragma once
// One value of a directory entry, with conversions to every numeric type.
#include <array>
#include <cstdint>
#include <memory>

namespace exifscan {

class ERFStream;

// The TIFF field types 1 to 12, numbered from 0.
enum class EntryValueType : uint8_t {
    Byte = 0, Ascii, Short, Long, Rational, SByte, Undefined, SShort, SLong, SRational, Float, Double
};

// Field type code from the file (0 to 13) to value type; 13 (IFD offset) reads as LONG.
inline constexpr std::array<EntryValueType, 14> tiffTypeToEntryValueType = {
    EntryValueType::Undefined, EntryValueType::Byte,     EntryValueType::Ascii,  EntryValueType::Short,
    EntryValueType::Long,      EntryValueType::Rational, EntryValueType::SByte,  EntryValueType::Undefined,
    EntryValueType::SShort,    EntryValueType::SLong,    EntryValueType::SRational, EntryValueType::Float,
    EntryValueType::Double,    EntryValueType::Long,
};

class ERTiffImageFileDirectoryEntryValue {
public:
    EntryValueType type = EntryValueType::Undefined;
    // BYTE/ASCII/SBYTE in byte 0, SHORT/SSHORT in 0-1, LONG/SLONG/FLOAT in 0-3,
    // (S)RATIONAL numerator in 0-3 and denominator in 4-7, DOUBLE in all 8, in host order.
    std::array<uint8_t, 8> value{};

    bool read(std::shared_ptr<ERFStream>& stream);

    static int sizeOfValueOfType(EntryValueType type);

    // Integers convert by their signedness, rationals by truncating division (0 for a zero
    // denominator), floating values by truncation saturated to 64 bits (NaN gives 0); the result
    // is then cut to the accessor's width.
    char charValue() const;
    unsigned char byteValue() const;
    signed char sbyteValue() const;
    uint16_t shortValue() const;
    int16_t sshortValue() const;
    uint32_t longValue() const;
    int32_t slongValue() const;
    float floatValue() const;
    double doubleValue() const;

private:
    int64_t integerValue() const;
};

} // namespace exifscan
