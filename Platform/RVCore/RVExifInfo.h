#pragma once
// The capture values the panels show: ISO speed, f-number, focal length in millimetres and
// exposure time in seconds, each negative when the file does not give it.
#include <QVariantMap>

struct RVExifInfo {
    double isoSpeed = -1;
    double fNumber = -1;
    double focalLength = -1;
    double exposureTime = -1;

    // From the camera facts of RVImageUtils::exifWithPath ("ISO", "FNumber", "FocalLength",
    // "ExposureTime"), given as numbers or as the metadata's text ("5.6", "28/5",
    // "1/250 (1/250 sec., Rational, ...)").
    static RVExifInfo fromExif(const QVariantMap& exif);
    bool operator==(const RVExifInfo&) const = default;
};
