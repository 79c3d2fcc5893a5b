/*
 * Finds and loads images from the application's resources, and reads an image file's size with its
 * orientation taken into account if asked.
 */
#include "RVServices/RVSImageAdditions.h"

#include "RVFoundation/RVBundle.h"

#include <QImageReader>

QImage properImageNamed(const QString& name)
{
    static const char* const kTypes[] = {"", "png", "jpg", "tiff", "svg"};
    for (const QString& folder : {QString(), QStringLiteral("Images")}) {
        for (const char* type : kTypes) {
            const QString path = RVBundle::pathForResource(name, QString::fromLatin1(type), folder);
            if (path.isEmpty())
                continue;
            QImage image(path);
            // A file that is found but does not decode leaves the search running through the
            // remaining types and then the Images folder.
            if (!image.isNull())
                return image;
        }
    }
    return {};
}

QSize sizeForImageSource(const QString& path, bool applyOrientation)
{
    QImageReader reader(path);
    const QSize size = reader.size();
    if (!size.isValid())
        return {};
    // The quarter-turn bit is also set in the 270-degree and mirrored quarter turns, so a mask
    // test catches them all: 4000 by 3000 becomes 3000 by 4000.
    if (applyOrientation && (reader.transformation() & QImageIOHandler::TransformationRotate90))
        return size.transposed();
    return size;
}
