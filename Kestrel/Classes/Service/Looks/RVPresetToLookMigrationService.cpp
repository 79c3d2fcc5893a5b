/*
 * Renames the Presets folder of each base location to Looks while no Looks folder exists, and
 * otherwise moves its entries across one at a time. An entry that cannot be moved stays behind
 * together with its folder, so a later run tries it again.
 */
#include "Service/Looks/RVPresetToLookMigrationService.h"

#include "RVFoundation/RVLog.h"
#include "RVFoundation/RVSharedContainer.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace {
// The isSymLink() test is needed because exists() follows links and answers false for a dangling
// one.
bool moveItem(const QString& from, const QString& to)
{
    // Never onto an existing entry: a clash keeps the old one where it is.
    if (QFileInfo::exists(to) || QFileInfo(to).isSymLink()) {
        RV_LOG_ERROR(QStringLiteral("cannot move %1: %2 exists").arg(from, to));
        return false;
    }
    if (!QFile::rename(from, to)) {
        RV_LOG_ERROR(QStringLiteral("cannot move %1 to %2").arg(from, to));
        return false;
    }
    return true;
}
} // namespace

QString RVPresetToLookMigrationService::userLibraryContainerPath()
{
    return RVSharedContainer::containerDirectory();
}

QStringList RVPresetToLookMigrationService::presetDirectoriesLocations()
{
    return {userLibraryContainerPath()};
}

void RVPresetToLookMigrationService::migrateForPresetDirectoryLocation(const QString& baseFolder)
{
    const QString oldFolder = QDir(baseFolder).filePath(QStringLiteral("Presets"));
    const QString newFolder = QDir(baseFolder).filePath(QStringLiteral("Looks"));
    const QFileInfo oldInfo(oldFolder);
    if (!oldInfo.isDir() || oldInfo.isSymLink()) {
        RV_LOG_INFO(QStringLiteral("no folder %1 to migrate").arg(oldFolder));
        return;
    }
    // Hidden and system entries are listed as well; left out, they would make the folder look
    // empty here and rmdir() would then refuse it.
    const QStringList entries = QDir(oldFolder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    if (!entries.isEmpty()) {
        bool moved = true;
        if (QFileInfo(newFolder).isDir()) {
            // The &= evaluates moveItem() for each entry, so one clash does not keep the others
            // from moving.
            for (const QString& entry : entries)
                moved &= moveItem(QDir(oldFolder).filePath(entry), QDir(newFolder).filePath(entry));
        } else {
            moved = moveItem(oldFolder, newFolder);
        }
        if (!moved)
            return;
    }
    // After a whole-folder rename the old path is gone, so only an empty or emptied folder is
    // removed here.
    if (QFileInfo::exists(oldFolder) && !QDir().rmdir(oldFolder))
        RV_LOG_ERROR(QStringLiteral("cannot remove %1").arg(oldFolder));
}

void RVPresetToLookMigrationService::migratePresetsToLooks()
{
    for (const QString& base : presetDirectoriesLocations())
        migrateForPresetDirectoryLocation(base);
}
