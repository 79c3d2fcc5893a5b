#pragma once
// The application bundle: a folder with the executables and Resources/. Found from $RV_BUNDLE_DIR,
// else the folder of the running executable.
#include <QString>
#include <QVariantMap>

namespace RVBundle {

QString bundlePath();
QString resourcesPath();                       // <bundle>/Resources
QString bundleIdentifier();                    // "CFBundleIdentifier" of Resources/Info.plist
QVariantMap infoDictionary();                  // Resources/Info.plist
// Resources/<name>.<type> (type may be empty or already in name); searches `subfolder` when given.
// Empty when the file does not exist.
QString pathForResource(const QString& name, const QString& type, const QString& subfolder = {});
// Every file of that type in a resource folder, sorted by name.
QStringList pathsForResourcesOfType(const QString& type, const QString& subfolder = {});

} // namespace RVBundle
