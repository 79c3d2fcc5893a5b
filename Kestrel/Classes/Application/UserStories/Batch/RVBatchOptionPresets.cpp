/*
 * Lists, writes and deletes batch option presets, each a property list file whose place under its
 * folder gives the preset its name. Saving validates the name and then checks the resulting path
 * as well; deleting checks the path alone. The last used options go through the same save under a
 * fixed name.
 */
#include "RVBatchOptionPresets.h"

#include "RVCore/RVFileNameValidator.h"
#include "RVFoundation/RVBundle.h"
#include "RVFoundation/RVLog.h"
#include "RVFoundation/RVPropertyList.h"
#include "RVFoundation/RVSharedContainer.h"

#include <QDir>
#include <QDirIterator>
#include <QFileInfo>

#include <algorithm>

QString RVBatchOptionPresets::presetsFolderPath()
{
    // The folder is created on each call if missing, so saving can write into it at once.
    const QString path = QDir(RVSharedContainer::containerDirectory()).filePath(QStringLiteral("BatchPresets"));
    QDir().mkpath(path);
    return path;
}

QString RVBatchOptionPresets::builtInPresetsFolderPath()
{
    return QDir(RVBundle::resourcesPath()).filePath(QStringLiteral("Batch Options Presets"));
}

QList<RVBatchOptionPreset> RVBatchOptionPresets::presetsFromPath(const QString& folder)
{
    QList<RVBatchOptionPreset> out;
    if (!QFileInfo(folder).isDir())
        return out;
    QDirIterator it(folder, {QStringLiteral("*.") + kRVBatchOptionsPresetExtension}, QDir::Files, QDirIterator::Subdirectories);
    const QDir root(folder);
    while (it.hasNext()) {
        const QString path = it.next();
        if (!RVFileNameValidator::isInsideFolder(path, folder))
            continue;   // a link out of the folder
        const RVPropertyListResult r = RVPropertyList::readFile(path);
        // A readable property list whose top level is not a dictionary is skipped as well.
        if (!r.ok() || r.value.typeId() != QMetaType::QVariantMap)
            continue;
        RVBatchOptionPreset preset;
        preset.options = RVBatchOptions::fromPropertyList(r.value.toMap());
        const QString relative = root.relativeFilePath(path);
        // The path replaces any name stored in the file, so a renamed file is a renamed preset.
        // "Web/Small.rvbatchpreset" loses its extension and dot and is listed as "Web/Small".
        preset.options.name = relative.left(relative.size() - kRVBatchOptionsPresetExtension.size() - 1);
        // In the app sandbox results always go to a chosen folder.
        if (qEnvironmentVariableIsSet("APP_SANDBOX_CONTAINER_ID"))
            preset.options.chooseFolder = true;
        preset.filePath = path;
        out.append(preset);
    }
    std::sort(out.begin(), out.end(), [](const auto& a, const auto& b) { return a.options.name.localeAwareCompare(b.options.name) < 0; });
    return out;
}

bool RVBatchOptionPresets::saveBatchOptionsPreset(const RVBatchOptions& options, QString* error)
{
    // The validated name may differ from the one given; it is used for both the file and the
    // stored name, so the two agree.
    const QString name = RVFileNameValidator::validatedName(options.name);
    if (name.isEmpty()) {
        if (error)
            *error = QStringLiteral("\"%1\" cannot be used as a preset name.").arg(options.name);
        return false;
    }
    const QString folder = presetsFolderPath();
    const QString path = QDir(folder).filePath(name + QLatin1Char('.') + kRVBatchOptionsPresetExtension);
    if (!RVFileNameValidator::isInsideFolder(path, folder)) {
        if (error)
            *error = QStringLiteral("\"%1\" cannot be used as a preset name.").arg(options.name);
        return false;
    }
    RVBatchOptions stored = options;
    stored.name = name;
    return RVPropertyList::writeFile(path, stored.toPropertyList(), RVPropertyListFormat::Xml, error);
}

bool RVBatchOptionPresets::deletePreset(const RVBatchOptionPreset& preset)
{
    // Presets from the bundle lie outside this folder and are refused, as is a preset that was
    // never saved and has no path.
    if (preset.filePath.isEmpty() || !RVFileNameValidator::isInsideFolder(preset.filePath, presetsFolderPath()))
        return false;
    return QFile::remove(preset.filePath);
}

bool RVBatchOptionPresets::updateLastUsedPreset(const RVBatchOptions& options)
{
    // Works on a copy, so the caller's options keep their own name. The fixed name means each call
    // writes to the same file.
    RVBatchOptions last = options;
    last.name = RVBOLastUsedPresetName;
    last.saveOutputPath = true;
    return saveBatchOptionsPreset(last);
}
