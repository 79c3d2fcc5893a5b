#pragma once
// Option presets: named copies of the batch options, where results go included, stored one
// property list a file in the container's presets folder (and read, never written, from the
// bundle's).
#include "RVBatchOptions.h"

#include <QList>
#include <QString>

inline const QString kRVBatchOptionsPresetExtension = QStringLiteral("rvbatchpreset");
inline const QString RVBOLastUsedPresetName = QStringLiteral("Last Used");

struct RVBatchOptionPreset {
    RVBatchOptions options;   // options.name is the preset's name
    QString filePath;         // where it was read from; empty for one not yet saved
};

class RVBatchOptionPresets {
public:
    static QString presetsFolderPath();       // in the container, made on first use
    static QString builtInPresetsFolderPath();

    // Every preset file under `folder` (subfolders too, their path in the name), sorted by name;
    // unreadable files are skipped.
    static QList<RVBatchOptionPreset> presetsFromPath(const QString& folder);
    // Writes `options` under its (validated) name; false for a name that is not one safe file name.
    static bool saveBatchOptionsPreset(const RVBatchOptions& options, QString* error = nullptr);
    // Removes the preset's file when it lies in the user's presets folder.
    static bool deletePreset(const RVBatchOptionPreset& preset);
    static bool updateLastUsedPreset(const RVBatchOptions& options);
};
