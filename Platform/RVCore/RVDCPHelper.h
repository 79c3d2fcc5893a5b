#pragma once
// Camera profiles (DCP files): installed ones in the bundle, the user's own in the container, and
// the per-camera default. A profile info is {"RVDCPPathKey", "RVDCPNameKey"}.
#include <QString>
#include <QVariantList>
#include <QVariantMap>

class RVDCPHelper {
public:
    static QString userDCPsPath();
    static QString systemDCPsPath();
    static QVariantList userDCPs();
    static void reloadUserDCPs();
    // Installed profiles whose file name starts with "<camera> <model>" (case-insensitive).
    static QVariantList getSystemDCPsForCameraName(const QString& cameraName, const QString& model);
    static void setAsDefaultDcpInfo(const QVariantMap& info, const QString& cameraName, const QString& model);
    static QVariantMap defaultDcpInfoForCameraName(const QString& cameraName, const QString& model);
    // Writes the camera profile a DNG file holds as a DCP file at `savePath`; false when the DNG
    // has no usable profile or the file cannot be written.
    static bool extractDcpFromDng(const QString& dngPath, const QString& savePath);
    // Copies into the user folder under a checked name (".dcp" added); the new path or empty.
    static QString copyDcpAtPath(const QString& path, const QString& name);
};
