/*
 * Lists, selects and imports DCP camera profiles kept as files in folders. Both profile lists are
 * read from disk on each call, and the default for a camera is looked up in defaults.plist inside
 * the user folder. The text that cameraKey() builds serves both as the file name prefix for
 * installed profiles and as the key in that plist, so the two stay in step. New files come from
 * copying a DCP into the user folder or from extracting the profile of a DNG.
 */
#include "RVCore/RVDCPHelper.h"

#include "RVCore/RVFileNameValidator.h"
#include "RVFoundation/RVBundle.h"
#include "RVFoundation/RVSharedContainer.h"
#include "RVFoundation/RVLog.h"
#include "RVFoundation/RVPropertyList.h"

#include "exifscan/ERDCPProfile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace {
const QString kPath = QStringLiteral("RVDCPPathKey");
const QString kName = QStringLiteral("RVDCPNameKey");

// completeBaseName() drops just the last suffix, so "Maker X1.v2.dcp" is listed as "Maker X1.v2".
// A folder that does not exist gives an empty list.
QVariantList profilesIn(const QString& folder)
{
    QVariantList out;
    for (const auto& file : QDir(folder).entryList({QStringLiteral("*.dcp"), QStringLiteral("*.DCP")}, QDir::Files, QDir::Name))
        out << QVariantMap{{kPath, QDir(folder).filePath(file)}, {kName, QFileInfo(file).completeBaseName()}};
    return out;
}

QString defaultsPath() { return QDir(RVDCPHelper::userDCPsPath()).filePath(QStringLiteral("defaults.plist")); }
// Both parts are trimmed, so " Maker" and "X1 " give "Maker X1". Changing this form would orphan
// the defaults already stored.
QString cameraKey(const QString& camera, const QString& model) { return camera.trimmed() + QLatin1Char(' ') + model.trimmed(); }
} // namespace

QString RVDCPHelper::userDCPsPath()
{
    const QString path = QDir(RVSharedContainer::containerDirectory()).filePath(QStringLiteral("CameraProfiles"));
    QDir().mkpath(path);
    return path;
}

QString RVDCPHelper::systemDCPsPath()
{
    return QDir(RVBundle::resourcesPath()).filePath(QStringLiteral("CameraProfiles"));
}

QVariantList RVDCPHelper::userDCPs() { return profilesIn(userDCPsPath()); }
void RVDCPHelper::reloadUserDCPs() {}   // read afresh on every call

QVariantList RVDCPHelper::getSystemDCPsForCameraName(const QString& cameraName, const QString& model)
{
    const QString prefix = cameraKey(cameraName, model);
    QVariantList out;
    for (const auto& p : profilesIn(systemDCPsPath()))
        if (p.toMap().value(kName).toString().startsWith(prefix, Qt::CaseInsensitive))
            out << p;
    return out;
}

// The whole dictionary is read, edited and written back, which keeps the other cameras' defaults.
// An empty info removes this camera's entry.
void RVDCPHelper::setAsDefaultDcpInfo(const QVariantMap& info, const QString& cameraName, const QString& model)
{
    QVariantMap defaults = RVPropertyList::readDictionary(defaultsPath());
    if (info.isEmpty())
        defaults.remove(cameraKey(cameraName, model));
    else
        defaults.insert(cameraKey(cameraName, model), info);
    RVPropertyList::writeFile(defaultsPath(), defaults);
}

QVariantMap RVDCPHelper::defaultDcpInfoForCameraName(const QString& cameraName, const QString& model)
{
    return RVPropertyList::readDictionary(defaultsPath()).value(cameraKey(cameraName, model)).toMap();
}

QString RVDCPHelper::copyDcpAtPath(const QString& path, const QString& name)
{
    QString fileName = RVFileNameValidator::validatedName(name);
    if (fileName.isEmpty() || !QFileInfo(path).isFile())
        return {};
    if (!fileName.endsWith(QLatin1String(".dcp"), Qt::CaseInsensitive))
        fileName += QStringLiteral(".dcp");
    const QString target = QDir(userDCPsPath()).filePath(fileName);
    // This test must come before the removal below: when the source already is the target,
    // removing it would delete the profile being copied. A target that does not exist has an empty
    // canonical path and so never matches.
    if (QFileInfo(target).canonicalFilePath() == QFileInfo(path).canonicalFilePath())
        return target;
    // QFile::copy does not overwrite, so an existing profile of that name has to go first.
    QFile::remove(target);
    if (!QFile::copy(path, target)) {
        RV_LOG_ERROR(QStringLiteral("!QFile::copy(%1, %2)").arg(path, target));
        return {};
    }
    return target;
}

bool RVDCPHelper::extractDcpFromDng(const QString& dngPath, const QString& savePath)
{
    exifscan::ERDCPProfile profile;
    if (exifscan::readDCPProfile(QFile::encodeName(dngPath).toStdString(), profile) != exifscan::ERDCPReadResult::Read)
        return false;
    // A DNG without a profile name still gives one: its own file name.
    if (profile.name.empty())
        profile.name = QFileInfo(savePath).completeBaseName().toStdString();
    if (!exifscan::writeDCPProfile(profile, QFile::encodeName(savePath).toStdString())) {
        RV_LOG_ERROR(QStringLiteral("!writeDCPProfile(%1)").arg(savePath));
        // A failed write may leave a partial file, which would otherwise be listed as a profile if
        // it lies in a profile folder.
        QFile::remove(savePath);
        return false;
    }
    return true;
}
