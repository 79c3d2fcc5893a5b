/*
 * Reads four capture values from a metadata map, passing each through leadingNumber, which answers
 * -1 for a value it cannot read.
 */
#include "RVCore/RVExifInfo.h"

#include <QRegularExpression>

namespace {

// The leading number of a value: a plain number, or "a/b" as the metadata writes rationals.
double leadingNumber(const QVariant& value)
{
    if (!value.isValid())
        return -1;
    if (value.typeId() != QMetaType::QString) {
        bool ok = false;
        const double number = value.toDouble(&ok);
        return ok ? number : -1;
    }
    // Matches at the start of the text and ignores what follows: "1/250 (1/250 sec., ...)" gives 1
    // and 250, so 0.004, and "5.6" has no second part. A text with a minus sign does not match and
    // counts as missing, as does a zero denominator.
    static const QRegularExpression pattern(QStringLiteral(R"(^\s*([0-9]+(?:\.[0-9]+)?)(?:\s*/\s*([0-9]+))?)"));
    const auto match = pattern.match(value.toString());
    if (!match.hasMatch())
        return -1;
    double number = match.captured(1).toDouble();
    if (!match.captured(2).isEmpty()) {
        const double denominator = match.captured(2).toDouble();
        if (denominator == 0)
            return -1;
        number /= denominator;
    }
    return number;
}

} // namespace

RVExifInfo RVExifInfo::fromExif(const QVariantMap& exif)
{
    RVExifInfo info;
    info.isoSpeed = leadingNumber(exif.value(QStringLiteral("ISO")));
    info.fNumber = leadingNumber(exif.value(QStringLiteral("FNumber")));
    info.focalLength = leadingNumber(exif.value(QStringLiteral("FocalLength")));
    info.exposureTime = leadingNumber(exif.value(QStringLiteral("ExposureTime")));
    return info;
}
