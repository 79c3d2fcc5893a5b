#include "RVLaunchOptions.h"

#include <QFileInfo>

RVLaunchOptions RVLaunchOptions::scan(const QStringList& arguments)
{
    RVLaunchOptions options;
    for (qsizetype i = 0; i < arguments.size(); ++i) {
        const QString& arg = arguments.at(i);
        if (arg == kRVWaitOption) {
            options.wait = true;
        } else if (arg == kRVExportPresetsOption) {
            options.exportPresets = true;  // its path is scanned like any other argument
        } else if (arg == kRVVersionOption) {
            options.version = true;
        } else if (arg == kRVAppBundlePathOption) {
            if (i + 1 >= arguments.size())
                break;
            options.appBundlePath = arguments.at(++i);
        }
    }
    return options;
}

bool RVIsFileMode(const QStringList& arguments)
{
    if (arguments.isEmpty())
        return false;
    for (const QString& arg : arguments) {
        const QFileInfo info(arg);
        if (arg.isEmpty() || !info.exists() || info.isDir())
            return false;
    }
    return true;
}

QStringList RVEditorArgumentsForFile(const QString& path)
{
    return {path, kRVLightroomPluginOwnerOption, kRVPluginModeOption};
}

QStringList RVEditorArgumentsForOptions(const QStringList& arguments)
{
    QStringList result;
    for (qsizetype i = 0; i < arguments.size(); ++i) {
        const QString& arg = arguments.at(i);
        if (arg == kRVWaitOption)
            continue;
        if (arg == kRVAppBundlePathOption) {
            ++i;  // its path stays with the launcher too
            continue;
        }
        result << arg;
    }
    result << kRVLightroomPluginOwnerOption << kRVPluginModeOption;
    return result;
}
