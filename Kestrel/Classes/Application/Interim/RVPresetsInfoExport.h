#pragma once
// Answers a launcher's "-RVExportPresets <path>": writes what looks the editor has to that path, as
// an XML property list {"Looks": [name, ...]} of the "Looks" folder of the shared container. The
// looks store of the core framework takes this over when it comes.
#include <QString>

namespace RVPresetsInfoExport {
// False (and logged) when the file cannot be written.
bool storePresetsInfoToPath(const QString& path);
}
