// The launcher run as Lightroom runs it, against a stub editor bundle whose executable records
// each start (its arguments and where its standard output goes) and can be held open.
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// Runs the built launcher as a child process and judges it by exit code, output and the starts
// recorded by a stub editor. StubEditor lays out a temporary bundle whose shell script appends to
// calls.txt; the tests read that file back through calls() and ended(). A hold file keeps a stub
// instance running until release(), which lets a test tell whether the launcher waits. Holds must
// be placed before the launcher starts, and records are polled because a detached editor may write
// after the launcher has returned.
const QString kOwner = QStringLiteral("-RVLightroomPluginOwner");
const QString kMode = QStringLiteral("-RVPluginMode");

// In the command substitution $$ is still the script's own process, so readlink reports the
// script's real output and not the pipe of the substitution. printf repeats its format for every
// argument, giving one line each. The -- lets basename take a first argument that begins with a
// dash. While the matching hold file exists the script sleeps, and its end line is written after
// that.
const char kStubScript[] = R"sh(#!/bin/sh
dir=$(dirname "$0")
rec="$dir/calls.txt"
out=$(readlink /proc/$$/fd/1)
# One write, so a reader never sees half a record.
printf '%s\n' "call:$out" "$@" >> "$rec"
hold="$dir/hold-$(basename -- "$1")"
while [ -e "$hold" ]; do sleep 0.02; done
printf 'end:%s\n' "$1" >> "$rec"
)sh";

// One start of the stub: the target of its standard output, such as /dev/null, and its arguments
// in the order received.
struct Call {
    QString standardOutput;
    QStringList arguments;
};

void writeText(const QString& path, const QByteArray& text)
{
    // The assertion leaves this helper but not the calling test, which goes on. An existing file
    // is truncated, and it is closed when f goes out of scope.
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly)) << path.toStdString();
    f.write(text);
}

class StubEditor {
public:
    // The identifier lets a test build a bundle the launcher should refuse; withExecutable=false
    // gives one that is accepted but has nothing to start.
    explicit StubEditor(const QString& identifier = QStringLiteral("com.corvane.varion"), bool withExecutable = true)
    {
        QDir().mkpath(m_dir.filePath(QStringLiteral("Resources")));
        writeText(m_dir.filePath(QStringLiteral("Resources/Info.plist")),
                  "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\"><dict>"
                  "<key>CFBundleIdentifier</key><string>" + identifier.toUtf8() + "</string></dict></plist>\n");
        if (withExecutable) {
            const QString exe = m_dir.filePath(QStringLiteral("CorvaneVarion"));
            writeText(exe, kStubScript);
            // Without the execute bit the script could not be started, and the bundle would behave
            // like the one without an executable.
            QFile::setPermissions(exe, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        }
    }
    ~StubEditor()
    {
        // Let any held instance finish before its folder goes.
        for (const QString& hold : QDir(m_dir.path()).entryList({QStringLiteral("hold-*")}))
            QFile::remove(m_dir.filePath(hold));
    }

    QString path() const { return m_dir.path(); }
    // The script tests for existence alone, so the file is empty. It is keyed by the first
    // argument, so two instances opening different files can be held separately.
    void hold(const QString& firstArgument) { writeText(holdPath(firstArgument), {}); }
    void release(const QString& firstArgument) { QFile::remove(holdPath(firstArgument)); }

    QList<Call> calls() const
    {
        // No file yet means that no start was recorded, which reads as an empty list.
        QFile f(m_dir.filePath(QStringLiteral("calls.txt")));
        QList<Call> result;
        if (!f.open(QIODevice::ReadOnly))
            return result;
        // Turns the lines "call:/dev/null", "-x", "end:-x" into one Call with the argument "-x".
        // Empty arguments are dropped, and an argument must not itself begin with "call:" or
        // "end:".
        for (const QString& line : QString::fromUtf8(f.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts)) {
            if (line.startsWith(QLatin1String("call:")))
                result.append({line.mid(5), {}});
            else if (!line.startsWith(QLatin1String("end:")) && !result.isEmpty())
                result.last().arguments << line;
        }
        return result;
    }
    bool ended(const QString& firstArgument) const
    {
        // The closing newline makes the match whole, so asking for "-flag" is not answered by an
        // end line for "-flag2". The full first argument is compared here, not just its file name
        // as for holds.
        QFile f(m_dir.filePath(QStringLiteral("calls.txt")));
        return f.open(QIODevice::ReadOnly) && f.readAll().contains("end:" + firstArgument.toUtf8() + '\n');
    }

private:
    QString holdPath(const QString& firstArgument) const
    {
        // Must give the same name as basename in the script: /tmp/x/first.jpg becomes
        // hold-first.jpg, and -flag becomes hold--flag.
        return m_dir.filePath(QStringLiteral("hold-") + QFileInfo(firstArgument).fileName());
    }
    QTemporaryDir m_dir;
};

QString launcherPath()
{
    return QStringLiteral(BRIDGE_PATH);
}

// Starts the launcher with `lookupBundle` as the bundle the system finds by identifier.
void startLauncher(QProcess& process, const QStringList& args, const QString& lookupBundle)
{
    // Starts from the full environment so that PATH and library settings survive, then overrides
    // two entries.
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("RV_BUNDLE_DIR"), lookupBundle);
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));  // no window can be shown
    process.setProcessEnvironment(env);
    process.start(launcherPath(), args);
    ASSERT_TRUE(process.waitForStarted());
}

struct Outcome {
    // Stays -1 for a launcher that did not exit normally, so a crash cannot pass for exit code 0
    // or 1.
    int status = -1;
    QByteArray out;
    QByteArray err;
};

Outcome runLauncher(const QStringList& args, const QString& lookupBundle)
{
    QProcess process;
    startLauncher(process, args, lookupBundle);
    // A timeout is recorded but does not return, so the caller still gets an Outcome.
    EXPECT_TRUE(process.waitForFinished(10000));
    return {process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1, process.readAllStandardOutput(),
            process.readAllStandardError()};
}

// Waits, bounded, until `done` holds or the process ends.
template <typename Condition>
bool waitUntil(QProcess& process, Condition done)
{
    QDeadlineTimer deadline(10000);
    while (!done()) {
        if (deadline.hasExpired())
            return false;
        // Pauses for up to 20 ms while letting QProcess handle the launcher's output and exit. The
        // end of the process does not by itself end the loop; the condition holding or ten seconds
        // passing does.
        process.waitForFinished(20);
    }
    return true;
}

// The variant for records that may appear after the launcher is gone, when there is no process
// left to watch. It gives up with false after ten seconds.
template <typename Condition>
bool waitUntil(Condition done)
{
    QProcess idle;
    QDeadlineTimer deadline(10000);
    while (!done()) {
        if (deadline.hasExpired())
            return false;
        idle.waitForFinished(20);
    }
    return true;
}

} // namespace

TEST(CorvaneVarionBridge, PrintsTheVersionAndStartsNothing)
{
    StubEditor editor;
    // The version option wins wherever it stands: alone, ahead of an export that would otherwise
    // run, and behind a bundle path that is valid.
    const QStringList cases[] = {
        {QStringLiteral("-RVVersion")},
        {QStringLiteral("-RVWait"), QStringLiteral("-RVVersion"), QStringLiteral("-RVExportPresets"), QStringLiteral("/tmp/p")},
        {QStringLiteral("-RVAppBundlePath"), editor.path(), QStringLiteral("-RVVersion")},
    };
    for (const QStringList& args : cases) {
        const Outcome outcome = runLauncher(args, editor.path());
        EXPECT_EQ(outcome.status, 0);
        // The bytes are compared exactly, so a trailing newline would fail.
        EXPECT_EQ(outcome.out, QByteArrayLiteral("1.0.11")) << args.join(' ').toStdString();
    }
    // One stub serves all three runs, so a single check at the end covers them.
    EXPECT_TRUE(editor.calls().isEmpty());
}

TEST(CorvaneVarionBridge, ForwardsThePluginOptionsToANewInstance)
{
    QTemporaryDir files;
    const QString image = files.filePath(QStringLiteral("photo.tif"));
    writeText(image, "II*\0");
    const QString folder = files.filePath(QStringLiteral("folder"));
    QDir().mkpath(folder);
    const QString missing = files.filePath(QStringLiteral("missing.tif"));

    // The owner and mode options are expected last, behind whatever is forwarded. A folder or a
    // missing file among the arguments keeps the list in a single start, while two existing files
    // are opened one by one in the test further down. A bundle path option with no value after it
    // is dropped.
    struct Case {
        const char* name;
        QStringList args;
        QStringList expected;
    } cases[] = {
        {"no arguments", {}, {kOwner, kMode}},
        {"one file", {image}, {image, kOwner, kMode}},
        {"file and folder", {image, folder}, {image, folder, kOwner, kMode}},
        {"missing file", {missing, image}, {missing, image, kOwner, kMode}},
        {"wait is not passed on", {QStringLiteral("-RVWait"), missing}, {missing, kOwner, kMode}},
        {"bundle path as the last argument", {missing, QStringLiteral("-RVAppBundlePath")}, {missing, kOwner, kMode}},
        {"options keep their order", {QStringLiteral("-x"), missing, QStringLiteral("-y")},
         {QStringLiteral("-x"), missing, QStringLiteral("-y"), kOwner, kMode}},
    };
    for (const Case& c : cases) {
        // A fresh stub for every case, so the count of one start below cannot include an earlier
        // case.
        StubEditor editor;
        const Outcome outcome = runLauncher(c.args, editor.path());
        EXPECT_EQ(outcome.status, 0) << c.name;
        // The launcher does not wait for the editor here, so the record may still be on its way
        // when it returns.
        ASSERT_TRUE(waitUntil([&] { return !editor.calls().isEmpty(); })) << c.name;
        const QList<Call> calls = editor.calls();
        ASSERT_EQ(calls.size(), 1) << c.name;
        EXPECT_EQ(calls[0].arguments, c.expected) << c.name;
        // The stub's output tells the two ways of starting apart: /dev/null for an independent
        // instance, the launcher's own output for a direct child.
        EXPECT_EQ(calls[0].standardOutput, QStringLiteral("/dev/null")) << c.name << ": not started as its own instance";
    }
}

TEST(CorvaneVarionBridge, UsesTheGivenBundleAndComparesItsIdentifierIgnoringCase)
{
    // The lookup by identifier would lead to a bundle that must be refused, so a start can come
    // only from the path given on the command line.
    StubEditor elsewhere(QStringLiteral("com.example.other"));
    StubEditor editor(QStringLiteral("COM.Corvane.VARION"));
    const Outcome outcome =
        runLauncher({QStringLiteral("-RVAppBundlePath"), editor.path(), QStringLiteral("-z")}, elsewhere.path());
    EXPECT_EQ(outcome.status, 0);
    ASSERT_TRUE(waitUntil([&] { return !editor.calls().isEmpty(); }));
    // The bundle option and its value are consumed, and just the remaining "-z" is forwarded.
    EXPECT_EQ(editor.calls()[0].arguments, (QStringList{QStringLiteral("-z"), kOwner, kMode}));
    EXPECT_TRUE(elsewhere.calls().isEmpty());
}

TEST(CorvaneVarionBridge, RefusesABundleWithAnotherIdentifier)
{
    StubEditor other(QStringLiteral("com.example.other"));
    // This bundle would be accepted, yet it must stay unused: a wrong explicit path is not
    // replaced by the one found by identifier.
    StubEditor real;

    const Outcome shown = runLauncher({QStringLiteral("-RVAppBundlePath"), other.path()}, real.path());
    EXPECT_EQ(shown.status, 0);
    EXPECT_TRUE(shown.err.contains("Could not find Corvane Varion on your computer.")) << shown.err.constData();

    // The same refusal in export mode prints nothing on either channel, and still exits with 0.
    const Outcome quiet = runLauncher(
        {QStringLiteral("-RVExportPresets"), QStringLiteral("/tmp/presets"), QStringLiteral("-RVAppBundlePath"), other.path()},
        real.path());
    EXPECT_EQ(quiet.status, 0);
    EXPECT_TRUE(quiet.out.isEmpty());
    EXPECT_TRUE(quiet.err.isEmpty()) << quiet.err.constData();

    // Not found by identifier at all, in option mode and in file mode.
    QTemporaryDir empty;
    QTemporaryDir files;
    const QString image = files.filePath(QStringLiteral("a.jpg"));
    writeText(image, "x");
    // No arguments exercises option mode, an existing file exercises file mode; both must report
    // the missing editor.
    for (const QStringList& args : {QStringList{}, QStringList{image}}) {
        const Outcome missing = runLauncher(args, empty.path());
        EXPECT_EQ(missing.status, 0);
        EXPECT_TRUE(missing.err.contains("Could not find Corvane Varion")) << missing.err.constData();
    }

    EXPECT_TRUE(other.calls().isEmpty());
    EXPECT_TRUE(real.calls().isEmpty());
}

TEST(CorvaneVarionBridge, ExportPresetsRunsTheEditorDirectlyAndWaits)
{
    StubEditor editor;
    const QString presets = QStringLiteral("/tmp/presets-folder");
    // Placed before the start, because a stub that is not held could finish before the test looks.
    editor.hold(QStringLiteral("-RVExportPresets"));

    QProcess launcher;
    startLauncher(launcher, {QStringLiteral("-RVExportPresets"), presets, QStringLiteral("-RVWait")}, editor.path());
    ASSERT_TRUE(waitUntil(launcher, [&] { return !editor.calls().isEmpty(); }));
    // The start is already recorded, so a launcher still alive after 200 ms is waiting for the
    // held editor.
    EXPECT_FALSE(launcher.waitForFinished(200)) << "returned while the editor still runs";

    editor.release(QStringLiteral("-RVExportPresets"));
    ASSERT_TRUE(launcher.waitForFinished(10000));
    EXPECT_EQ(launcher.exitCode(), 0);
    // The end line is written before the script exits, so it must be there once a waiting launcher
    // has returned.
    EXPECT_TRUE(editor.ended(QStringLiteral("-RVExportPresets")));
    const QList<Call> calls = editor.calls();
    ASSERT_EQ(calls.size(), 1);
    // The wait option is removed even when it comes last, and the export option with its folder
    // keeps its place in front.
    EXPECT_EQ(calls[0].arguments, (QStringList{QStringLiteral("-RVExportPresets"), presets, kOwner, kMode}));
    EXPECT_NE(calls[0].standardOutput, QStringLiteral("/dev/null")) << "a silent run shares the launcher's output";
}

TEST(CorvaneVarionBridge, WaitReturnsOnlyAfterTheEditorEnds)
{
    StubEditor editor;
    const QString flag = QStringLiteral("-flag");
    editor.hold(flag);

    QProcess launcher;
    // An ordinary option in front makes this option mode, where the launcher would otherwise
    // return at once.
    startLauncher(launcher, {flag, QStringLiteral("-RVWait")}, editor.path());
    ASSERT_TRUE(waitUntil(launcher, [&] { return !editor.calls().isEmpty(); }));
    EXPECT_FALSE(launcher.waitForFinished(200));

    editor.release(flag);
    ASSERT_TRUE(launcher.waitForFinished(10000));
    EXPECT_EQ(launcher.exitCode(), 0);
    EXPECT_TRUE(editor.ended(flag));
}

TEST(CorvaneVarionBridge, OpensFilesOneInstanceAfterAnother)
{
    QTemporaryDir files;
    const QString first = files.filePath(QStringLiteral("first.jpg"));
    const QString second = files.filePath(QStringLiteral("second.jpg"));
    writeText(first, "1");
    writeText(second, "2");
    StubEditor editor;
    // Both files are held: the first to show that the launcher blocks on it, the second to show
    // that it does not.
    editor.hold(first);
    editor.hold(second);

    QProcess launcher;
    startLauncher(launcher, {first, second}, editor.path());
    ASSERT_TRUE(waitUntil(launcher, [&] { return !editor.calls().isEmpty(); }));
    EXPECT_FALSE(launcher.waitForFinished(200));
    // Together with the launcher still running, a single record shows that the second start
    // depends on the end of the first.
    EXPECT_EQ(editor.calls().size(), 1) << "the second file opened before the first editor ended";

    editor.release(first);
    // The launcher ends once the last instance has started, without waiting for it.
    ASSERT_TRUE(launcher.waitForFinished(10000));
    EXPECT_EQ(launcher.exitCode(), 0);
    // The second start is detached, so its record can come later than the launcher's exit.
    ASSERT_TRUE(waitUntil([&] { return editor.calls().size() == 2; }));
    // The second hold is still in place, so the launcher must have returned without waiting for
    // that instance.
    EXPECT_FALSE(editor.ended(second));

    const QList<Call> calls = editor.calls();
    EXPECT_EQ(calls[0].arguments, (QStringList{first, kOwner, kMode}));
    EXPECT_EQ(calls[1].arguments, (QStringList{second, kOwner, kMode}));
    editor.release(second);
    // Lets the second stub finish while its folder still exists.
    EXPECT_TRUE(waitUntil([&] { return editor.ended(second); }));
}

TEST(CorvaneVarionBridge, ReportsAnEditorThatCannotBeStarted)
{
    // The identifier matches, so the launcher gets past the bundle check and fails at the start
    // itself.
    StubEditor broken(QStringLiteral("com.corvane.varion"), /*withExecutable=*/false);
    QTemporaryDir files;
    const QString image = files.filePath(QStringLiteral("a.jpg"));
    writeText(image, "x");

    const QStringList cases[] = {
        {},
        {image},
        {QStringLiteral("-RVExportPresets"), QStringLiteral("/tmp/p")},
    };
    for (const QStringList& args : cases) {
        const Outcome outcome = runLauncher(args, broken.path());
        // A failed start gives 1, unlike a refused bundle, which gives 0. It is also reported in
        // export mode, where a refused bundle stays silent.
        EXPECT_EQ(outcome.status, 1) << args.join(' ').toStdString();
        EXPECT_TRUE(outcome.err.contains("Error: Could not launch application:")) << outcome.err.constData();
    }
}
