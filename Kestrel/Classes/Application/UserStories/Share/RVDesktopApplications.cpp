/*
 * Scans the desktop entries under each data folder's "applications" folder for programs that
 * declare a MIME type, and starts a chosen one on a file. applicationsForMimeType reads each entry
 * into a key table and has splitExec turn its command line into arguments. openFile later takes
 * such a result and prefers the gio launcher; without it, commandForFile puts the file into the
 * stored arguments and the program is started detached. No state is kept between calls, so each
 * listing reads the disk again.
 */
#include "RVDesktopApplications.h"

#include "Common/Helpers/RVDesktopLaunch.h"

#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QSet>
#include <QStandardPaths>
#include <QTextStream>
#include <QUrl>

#include <algorithm>

namespace {

QStringList defaultDataFolders()
{
    // Qt lists the user's own data folder before the system ones, and that order lets a user's
    // entry override a system entry of the same file name.
    return QStandardPaths::standardLocations(QStandardPaths::GenericDataLocation);
}

// The [Desktop Entry] group's keys (unlocalized).
QHash<QString, QString> readEntry(const QString& path)
{
    QHash<QString, QString> keys;
    QFile file(path);
    // An unreadable or oversized file gives an empty table; the caller then finds no Type and
    // skips the entry.
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text) || file.size() > 256 * 1024)
        return keys;
    QTextStream in(&file);
    bool inGroup = false;
    while (!in.atEnd()) {
        const QString line = in.readLine().trimmed();
        if (line.startsWith(QLatin1Char('['))) {
            // A later group such as "[Desktop Action New]" switches reading off again, so its own
            // Name and Exec cannot overwrite the main ones.
            inGroup = line == QLatin1String("[Desktop Entry]");
            continue;
        }
        if (!inGroup || line.startsWith(QLatin1Char('#')))
            continue;
        const qsizetype eq = line.indexOf(QLatin1Char('='));
        // Only the first "=" separates, so a value may contain more of them. Lines without one, or
        // with nothing before it, are dropped. A translated "Name[de]" is stored under that full
        // key and leaves "Name" alone.
        if (eq > 0)
            keys.insert(line.left(eq).trimmed(), line.mid(eq + 1).trimmed());
    }
    return keys;
}

} // namespace

QList<RVDesktopApplication> RVDesktopApplications::applicationsForMimeType(const QString& mimeType, const QStringList& dataFolders)
{
    QList<RVDesktopApplication> found;
    QSet<QString> seenIds, seenNames;
    for (const QString& folder : dataFolders.isEmpty() ? defaultDataFolders() : dataFolders) {
        const QDir dir(QDir(folder).filePath(QStringLiteral("applications")));
        for (const QFileInfo& info : dir.entryInfoList({QStringLiteral("*.desktop")}, QDir::Files, QDir::Name)) {
            // The first folder's entry of an id hides the later ones.
            if (seenIds.contains(info.fileName()))
                continue;
            // The id is recorded before the entry is checked, so a user's copy with Hidden=true
            // also suppresses the system entry of the same file name.
            seenIds.insert(info.fileName());
            const auto keys = readEntry(info.absoluteFilePath());
            if (keys.value(QStringLiteral("Type")) != QLatin1String("Application")
                || keys.value(QStringLiteral("NoDisplay")) == QLatin1String("true")
                || keys.value(QStringLiteral("Hidden")) == QLatin1String("true"))
                continue;
            // The list usually ends in a semicolon: "image/tiff;image/png;" gives two types and no
            // empty third. The comparison is exact.
            const QStringList types = keys.value(QStringLiteral("MimeType")).split(QLatin1Char(';'), Qt::SkipEmptyParts);
            if (!types.contains(mimeType))
                continue;
            RVDesktopApplication app{info.absoluteFilePath(), keys.value(QStringLiteral("Name")), splitExec(keys.value(QStringLiteral("Exec")))};
            if (app.name.isEmpty() || app.exec.isEmpty() || seenNames.contains(app.name))
                continue;
            // A name counts as taken only once its entry is accepted, so a rejected entry does not
            // block a later one with the same name.
            seenNames.insert(app.name);
            found.append(app);
        }
    }
    std::sort(found.begin(), found.end(), [](const auto& a, const auto& b) { return a.name.localeAwareCompare(b.name) < 0; });
    return found;
}

QStringList RVDesktopApplications::splitExec(const QString& exec)
{
    QStringList args;
    QString current;
    // `any` remembers that the current argument had quotes, so that "" survives as an empty
    // argument. For example, view "a b"c "" gives three arguments: view, a bc and an empty one.
    bool quoted = false, any = false;
    for (qsizetype i = 0; i < exec.size(); ++i) {
        const QChar c = exec[i];
        if (quoted) {
            // A backslash escapes the next character only inside quotes; outside them it is kept
            // as an ordinary character.
            if (c == QLatin1Char('\\') && i + 1 < exec.size()) {
                current += exec[++i];
            } else if (c == QLatin1Char('"')) {
                quoted = false;
            } else {
                current += c;
            }
        } else if (c == QLatin1Char('"')) {
            quoted = any = true;
        } else if (c.isSpace()) {
            if (any || !current.isEmpty())
                args << current;
            current.clear();
            any = false;
        } else {
            current += c;
        }
    }
    // An unclosed quote makes the whole line invalid; the empty list makes applicationsForMimeType
    // leave the application out.
    if (quoted)
        return {};
    if (any || !current.isEmpty())
        args << current;
    return args;
}

QStringList RVDesktopApplications::commandForFile(const RVDesktopApplication& application, const QString& file)
{
    QStringList command;
    bool placed = false;
    for (const QString& arg : application.exec) {
        if (arg == QLatin1String("%f") || arg == QLatin1String("%F")) {
            command << file;
            placed = true;
        } else if (arg == QLatin1String("%u") || arg == QLatin1String("%U")) {
            command << QUrl::fromLocalFile(file).toString();
            placed = true;
        } else if (arg.size() == 2 && arg[0] == QLatin1Char('%')) {
            continue;   // %i, %c, %k and the deprecated codes
        } else {
            QString plain = arg;
            plain.replace(QLatin1String("%%"), QLatin1String("%"));
            command << plain;
        }
    }
    // An entry without a file code still gets the file, as its last argument. An empty command
    // stays empty, because openFile takes that as having nothing to run.
    if (!placed && !command.isEmpty())
        command << file;
    return command;
}

bool RVDesktopApplications::openFile(const RVDesktopApplication& application, const QString& file,
                                     std::function<void(const QString&)> failed, QString* error)
{
    // `error` is written without a check, so the caller must pass a valid pointer; `failed` may be
    // empty.
    const QString gio = QStandardPaths::findExecutable(QStringLiteral("gio"));
    QStringList command = gio.isEmpty() ? commandForFile(application, file)
                                        : QStringList{gio, QStringLiteral("launch"), application.desktopFile, file};
    if (command.isEmpty()) {
        *error = QStringLiteral("\"%1\" has no command line.").arg(application.name);
        return false;
    }
    const QString program = command.takeFirst();
    if (!gio.isEmpty()) {
        // gio ends once the application has started, and says when it could not.
        const QString name = application.name;
        // The name and callback are captured by value because the launcher may report after this
        // function has returned, when the references passed in may be gone.
        const auto notStarted = [failed, name] {
            if (failed)
                failed(QStringLiteral("\"%1\" could not be started.").arg(name));
        };
        if (!RVDesktopLaunch::runLauncher(program, command, notStarted)) {
            *error = QStringLiteral("\"%1\" could not be started.").arg(application.name);
            return false;
        }
        return true;
    }
    // On this path `failed` is never called: a failure to start is known at once and goes into
    // `error`.
    if (!QProcess::startDetached(program, command)) {
        *error = QStringLiteral("\"%1\" could not be started.").arg(application.name);
        return false;
    }
    return true;
}
