#pragma once
// Texture files named inside a stored edit. A saved state names a cached texture by its plain file
// name; read back, the name is resolved inside the edit's own resources folder. A path that leaves
// that folder ("/etc/passwd", "../../x") is refused: the texture is dropped, never read.
#include <QSet>
#include <QString>
#include <QVariantMap>

namespace RVTexturePaths {

// The file in `resourcesFolder` that `stored` names, or empty when it names none there. Accepted:
// a plain name, a path inside the folder, and the path of a folder of an earlier session whose file
// name is one of `cachedNames` (the edit's cached textures).
QString resolved(const QString& stored, const QString& resourcesFolder, const QSet<QString>& cachedNames);

// The state with every texture-overlay path written as a plain name (for saving) or resolved as
// above (for reading).
QVariantMap namedForSaving(const QVariantMap& state, const QString& resourcesFolder);
QVariantMap resolvedForReading(const QVariantMap& state, const QString& resourcesFolder, const QSet<QString>& cachedNames);

} // namespace RVTexturePaths
