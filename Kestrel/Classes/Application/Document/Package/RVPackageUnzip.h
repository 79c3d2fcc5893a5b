#pragma once
// Unpacks a zipped package in the background (`RVBackgroundWork`), the sheet naming the file.
#include "RVCore/RVZipArchiveHelper.h"

#include <QString>

#include <functional>

namespace RVPackageUnzip {

// Runs `extract` (an unzip given the job to pass on); the sheet names the file `name`. Answers
// what `extract` answered; `failure` tells why it failed.
bool run(const std::function<bool(RVZipExtraction& job)>& extract, const QString& name, RVZipFailure* failure);

// The sheet's title while `name` is read.
QString openingTitle(const QString& name);

} // namespace RVPackageUnzip
