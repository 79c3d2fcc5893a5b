#pragma once
// Moves an old "Presets" folder of the shared container into "Looks", where the look store keeps
// the user's looks. Runs at every launch; with nothing to move it only logs.
#include <QString>
#include <QStringList>

class RVPresetToLookMigrationService {
public:
    static void migratePresetsToLooks();
    static QStringList presetDirectoriesLocations();
    static QString userLibraryContainerPath();
    static void migrateForPresetDirectoryLocation(const QString& baseFolder);
};
