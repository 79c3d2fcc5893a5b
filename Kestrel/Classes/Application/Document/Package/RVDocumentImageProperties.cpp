/*
 * Reads a local image's metadata and strips its orientation entries from a copy.
 */
#include "Application/Document/Package/RVDocumentImageProperties.h"

#include "RVCore/RVImageUtils.h"

namespace {
const QString kOrientation = QStringLiteral("Orientation");
const QString kTIFF = QStringLiteral("{TIFF}");
} // namespace

QVariantMap RVDocumentImageProperties::imagePropertiesAtURL(const QUrl& originalImageURL)
{
    if (!originalImageURL.isLocalFile())
        return {};
    const QVariantMap properties = RVImageUtils::metadataWithPath(originalImageURL.toLocalFile());
    // Without this test an unreadable file would give a map holding an empty "{TIFF}" instead of
    // an empty map.
    return properties.isEmpty() ? QVariantMap() : extractProperties(properties);
}

QVariantMap RVDocumentImageProperties::extractProperties(const QVariantMap& properties)
{
    QVariantMap copy = properties;
    copy.remove(kOrientation);
    // toMap returns a copy, so the changed dictionary has to be inserted again.
    QVariantMap tiff = copy.value(kTIFF).toMap();
    tiff.remove(kOrientation);
    copy.insert(kTIFF, tiff);
    return copy;
}
