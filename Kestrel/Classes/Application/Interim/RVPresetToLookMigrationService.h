#pragma once
// Moves the container's old "Presets" folder into "Looks" at launch. The looks issue brings the
// migration itself; until then there is nothing of an older version to move on this platform.
class RVPresetToLookMigrationService {
public:
    static void migratePresetsToLooks() {}
};
