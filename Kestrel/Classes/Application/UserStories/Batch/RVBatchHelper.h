#pragma once
// The size check every picked file passes before it enters the batch list.
#include <QSizeF>
#include <QString>

class RVBatchHelper {
public:
    static constexpr double kMinimumImageSide = 50;
    // False only for a file whose pixel size is known and below the minimum on a side.
    static bool validateSizeForPath(const QString& path);
    // The stored (unoriented) pixel size of the file's first image; 0×0 when unknown.
    static QSizeF sizeForImagePath(const QString& path);
};
