#pragma once
// Facts about image files without decoding them fully: size, RAW test, thumbnails, metadata.
#include <QImage>
#include <QSizeF>
#include <QString>
#include <QUrl>
#include <QVariantMap>

class RVImageUtils {
public:
    static bool isRawImage(const QString& path);
    static QStringList rawExtensions();
    // Oriented pixel size; 0×0 when the file is missing or not an image.
    static QSizeF sizeForImageWithPath(const QString& path);
    static bool canOpenImageAtURL(const QUrl& url);
    // A picture fitting `size` (the embedded preview of a RAW file when it has one); null on failure.
    static QImage thumbnailJPEGFromImageAtPath(const QString& path, const QSizeF& size);
    // {"PixelWidth", "PixelHeight", "Orientation", "ExifData" (raw block), "ICCProfile", "{Exif}": {...}}.
    static QVariantMap metadataWithPath(const QString& path);
    // The file's metadata with `properties` merged over it (a written file's own size and orientation).
    static QVariantMap metadataWithPath(const QString& path, const QVariantMap& properties);
    // Camera and shot facts: "Make", "Model", "LensModel", "ExposureTime", "FNumber", "ISO",
    // "FocalLength", "DateTimeOriginal".
    static QVariantMap exifWithPath(const QString& path);
    static QImage cgImageFromCGImage(const QImage& image, const QSizeF& size, const QString& colorSpace, int depth);
    // The engine's name of a colour-space code: 0 (none named) and 1 sRGB, 2 Adobe RGB, 3 ProPhoto
    // RGB, 4 Display P3; sRGB for any other.
    static QString colorSpaceNameForCode(qint64 code);
};
