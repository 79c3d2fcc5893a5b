#pragma once
// The number formatters of the crop tool: custom-ratio numbers (0.001 to 99999, three decimals)
// and crop or transform sizes in whole pixels (limits set by the bars). Parsing clamps to the
// limits; a parse succeeds only when the text was a number already within them, so a field can
// show the corrected number and say that it corrected it.
#include <QString>

#include <cstdint>

struct RVFormatterParse {
    double value = 0;       // the corrected number
    bool ok = false;        // the text was a number within the limits
    QString error;          // set when the text was no number at all
};

class RVCropRatioFormatter {
public:
    static constexpr double kMinimum = 0.001;
    static constexpr double kMaximum = 99999;
    // Thousands separators (",") are ignored.
    static RVFormatterParse parse(const QString& text);
    // While typing: empty, or a number of at least 0.
    static bool isPartialStringValid(const QString& text);
    // At most three decimals, rounded half up, no trailing zeros.
    static QString stringForNumber(double value);
};

class RVCropTransformNumberFormatter {
public:
    RVCropTransformNumberFormatter(std::int64_t minimum = 1, std::int64_t maximum = 99999) : m_min(minimum), m_max(maximum) {}
    std::int64_t minimum() const { return m_min; }
    std::int64_t maximum() const { return m_max; }
    void setMinimum(std::int64_t minimum) { m_min = minimum; }
    void setMaximum(std::int64_t maximum) { m_max = maximum; }
    // An integer is clamped; a decimal number is clamped and cut toward zero, and always fails.
    RVFormatterParse parse(const QString& text) const;
    // While typing: empty, or a whole number of at least 0.
    static bool isPartialStringValid(const QString& text);

private:
    std::int64_t m_min, m_max;
};
