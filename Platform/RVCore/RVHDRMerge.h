#pragma once
// The core framework's HDR operations for the merge screens: sorting brackets by exposure and
// merging them into one file. Both run off the main thread and answer on it.
#include "RVCore/Protocols/RVHDRSettingsProtocol.h"

#include <QList>
#include <QString>
#include <QUrl>

#include <functional>

namespace RVHDRMerge {

// The URLs sorted by exposure (lowest first) with the exposure of each, same order; both empty when
// no file carries its exposure. A file without one among others that do counts as 0 EV.
using SortCompletion = std::function<void(QList<QUrl> sorted, QList<double> evs)>;
void sortUrlsByEvsWithCompletion(const QList<QUrl>& urls, SortCompletion completion);
// The same, synchronously (on the calling thread).
void sortUrlsByEvs(const QList<QUrl>& urls, QList<QUrl>* sorted, QList<double>* evs);

// Merges the brackets (in the given order, with their exposures) with the settings into a 16-bit
// TIFF at `outputPath`, carrying the EXIF of `metadataPath`. The completion gets an empty error on success.
using MergeCompletion = std::function<void(QString error)>;
void mergeBrackets(const QList<QUrl>& urls, const QList<double>& evs, const RVHDRSettingsProtocol& settings,
                   const QString& outputPath, const QString& metadataPath, MergeCompletion completion);

} // namespace RVHDRMerge
