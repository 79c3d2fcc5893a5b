#include "EditorProcess.h"

#include "TestPaths.h"

#include <QDeadlineTimer>
#include <QProcessEnvironment>

#include <csignal>

EditorProcess::EditorProcess() = default;

EditorProcess::~EditorProcess()
{
    if (m_process.state() != QProcess::NotRunning) {
        m_process.kill();
        m_process.waitForFinished(5000);
    }
}

void EditorProcess::start(const QStringList& arguments, const QString& platform, const QString& logLevel)
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("RV_LOG_LEVEL"), logLevel);
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), platform);
    m_process.setProcessEnvironment(env);   // the homes point where the test's ScopedHome put them
    m_process.start(qEnvironmentVariable("RV_BUNDLE_DIR") + QStringLiteral("/CorvaneVarion"), arguments);
    m_process.waitForStarted(10000);
}

void EditorProcess::readAvailable()
{
    m_log += QString::fromLocal8Bit(m_process.readAllStandardError());
    m_out += QString::fromLocal8Bit(m_process.readAllStandardOutput());
}

bool EditorProcess::waitForLog(const QString& text, double seconds)
{
    QDeadlineTimer deadline(qint64(seconds * 1000));
    for (;;) {
        readAvailable();
        if (m_log.contains(text))
            return true;
        if (deadline.hasExpired() || m_process.state() == QProcess::NotRunning)
            return false;
        m_process.waitForReadyRead(int(std::min<qint64>(200, std::max<qint64>(1, deadline.remainingTime()))));
    }
}

void EditorProcess::settle(double seconds)
{
    QDeadlineTimer deadline(qint64(seconds * 1000));
    while (!deadline.hasExpired() && m_process.state() != QProcess::NotRunning)
        m_process.waitForReadyRead(int(std::max<qint64>(1, deadline.remainingTime())));
    readAvailable();
}

QString EditorProcess::screenshot(const QString& name)
{
    const QString path = rvtest::outputPath(name);
    const int status = QProcess::execute(QStringLiteral("import"), {QStringLiteral("-window"), QStringLiteral("root"), path});
    return status == 0 ? path : QString();
}

bool EditorProcess::xdotool(const QStringList& arguments)
{
    return QProcess::execute(QStringLiteral("xdotool"), arguments) == 0;
}

int EditorProcess::terminate(double seconds)
{
    if (m_process.state() == QProcess::NotRunning)
        return m_process.exitStatus() == QProcess::NormalExit ? m_process.exitCode() : -1;
    ::kill(pid_t(m_process.processId()), SIGTERM);
    if (!m_process.waitForFinished(int(seconds * 1000)))
        return -1;
    readAvailable();
    return m_process.exitStatus() == QProcess::NormalExit ? m_process.exitCode() : -1;
}

bool hasDisplay()
{
    return !qEnvironmentVariableIsEmpty("DISPLAY");
}
