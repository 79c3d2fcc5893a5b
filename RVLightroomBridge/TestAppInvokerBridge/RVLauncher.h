#pragma once
// Finds the editor's bundle and starts its executable, optionally waiting for it to end.
// The editor is always started from an argument vector, never through a shell.
#include <QString>
#include <QStringList>

class RVLauncher {
public:
    // The editor's bundle identifier.
    static QString targetedAppId();
    // The editor's bundle as the system knows it: the bundle this launcher is installed in
    // ($RV_BUNDLE_DIR, else the launcher's own folder) when its identifier is the editor's;
    // empty otherwise.
    static QString targetedAppURL();

    // The bundle's "CFBundleIdentifier", empty when `bundlePath` holds no readable bundle.
    static QString bundleIdentifierAt(const QString& bundlePath);
    // True when the bundle at `bundlePath` is the editor (identifier compared ignoring case).
    static bool isTargetedApp(const QString& bundlePath);
    // The editor's executable inside a bundle.
    static QString executablePathInBundle(const QString& bundlePath);

    // Starts the editor at `bundlePath` with `arguments`. Silent: run as a plain child that shares
    // the launcher's terminal. Otherwise: a new instance in its own session, detached from the
    // launcher's standard streams, as a desktop launch would be. When `waitUntilFinish`, returns
    // only after that process has ended. False (with the log line) only when it could not start.
    bool launchApplicationAtURL(const QString& bundlePath, const QStringList& arguments, bool waitUntilFinish,
                                bool silent);

    // Why the last launch failed, for the caller's report.
    QString lastError() const { return m_lastError; }

private:
    QString m_lastError;
};
