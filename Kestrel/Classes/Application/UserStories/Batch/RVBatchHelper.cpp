/*
 * Lets folders, rvn files and images of unknown size pass, and measures the rest by metadata or,
 * failing that, by the image reader.
 */
#include "RVBatchHelper.h"

#include "RVMetadata.h"

#include <QFileInfo>
#include <QImageReader>

bool RVBatchHelper::validateSizeForPath(const QString& path)
{
    const QFileInfo info(path);
    if (info.isDir())
        return true;
    if (info.fileName().section(QLatin1Char('.'), -1) == QLatin1String("rvn"))
        return true;
    const QSizeF size = sizeForImagePath(path);
    if (size.isEmpty())
        return true;
    return size.width() >= kMinimumImageSide && size.height() >= kMinimumImageSide;
}

QSizeF RVBatchHelper::sizeForImagePath(const QString& path)
{
    // Metadata that loads is final, even if its size is empty.
    if (auto metadata = RVMetadata::metadataWithContentsOfFile(path)) {
        return QSizeF(metadata->width(), metadata->height());
    }
    QImageReader reader(path);
    reader.setDecideFormatFromContent(true);
    const QSize s = reader.size();
    return s.isValid() ? QSizeF(s) : QSizeF(0, 0);
}
