#pragma once
// Moves the container's old "Presets" folder into "Looks" at launch. A stand-in: no older version
// of this editor left anything to move on this platform.
class RVPresetToLookMigrationService {
public:
    static void migratePresetsToLooks() {}
};
