#include "Common/Helpers/RVDesktopLaunch.h"

#include "RVFoundation/RVLog.h"

#include <QCoreApplication>
#include <QProcess>

namespace RVDesktopLaunch {

bool runLauncher(const QString& program, const QStringList& arguments, std::function<void()> failed)
{
    if (program.isEmpty())
        return false;
    auto* process = new QProcess(QCoreApplication::instance());
    process->setProgram(program);
    process->setArguments(arguments);
    process->setStandardInputFile(QProcess::nullDevice());
    process->setStandardOutputFile(QProcess::nullDevice());
    process->setProcessChannelMode(QProcess::ForwardedErrorChannel);
    auto reported = std::make_shared<bool>(false);
    const auto report = [process, reported, failed, program](const QString& why) {
        if (*reported)
            return;
        *reported = true;
        RV_LOG_WARNING(QStringLiteral("%1 did not do its work: %2").arg(program, why));
        if (failed)
            failed();
    };
    QObject::connect(process, &QProcess::finished, process, [process, report](int code, QProcess::ExitStatus status) {
        if (status != QProcess::NormalExit || code != 0)
            report(QStringLiteral("exit status %1").arg(code));
        process->deleteLater();
    });
    process->start();
    if (!process->waitForStarted(5000)) {
        RV_LOG_WARNING(QStringLiteral("%1 could not be started: %2").arg(program, process->errorString()));
        process->deleteLater();
        return false;
    }
    return true;
}

} // namespace RVDesktopLaunch
