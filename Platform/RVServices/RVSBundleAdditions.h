#pragma once
// The application's resource bundle, its property lists, and the defaults helpers of the framework.
#include <QString>
#include <QStringList>
#include <QVariantMap>

#include <functional>

class RVUserDefaults;

// The defaults key under which the system's file dialogs remember the last folder.
extern const QString RVSystemDefaultKeyFroRecentlyOpenedDirectory;

namespace RVSBundleAdditions {

// The application's resource folder (the same inside the photo-library extension).
QString appBundle();
// The dictionary of Resources/<name>.plist; empty when missing, unreadable or not a dictionary.
QVariantMap dictionaryFromPlistNamed(const QString& name);
// The shared container folder.
QString rvAppContainerPath();

} // namespace RVSBundleAdditions

// Runs `block`, then puts back the values `keys` had before it (removing those that had none).
void performBlock(RVUserDefaults& defaults, const std::function<void()>& block, const QStringList& andRestoreObjectsForKeys);
