/*
 * Turns an image's property map into the text fields of a 500px upload. Exposure time, make, model
 * and lens are read straight from the "{Exif}" map, while focal length, aperture and ISO go
 * through RVExifInfo. The position comes from the raw EXIF block instead. Helpers return an empty
 * string for a missing or unusable value, and the final step leaves such fields out.
 */
#include "Application/UserStories/Share500px/RV500pxCameraFields.h"

#include "RVCore/RVExifInfo.h"

#include "exifscan/exifscan.h"

#include <QRegularExpression>

#include <cmath>

namespace {

QString number(double value)
{
    return QString::number(value, 'g', 4);
}

// "1/250" stays as the camera wrote it; seconds as a number become "1/250" below one second.
QString shutterSpeed(const QVariant& value)
{
    if (!value.isValid())
        return {};
    // Text that is not a plain fraction is passed on trimmed. Fractions are normalised: "10/2500"
    // becomes "1/250" and "30/10" becomes "3". A zero on either side gives no field.
    if (value.typeId() == QMetaType::QString) {
        static const QRegularExpression rational(QStringLiteral(R"(^\s*([0-9]+)\s*/\s*([0-9]+)\s*$)"));
        const QString text = value.toString().trimmed();
        const auto match = rational.match(text);
        if (!match.hasMatch())
            return text;
        const double n = match.captured(1).toDouble(), d = match.captured(2).toDouble();
        if (n <= 0 || d <= 0)
            return {};
        return n == 1 || n / d < 1 ? QStringLiteral("1/%1").arg(number(d / n)) : number(n / d);
    }
    bool ok = false;
    const double seconds = value.toDouble(&ok);
    if (!ok || seconds <= 0)
        return {};
    // 0.004 seconds becomes "1/250", and 2.5 stays "2.5".
    return seconds < 1 ? QStringLiteral("1/%1").arg(number(std::round(1 / seconds))) : number(seconds);
}

QString camera(const QVariantMap& exif)
{
    const QString make = exif.value(QStringLiteral("Make")).toString().trimmed();
    const QString model = exif.value(QStringLiteral("Model")).toString().trimmed();
    // Most makers repeat their name in the model ("Canon" "Canon EOS 5D").
    if (make.isEmpty() || model.startsWith(make, Qt::CaseInsensitive))
        return model;
    // With both names missing the model was already returned above, as an empty string, so no
    // camera field is made.
    return model.isEmpty() ? make : make + QLatin1Char(' ') + model;
}

// The GPS position of the original's EXIF block ("ExifData"), read with our EXIF reader.
void putLocation(const QVariantMap& properties, QVariantMap& fields)
{
    const QByteArray block = properties.value(QStringLiteral("ExifData")).toByteArray();
    if (block.isEmpty())
        return;
    const auto record = exifscan::readExifBlock(reinterpret_cast<const uint8_t*>(block.constData()), uint64_t(block.size()));
    if (!record || !record->hasLocation)
        return;
    // Six decimals of a degree are about 0.1 m of latitude. Both coordinates are written together
    // or not at all, so zero remains a valid position.
    fields.insert(QStringLiteral("latitude"), QString::number(record->latitude, 'f', 6));
    fields.insert(QStringLiteral("longitude"), QString::number(record->longitude, 'f', 6));
}

} // namespace

QVariantMap RV500pxCameraFields::fromImageProperties(const QVariantMap& properties)
{
    const QVariantMap exif = properties.value(QStringLiteral("{Exif}")).toMap();
    QVariantMap fields;
    // Dropping empty values here lets callers tell a missing field by its absent key.
    const auto put = [&](const char* key, const QString& value) {
        if (!value.isEmpty())
            fields.insert(QString::fromLatin1(key), value);
    };
    const RVExifInfo info = RVExifInfo::fromExif(exif);
    put("shutter_speed", shutterSpeed(exif.value(QStringLiteral("ExposureTime"))));
    // Zero or less counts as not given.
    put("focal_length", info.focalLength > 0 ? number(info.focalLength) : QString());
    put("aperture", info.fNumber > 0 ? number(info.fNumber) : QString());
    put("iso", info.isoSpeed > 0 ? number(info.isoSpeed) : QString());
    put("camera", camera(exif));
    put("lens", exif.value(QStringLiteral("LensModel")).toString().trimmed());
    putLocation(properties, fields);
    return fields;
}
