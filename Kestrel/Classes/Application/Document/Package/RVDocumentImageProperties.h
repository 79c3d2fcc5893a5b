#pragma once
// The original image's properties as export writes them beside the rendered pixels: the pixels
// come out upright, so no orientation is passed on.
#include <QUrl>
#include <QVariantMap>

class RVDocumentImageProperties {
public:
    // The properties of the file's first image with the orientation removed; empty when unreadable.
    static QVariantMap imagePropertiesAtURL(const QUrl& originalImageURL);
    // A copy without "Orientation" at the top level and inside "{TIFF}" (an empty "{TIFF}" when none).
    static QVariantMap extractProperties(const QVariantMap& properties);
};
