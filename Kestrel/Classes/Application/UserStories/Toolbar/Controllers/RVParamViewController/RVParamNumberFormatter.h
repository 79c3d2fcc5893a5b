#pragma once
// The read-out of a parameter slider from the parameter's printf-style pattern ("%+.2f", "%.0f K",
// "%.0f°") and multiplier. Only one floating conversion with flags, width and precision is taken,
// with literal text around it ("%%" for a percent sign); the pattern is never handed to printf as
// it stands, so a pattern with another conversion cannot read what is not there.
#include <QString>

#include <functional>
#include <optional>

class RVParamNumberFormatter {
public:
    // nullopt for a pattern outside that form.
    static std::optional<RVParamNumberFormatter> fromPattern(const QString& pattern, double multiplier = 1);
    // The pattern, or the whole number when it is refused.
    static std::function<QString(double)> formatterFor(const QString& pattern, double multiplier);

    QString format(double value) const;

private:
    QString m_prefix, m_suffix;
    QString m_conversion;   // rebuilt from the parts read: "%", flags, width, ".precision", letter
    double m_multiplier = 1;
};
