/*
 * Lists the entries of the "Looks" folder in name order and writes them as an XML property list; a
 * missing or empty folder still gives a file, with an empty list.
 */
#include "RVPresetsInfoExport.h"

#include "RVFoundation/RVContainer.h"
#include "RVFoundation/RVLog.h"
#include "RVFoundation/RVPropertyList.h"

#include <QDir>
#include <QFileInfo>

namespace RVPresetsInfoExport {

bool storePresetsInfoToPath(const QString& path)
{
    QVariantList looks;
    const QDir folder(QDir(RVContainer::containerDirectory()).filePath(QStringLiteral("Looks")));
    // Folders count as well as files. Only the last suffix is dropped: "Warm.v2.look" is listed as
    // "Warm.v2".
    for (const QFileInfo& entry : folder.entryInfoList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name))
        looks.append(entry.completeBaseName());
    QString error;
    if (!RVPropertyList::writeFile(path, QVariantMap{{QStringLiteral("Looks"), looks}}, RVPropertyListFormat::Xml, &error)) {
        RV_LOG_ERROR(QStringLiteral("could not write the presets information to %1: %2").arg(path, error));
        return false;
    }
    return true;
}

} // namespace RVPresetsInfoExport
