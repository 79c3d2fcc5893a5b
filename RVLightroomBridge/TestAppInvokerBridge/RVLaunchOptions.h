#pragma once
// The launcher's own command line and the arguments it hands to the editor.
#include <QString>
#include <QStringList>

inline const QString kRVWaitOption = QStringLiteral("-RVWait");
inline const QString kRVExportPresetsOption = QStringLiteral("-RVExportPresets");
inline const QString kRVVersionOption = QStringLiteral("-RVVersion");
inline const QString kRVAppBundlePathOption = QStringLiteral("-RVAppBundlePath");
inline const QString kRVLightroomPluginOwnerOption = QStringLiteral("-RVLightroomPluginOwner");
inline const QString kRVPluginModeOption = QStringLiteral("-RVPluginMode");

struct RVLaunchOptions {
    bool wait = false;
    bool exportPresets = false;
    bool version = false;
    QString appBundlePath;  // empty when not given

    // `arguments` are the program's arguments after its own name. Options are whole, case-sensitive
    // arguments; "-RVAppBundlePath" as the last argument takes no path.
    static RVLaunchOptions scan(const QStringList& arguments);
};

// True when there is at least one argument and every one names an existing non-directory.
bool RVIsFileMode(const QStringList& arguments);

// The editor's arguments for one file of file mode.
QStringList RVEditorArgumentsForFile(const QString& path);

// The editor's arguments otherwise: every argument in its order, less "-RVWait" and
// "-RVAppBundlePath" with its path, then the Lightroom owner and plug-in mode options last.
QStringList RVEditorArgumentsForOptions(const QStringList& arguments);
