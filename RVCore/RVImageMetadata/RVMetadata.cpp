#include "RVMetadata.h"

#include "exifscan/exifscan.h"

#include <QStringDecoder>
#include <cstring>

std::shared_ptr<const RVMetadata> RVMetadata::metadataWithContentsOfFile(const QString& path)
{
    if (path.isEmpty())
        return nullptr;
    exifscan::ERReader reader(path.toUtf8().toStdString());
    const auto& record = reader.metadata;
    if (!record || record->width == -1 || record->height == -1 || record->orientation == -1)
        return nullptr;
    std::shared_ptr<RVMetadata> metadata(new RVMetadata);
    metadata->m_width = record->width;
    metadata->m_height = record->height;
    metadata->m_orientation = record->orientation;
    metadata->m_raw = record->raw;
    metadata->m_captureDate = dateFromExifText(record->captureDate);
    return metadata;
}

bool RVMetadata::pixelSizeOfFile(const QString& path, int* width, int* height)
{
    if (path.isEmpty())
        return false;
    exifscan::ERReader reader(path.toUtf8().toStdString());
    const auto& record = reader.metadata;
    if (!record || record->width == -1 || record->height == -1 || record->orientation == -1)
        return false;
    *width = record->width;
    *height = record->height;
    return true;
}

QDateTime RVMetadata::dateFromExifText(const std::string& text)
{
    const QByteArray bytes(text.data(), static_cast<qsizetype>(strnlen(text.data(), text.size())));
    QStringDecoder decoder(QStringDecoder::Utf8);
    const QString string = decoder(bytes);
    if (string.isEmpty() || decoder.hasError())
        return {};
    return QDateTime::fromString(string, QStringLiteral("yyyy:MM:dd HH:mm:ss"));
}
