#pragma once
// Unpacks a zipped package on a worker thread. On the main thread the event loop keeps running
// meanwhile (the window repaints, quit requests arrive) and a longer extraction shows the
// percentage sheet, whose cancel button stops it.
#include "RVCore/RVZipArchiveHelper.h"

#include <QString>

#include <functional>

namespace RVPackageUnzip {

// Runs `extract` (an unzip given the job to pass on) as described above; the sheet names the file
// `name`. Answers what `extract` answered; `failure` tells why it failed.
bool run(const std::function<bool(RVZipExtraction& job)>& extract, const QString& name, RVZipFailure* failure);

} // namespace RVPackageUnzip
