#pragma once
// The editor's executable run as a user would start it: its log is watched for the lines a step
// ends with, its screen can be photographed (under a virtual display), and it is asked to quit as
// the session would.
#include <QProcess>
#include <QString>
#include <QStringList>

class EditorProcess {
public:
    EditorProcess();
    ~EditorProcess();

    // `platform`: "offscreen", or "xcb" for the display the test runs under.
    void start(const QStringList& arguments, const QString& platform = QStringLiteral("offscreen"),
               const QString& logLevel = QStringLiteral("info"));
    // Waits until the log has a line containing `text`; false after `seconds`.
    bool waitForLog(const QString& text, double seconds = 30);
    // Lets the event loop of the editor run for `seconds` of real time (for painting).
    void settle(double seconds);
    // The whole screen as a PNG in the test output folder; its path, empty on failure.
    QString screenshot(const QString& name);
    // Runs xdotool with `arguments` against the display (pointer and keys as a user gives them).
    bool xdotool(const QStringList& arguments);
    // The termination request of the session; the exit status, -1 when it did not end normally.
    int terminate(double seconds = 10);

    QString log() const { return m_log; }
    QString output() const { return m_out; }

private:
    void readAvailable();

    QProcess m_process;
    QString m_log;
    QString m_out;
};

// Whether the test runs with an X display (under xvfb-run).
bool hasDisplay();
