#include "RVServices/RVSPluginModeManager.h"

#include "RVFoundation/RVBoundedFile.h"
#include "RVFoundation/RVLocalFileName.h"
#include "RVFoundation/RVLog.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

namespace {

const QStringList kOptions = {
    QStringLiteral("-RVPluginMode"), QStringLiteral("-RVPhotoshopPluginOwner"), QStringLiteral("-RVElementsPluginOwner"),
    QStringLiteral("-RVLightroomPluginOwner"), QStringLiteral("-RVShouldProcessAutomatically"), QStringLiteral("-RVPresetPath"),
    QStringLiteral("-RVPluginOriginalImageName"), QStringLiteral("-RVExportPresets"),
};

// The process's own command line, also before the application object exists (the entry point
// answers an export-presets request without making one).
QStringList processArguments()
{
    if (QCoreApplication::instance())
        return QCoreApplication::arguments();
    QFile cmdline(QStringLiteral("/proc/self/cmdline"));
    if (!cmdline.open(QIODevice::ReadOnly))
        return {};
    QStringList args;
    // A file name that is not UTF-8 is kept as the bytes it is (through a stand-in), not decoded
    // into a name of no file.
    for (const QByteArray& arg : cmdline.readAll().split('\0'))
        args.append(RVLocalFileName::fromLocalBytes(arg));
    if (!args.isEmpty() && args.last().isEmpty())
        args.removeLast();   // the list ends with a terminator
    return args;
}

// A path given on the command line names a file in the folder the editor was started in: it is
// kept absolute, so it names the same file when stored in a document opened elsewhere.
QString absolutePath(const QString& path)
{
    return path.isEmpty() ? path : QDir::cleanPath(QFileInfo(path).absoluteFilePath());
}

} // namespace

RVSPluginModeManager& RVSPluginModeManager::sharedManager()
{
    static RVSPluginModeManager* manager = [] {
        auto* m = new RVSPluginModeManager;
        m->configureWithArguments(processArguments());
        return m;
    }();
    return *manager;
}

void RVSPluginModeManager::configureWithArguments(const QStringList& arguments)
{
    std::function<void()> terminate = std::move(m_terminate);
    *this = RVSPluginModeManager();
    m_terminate = std::move(terminate);

    auto valueAfter = [&](qsizetype& i) -> QString {
        // An option at the end, or followed by one of ours, has no value (a title may start with "-").
        if (i + 1 >= arguments.size() || kOptions.contains(arguments[i + 1]))
            return {};
        return arguments[++i];
    };
    for (qsizetype i = 1; i < arguments.size(); ++i) {
        const QString& arg = arguments[i];
        if (arg == QLatin1String("-RVPluginMode"))
            m_pluginMode = true;
        else if (arg == QLatin1String("-RVPhotoshopPluginOwner"))
            m_owner = RVPluginOwnerPhotoshop;
        else if (arg == QLatin1String("-RVElementsPluginOwner"))
            m_owner = RVPluginOwnerPhotoshopElements;
        else if (arg == QLatin1String("-RVLightroomPluginOwner"))
            m_owner = RVPluginOwnerLightroom;
        else if (arg == QLatin1String("-RVShouldProcessAutomatically"))
            m_processAutomatically = true;
        else if (arg == QLatin1String("-RVPresetPath"))
            m_presetPath = absolutePath(valueAfter(i));
        else if (arg == QLatin1String("-RVPluginOriginalImageName"))
            m_originalImageName = valueAfter(i);
        else if (arg == QLatin1String("-RVExportPresets"))
            m_exportPresetsPath = absolutePath(valueAfter(i));
        else if (arg.startsWith(QLatin1Char('-')))
            continue;   // someone else's option
        else if (!arg.isEmpty())
            m_imagePaths.append(absolutePath(arg));
    }
}

void RVSPluginModeManager::setPreset(const QString& name, const QString& identifier)
{
    m_presetName = name;
    m_presetID = identifier;
}

bool RVSPluginModeManager::isValidConditionsForPSSmartObject() const
{
    return m_pluginMode && (m_owner == RVPluginOwnerPhotoshop || m_owner == RVPluginOwnerPhotoshopElements)
           && !m_presetPath.isEmpty();
}

bool RVSPluginModeManager::psSmartObjectDataExists() const
{
    if (!isValidConditionsForPSSmartObject())
        return false;
    const QFileInfo info(m_presetPath);
    return info.isFile() && info.size() > 0;
}

QByteArray RVSPluginModeManager::smartPressetData(QString* error) const
{
    if (!psSmartObjectDataExists())
        return {};
    QByteArray data;
    QString reason;
    if (RVBoundedFile::read(m_presetPath, RVFileKind::PluginPreset, &data, &reason) && data.isEmpty())
        reason = QStringLiteral("%1: empty").arg(m_presetPath);
    if (data.isEmpty()) {
        RV_LOG_ERROR(QStringLiteral("cannot read the re-edit file: %1").arg(reason));
        if (error)
            *error = reason;
    }
    return data;
}

bool RVSPluginModeManager::storeSmartPressetData(const QByteArray& data)
{
    if (!isValidConditionsForPSSmartObject() || data.isEmpty())
        return false;
    if (m_storedEditLeftAsItWas) {
        RV_LOG_WARNING(QStringLiteral("the re-edit file %1 could not be read; it is left as it was").arg(m_presetPath));
        return false;
    }
    // Whole or not at all: the host replays this file on its next re-edit.
    QSaveFile file(m_presetPath);
    if (!file.open(QIODevice::WriteOnly) || file.write(data) != data.size() || !file.commit()) {
        RV_LOG_ERROR(QStringLiteral("cannot write the re-edit file %1: %2").arg(m_presetPath, file.errorString()));
        return false;
    }
    return true;
}

void RVSPluginModeManager::applyPluginMode()
{
    m_applied = true;
    RV_LOG_INFO(QStringLiteral("plug-in result written to %1").arg(savePath()));
}

void RVSPluginModeManager::cancelEditImage()
{
    m_cancelled = true;
    RV_LOG_INFO(QStringLiteral("plug-in edit cancelled"));
    if (m_terminate)
        m_terminate();
    else if (QCoreApplication::instance())
        QCoreApplication::quit();
}
