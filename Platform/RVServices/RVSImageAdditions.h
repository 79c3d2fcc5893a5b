#pragma once
// Images of the application's resources, and image sizes as shown.
#include <QImage>
#include <QSize>
#include <QString>

// The image named `name` in Resources/ or Resources/Images/ (with or without its extension; png,
// jpg, tiff and svg are tried in that order). A null image when there is none.
QImage properImageNamed(const QString& name);
// The pixel size of the image file at `path`, its width and height swapped when `applyOrientation`
// and the file says it is shown turned by a quarter. An empty size when it cannot be read.
QSize sizeForImageSource(const QString& path, bool applyOrientation);
