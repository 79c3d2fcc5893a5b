#pragma once
// Fields that take a non-negative whole number: clamped to [minValue, maximumValue] (no maximum:
// 2147483647), an empty text reads as defaultValue, and edits are checked as they are typed.
#include "RVServices/Views/RVSFormatter.h"

#include <cstdint>
#include <limits>

class RVUnsignedIntegerFormatter : public RVSFormatter {
public:
    bool excludeZero = false;
    std::int64_t minValue = 0;
    std::int64_t maximumValue = 0;       // 0: no maximum
    std::int64_t defaultValue = 0;
    std::uint64_t maxLength = std::numeric_limits<std::uint64_t>::max();

    std::optional<QString> stringForObjectValue(const QVariant& value) const override;
    bool getObjectValue(QVariant* value, const QString& text, QString* error) const override;
    // Refusing a text that is not a whole number also beeps.
    bool isPartialStringValid(const QString& partial, QString* error) const override;
};

// The integer formatter's text followed by the percent sign.
class RVPercentFormatter : public RVSIntegerFormatter {
public:
    std::optional<QString> stringForObjectValue(const QVariant& value) const override;
};

// A flag to a button state (1 on, 0 off) and back; the mixed state (-1) reads as off.
struct RVBoolToButtonStateTransformer {
    static bool allowsReverseTransformation() { return true; }
    static int transformedValue(const QVariant& flag) { return flag.toBool() ? 1 : 0; }
    static bool reverseTransformedValue(const QVariant& state) { return state.toLongLong() == 1; }
};
