#pragma once
// Unpacks a zipped package on a worker thread. On the main thread the event loop keeps running
// meanwhile (the window repaints, quit requests arrive) and a longer extraction shows the
// percentage sheet, whose cancel button stops it.
#include "RVCore/RVZipArchiveHelper.h"

#include <QString>

namespace RVPackageUnzip {

// As RVZipArchiveHelper::unzipArchive; `title` heads the progress sheet.
bool unzipArchive(const QString& zipPath, const QString& target, const QString& title, QString* error,
                  RVZipFailure* failure);

} // namespace RVPackageUnzip
