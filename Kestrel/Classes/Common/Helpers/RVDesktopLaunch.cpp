/*
 * Starts helper programs without waiting for them to end and falls back step by step when one
 * fails. To reveal a file it tries gdbus first, then xdg-open on the folder, then an alert. Each
 * fallback can be reached in two ways: at once, when runLauncher() returns false, or later, from
 * the failure callback when the program ends badly. The two exclude each other, so a step is not
 * taken twice for one failure.
 */
#include "Common/Helpers/RVDesktopLaunch.h"

#include "RVFoundation/RVLog.h"

#include "RVServices/RVSLocalization.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QMessageBox>
#include <QPointer>
#include <QProcess>
#include <QStandardPaths>
#include <QUrl>
#include <QWidget>

namespace RVDesktopLaunch {

bool runLauncher(const QString& program, const QStringList& arguments, std::function<void()> failed)
{
    if (program.isEmpty())
        return false;
    // The application owns the process because it outlives this call; it deletes itself once it
    // has finished or failed to start.
    auto* process = new QProcess(QCoreApplication::instance());
    process->setProgram(program);
    process->setArguments(arguments);
    // The launcher gets no input and its output is dropped, but its error messages still appear on
    // the application's own error stream.
    process->setStandardInputFile(QProcess::nullDevice());
    process->setStandardOutputFile(QProcess::nullDevice());
    process->setProcessChannelMode(QProcess::ForwardedErrorChannel);
    auto reported = std::make_shared<bool>(false);
    const auto report = [process, reported, failed, program](const QString& why) {
        if (*reported)
            return;
        *reported = true;
        // Both texts go in through one arg() call, so a "%2" within the program path is not taken
        // for a placeholder.
        RV_LOG_WARNING(QStringLiteral("%1 did not do its work: %2").arg(program, why));
        if (failed)
            failed();
    };
    QObject::connect(process, &QProcess::finished, process, [process, report](int code, QProcess::ExitStatus status) {
        // A crash counts as a failure whatever its code is.
        if (status != QProcess::NormalExit || code != 0)
            report(QStringLiteral("exit status %1").arg(code));
        process->deleteLater();
    });
    process->start();
    // Blocks the caller for up to 5 seconds, though only until the program has started. On failure
    // the callback is not run: the false result is the only report, and the caller does its own
    // fallback.
    if (!process->waitForStarted(5000)) {
        RV_LOG_WARNING(QStringLiteral("%1 could not be started: %2").arg(program, process->errorString()));
        process->deleteLater();
        return false;
    }
    return true;
}

namespace {

void tellNotShown(QWidget* window, const QString& path)
{
    auto* alert = new QMessageBox(window);
    // open() returns at once, so the alert has to delete itself when closed.
    alert->setAttribute(Qt::WA_DeleteOnClose);
    alert->setIcon(QMessageBox::Warning);
    alert->setText(RVSLocalization::localizedStringForKey(QStringLiteral("The file could not be shown.")));
    alert->setInformativeText(
        RVSLocalization::localizedStringForKey(QStringLiteral("No file manager is set up to show %1.")).arg(path));
    alert->addButton(RVSLocalization::localizedStringForKey(QStringLiteral("OK")), QMessageBox::AcceptRole);
    // With no window to attach to, the alert blocks the whole application instead.
    alert->setWindowModality(window ? Qt::WindowModal : Qt::ApplicationModal);
    alert->open();
    RV_LOG_WARNING(QStringLiteral("no file manager showed %1").arg(path));
}

} // namespace

bool revealInFileManager(const QString& path, QWidget* window)
{
    const QFileInfo info(path);
    if (path.isEmpty() || !info.exists())
        return false;
    const QString absolute = info.absoluteFilePath();
    // The fallback opens a folder: a directory opens itself, while /a/b.png opens /a.
    const QString folder = info.isDir() ? absolute : info.absolutePath();
    // The launcher may fail after the window has been closed. The guarded pointer is then null and
    // the alert appears without a parent.
    QPointer<QWidget> owner(window);
    const auto notShown = [owner, absolute] { tellNotShown(owner, absolute); };
    const auto openFolder = [folder, notShown] {
        const QString opener = QStandardPaths::findExecutable(QStringLiteral("xdg-open"));
        if (opener.isEmpty() || !runLauncher(opener, {folder}, notShown))
            notShown();
    };
    // The address goes inside a quoted D-Bus string: its quote and backslash are escaped as well.
    QByteArray uri = QUrl::fromLocalFile(absolute).toEncoded();
    uri.replace('\'', "%27").replace('\\', "%5C");
    const QString gdbus = QStandardPaths::findExecutable(QStringLiteral("gdbus"));
    const QStringList showItems{QStringLiteral("call"), QStringLiteral("--session"), QStringLiteral("--dest"),
                                QStringLiteral("org.freedesktop.FileManager1"), QStringLiteral("--object-path"),
                                QStringLiteral("/org/freedesktop/FileManager1"), QStringLiteral("--method"),
                                QStringLiteral("org.freedesktop.FileManager1.ShowItems"),
                                QStringLiteral("['%1']").arg(QString::fromLatin1(uri)), QStringLiteral("")};
    RV_LOG_INFO(QStringLiteral("showing %1 in the file manager").arg(absolute));
    // True here means only that gdbus started. If it later exits with an error, for instance
    // because no file manager answers on the bus, openFolder runs then.
    if (!gdbus.isEmpty() && runLauncher(gdbus, showItems, openFolder))
        return true;
    openFolder();
    return true;
}

} // namespace RVDesktopLaunch
