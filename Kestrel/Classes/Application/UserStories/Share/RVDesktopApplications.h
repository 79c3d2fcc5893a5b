#pragma once
// The desktop's applications that open a file type, from their desktop entries (the XDG data
// folders' "applications"), and how one is started on a file: `gio launch` when it is there,
// else the entry's command line with the file as one argument. Never through a shell.
#include <QString>
#include <QStringList>

#include <functional>

struct RVDesktopApplication {
    QString desktopFile;   // full path of the entry
    QString name;
    QStringList exec;      // the command line split into arguments, field codes kept
};

namespace RVDesktopApplications {

// The applications whose entries name the MIME type, by name, each once; hidden entries left out.
QList<RVDesktopApplication> applicationsForMimeType(const QString& mimeType, const QStringList& dataFolders = {});
// The entry's Exec line split as the desktop entry rules quote it; empty when malformed.
QStringList splitExec(const QString& exec);
// The program and arguments that open `file`: %f %F %u %U become the file, other field codes go.
QStringList commandForFile(const RVDesktopApplication& application, const QString& file);
// Starts the application on the file; false (with `error`) when it cannot be started, and `failed`
// later with an error when the desktop's launcher could not start it.
bool openFile(const RVDesktopApplication& application, const QString& file, std::function<void(const QString&)> failed,
              QString* error);

} // namespace RVDesktopApplications
