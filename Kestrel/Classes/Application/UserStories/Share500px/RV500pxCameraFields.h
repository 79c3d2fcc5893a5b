#pragma once
// The camera fields a 500px upload sends beside the photo ("shutter_speed", "focal_length",
// "aperture", "iso", "camera", "lens"), made from the original's properties as the engine reads
// them: "{Exif}" with "ExposureTime", "FNumber", "FocalLength", "ISO", "Make", "Model" and
// "LensModel", given as numbers (camera RAW) or as the metadata's text ("1/250", "28/5").
// "latitude" and "longitude" come from the original's EXIF block ("ExifData") when it holds a
// GPS position; the sheet sends them only when the user asks to include the location.
// A field the file does not give is left out.
#include <QVariantMap>

namespace RV500pxCameraFields {

QVariantMap fromImageProperties(const QVariantMap& properties);

} // namespace RV500pxCameraFields
