// A disk that fills up under the editor, made for real: the editor runs in a mount namespace of
// its own (unprivileged, through a user namespace) with a small tmpfs over a folder of the test's
// home, which the test fills through /proc/<pid>/root. Save in place and Save As there say that the
// disk is full and keep the package saved before, as File ▸ Export does; a batch into it names the full disk for each
// photo under its own output name, and its completion window says how many photos failed.
#include "EditorProcess.h"
#include "TestPaths.h"

#include "RVFoundation/RVUserDefaults.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>

#include <gtest/gtest.h>

#include <cerrno>
#include <fcntl.h>
#include <unistd.h>

namespace {

const QString kSaved = QStringLiteral("document saved to ");
const QString kSaveAlert = QStringLiteral("The document could not be saved. ");
const QString kDiskFull = QStringLiteral("The disk is full.");

QByteArray bytesOf(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

QStringList entriesUnder(const QString& folder)
{
    QStringList entries;
    QDirIterator it(folder, QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext())
        entries << QDir(folder).relativeFilePath(it.next());
    entries.sort();
    return entries;
}

// Whether this machine lets an unprivileged process mount a tmpfs in namespaces of its own.
bool canMountPrivateTmpfs(const QString& folder)
{
    return QProcess::execute(QStringLiteral("unshare"), {QStringLiteral("--user"), QStringLiteral("--map-root-user"), QStringLiteral("--mount"),
                                                         QStringLiteral("mount"), QStringLiteral("-t"), QStringLiteral("tmpfs"),
                                                         QStringLiteral("-o"), QStringLiteral("size=64k"), QStringLiteral("tmpfs"), folder})
           == 0;
}

class EditorFullDisk : public EditorOnScreenTest {
protected:
    void SetUp() override
    {
        EditorOnScreenTest::SetUp();
        if (IsSkipped())
            return;
        full = home.path() + QStringLiteral("/full");
        photos = home.path() + QStringLiteral("/photos");
        ASSERT_TRUE(QDir().mkpath(full));
        ASSERT_TRUE(QDir().mkpath(photos));
        if (!canMountPrivateTmpfs(full))
            GTEST_SKIP() << "no unprivileged user and mount namespaces here for a small file system";
        auto& defaults = RVUserDefaults::standard();
        defaults.reload();
        defaults.setValue(QStringLiteral("RVSaveWarningWasShowKey"), true);   // the one-time notice was read
        defaults.synchronize();
        // The editor sees an 8 MB file system at `full`; everything else is the test's home.
        editor.setLauncher({QStringLiteral("unshare"), QStringLiteral("--user"), QStringLiteral("--map-root-user"), QStringLiteral("--mount"),
                            QStringLiteral("sh"), QStringLiteral("-c"),
                            QStringLiteral("mount -t tmpfs -o size=8m tmpfs \"$0\" && exec \"$@\""), full});
    }
    void TearDown() override { RVUserDefaults::standard().reload(); }

    // `path` as the editor sees it (inside its own mount namespace).
    QString inside(const QString& path) const
    {
        return QStringLiteral("/proc/%1/root%2").arg(editor.processId()).arg(path);
    }

    // Fills the editor's file system to the last byte; the errno that ended the filling.
    int fillTheDisk()
    {
        const QByteArray path = QFile::encodeName(inside(full + QStringLiteral("/filler")));
        const int fd = ::open(path.constData(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
        if (fd < 0)
            return errno;
        const QByteArray chunk(64 * 1024, 'x');
        int result = 0;
        for (;;) {
            if (::write(fd, chunk.constData(), size_t(chunk.size())) < 0) {
                result = errno;
                break;
            }
        }
        // What a partial last chunk left is filled byte by byte.
        while (::write(fd, "x", 1) == 1) {
        }
        ::close(fd);
        return result;
    }

    // Return in the newest window (an alert, a sheet), which takes the keyboard first.
    void returnInNewestWindow(double settle = 1.0)
    {
        const QStringList windows = editor.visibleWindows();
        if (!windows.isEmpty())
            editor.xdotool({QStringLiteral("windowfocus"), windows.last()});
        editor.settle(0.3);
        editor.key(QStringLiteral("Return"), settle);
    }

    void focusDocument()
    {
        const QStringList windows = editor.visibleWindows();
        if (!windows.isEmpty())
            editor.xdotool({QStringLiteral("windowfocus"), windows.first()});
        editor.settle(0.3);
    }

    // Save As through the save panel to `base` (without extension).
    void saveAs(const QString& base)
    {
        focusDocument();
        editor.key(QStringLiteral("ctrl+shift+s"), 0.5);
        ASSERT_TRUE(editor.waitForWindowCount(2, 10)) << "no save panel";
        ASSERT_TRUE(editor.waitForLogCount(QStringLiteral("save panel estimate: "), ++panels, 15)) << editor.log().right(2000).toStdString();
        editor.settle(1.0);
        editor.key(QStringLiteral("ctrl+a"));
        editor.type(base, 20);
        editor.key(QStringLiteral("Return"));
    }

    // The last save alert: waits for the `count`-th one and answers its text.
    QString saveAlert(int count)
    {
        if (!editor.waitForLogCount(kSaveAlert, count, 60))
            return {};
        return editor.lastLoggedLine(kSaveAlert).trimmed();
    }

    QString full, photos;
    int panels = 0;
};

TEST_F(EditorFullDisk, SavesAndABatchIntoAFullDiskSaySoKeepTheSavedPackageAndReportNoSuccess)
{
    ASSERT_TRUE(QDir().mkpath(home.path() + QStringLiteral("/img")));
    const QString photo = home.path() + QStringLiteral("/img/harbour.jpg");
    ASSERT_TRUE(writeHarbourPhoto(photo));
    const QStringList names{QStringLiteral("a.jpg"), QStringLiteral("b.jpg"), QStringLiteral("c.jpg")};
    for (const QString& name : names)
        ASSERT_TRUE(writePhoto(photos + QLatin1Char('/') + name, {QStringLiteral("gradient:#d06020-#2040d0")}, QSize(900, 600)));
    const QString package = full + QStringLiteral("/harbour.crvn");

    ASSERT_TRUE(editor.openOnScreen({photo}, {QStringLiteral("look thumbnails:")})) << editor.log().toStdString();

    // 1. Saved while there is room.
    saveAs(full + QStringLiteral("/harbour"));
    if (HasFatalFailure())
        return;
    ASSERT_TRUE(editor.waitForLog(kSaved + package, 60)) << editor.log().right(3000).toStdString();
    ASSERT_TRUE(editor.waitForWindowCount(1, 10));
    const QStringList saved = entriesUnder(inside(package));
    const QByteArray savedInfo = bytesOf(inside(package + QStringLiteral("/Contents/Info.plist")));
    ASSERT_FALSE(savedInfo.isEmpty()) << "the package is not where the editor wrote it";

    // 2. A look, the disk fills up, Save: the alert names the full disk; the package saved before
    // is as it was, and nothing is left beside it.
    editor.clickAt(editor.lookPoint(1), {}, 1.0);
    ASSERT_TRUE(editor.waitForLog(QStringLiteral("installed with"), 15)) << editor.log().right(2000).toStdString();
    ASSERT_EQ(fillTheDisk(), ENOSPC);
    focusDocument();
    editor.key(QStringLiteral("ctrl+s"), 0.5);
    const QString inPlace = saveAlert(1);
    editor.settle(1.0);
    editor.screenshot(QStringLiteral("full-disk-save-alert.png"));
    EXPECT_TRUE(inPlace.contains(kDiskFull)) << inPlace.toStdString();
    EXPECT_TRUE(inPlace.contains(QStringLiteral("kept unchanged"))) << inPlace.toStdString();
    EXPECT_FALSE(inPlace.contains(QStringLiteral("history"))) << inPlace.toStdString();
    returnInNewestWindow();
    ASSERT_TRUE(editor.waitForWindowCount(1, 10)) << "the alert stays";
    EXPECT_EQ(entriesUnder(inside(package)), saved);
    EXPECT_EQ(bytesOf(inside(package + QStringLiteral("/Contents/Info.plist"))), savedInfo);
    // Hidden names beside the package: only the open document's lock.
    QStringList hidden = entriesUnder(inside(full)).filter(QRegularExpression(QStringLiteral("^\\.[^/]*$")));
    hidden.removeAll(QStringLiteral(".harbour.crvn.lock"));
    EXPECT_EQ(hidden, QStringList{}) << "a staging copy is left beside the package";
    EXPECT_EQ(editor.logCount(kSaved), 1);

    // 3. Save As onto the full disk: the same reason, and no package under the new name.
    saveAs(full + QStringLiteral("/copy"));
    if (HasFatalFailure())
        return;
    const QString asNew = saveAlert(2);
    editor.settle(1.0);
    editor.screenshot(QStringLiteral("full-disk-save-as-alert.png"));
    EXPECT_TRUE(asNew.contains(kDiskFull)) << asNew.toStdString();
    EXPECT_FALSE(asNew.contains(QStringLiteral("kept unchanged"))) << asNew.toStdString();
    returnInNewestWindow();
    ASSERT_TRUE(editor.waitForWindowCount(1, 10)) << "the alert stays";
    EXPECT_FALSE(QFileInfo::exists(inside(full + QStringLiteral("/copy.crvn"))));

    // File ▸ Export onto the full disk: the alert names the full disk in our words.
    focusDocument();
    const QString exportAlert = QStringLiteral("image save alert: ");
    ASSERT_TRUE(editor.startExport(full + QStringLiteral("/harbour.png")));
    ASSERT_TRUE(editor.waitForLog(exportAlert, 60)) << editor.log().right(3000).toStdString();
    editor.settle(1.0);
    editor.screenshot(QStringLiteral("full-disk-export-alert.png"));
    const QString exported = editor.lastLoggedLine(exportAlert).trimmed();
    EXPECT_TRUE(exported.contains(kDiskFull)) << exported.toStdString();
    EXPECT_FALSE(exported.contains(QStringLiteral("No space left"))) << exported.toStdString();
    returnInNewestWindow();
    ASSERT_TRUE(editor.waitForWindowCount(1, 10)) << "the alert stays";
    EXPECT_FALSE(QFileInfo::exists(inside(full + QStringLiteral("/harbour.png"))));

    // 4. A batch of three photos into the full disk, Continue at each failure: each alert names the
    // full disk and the photo's output; the completion window says all three failed, and the page
    // then lists them.
    focusDocument();
    const QString item = QStringLiteral("control menu item Batch Processing... at ");
    editor.clickAt(editor.mainFrame().topLeft() + QPoint(126, 9), {}, 0.6);   // File
    ASSERT_TRUE(editor.waitForLog(item, 10)) << editor.log().right(2000).toStdString();
    editor.clickAt(*editor.lastLoggedPoint(item), {}, 0.5);
    ASSERT_TRUE(editor.waitForLog(QStringLiteral("batch: window shown"), 10)) << editor.log().right(2000).toStdString();
    editor.settle(0.8);
    editor.key(QStringLiteral("alt+l"), 1.5);   // Load Images...
    editor.key(QStringLiteral("ctrl+a"), 0.4);
    editor.type(photos, 20, 0.4);
    editor.key(QStringLiteral("Return"), 0.4);
    ASSERT_TRUE(editor.waitForLog(QStringLiteral("batch: 3 images listed"), 30)) << editor.log().right(2000).toStdString();
    editor.settle(1.0);
    editor.key(QStringLiteral("alt+p"), 0.4);
    ASSERT_TRUE(editor.waitForLog(QStringLiteral("batch: options shown"), 10)) << editor.log().right(2000).toStdString();
    editor.settle(0.8);
    editor.key(QStringLiteral("alt+o"), 0.3);
    editor.key(QStringLiteral("ctrl+a"), 0.3);
    editor.type(full, 20, 0.4);
    editor.key(QStringLiteral("alt+s"), 0.4);
    for (int i = 0; i < names.size(); ++i) {
        const QString failed = QStringLiteral("batch: item %1 failed: ").arg(i);
        ASSERT_TRUE(editor.waitForLog(failed, 120)) << editor.log().right(3000).toStdString();
        const QString reason = editor.lastLoggedLine(failed).trimmed();
        EXPECT_TRUE(reason.contains(kDiskFull)) << reason.toStdString();
        EXPECT_TRUE(reason.contains(full + QLatin1Char('/') + names[i])) << reason.toStdString();
        EXPECT_FALSE(reason.contains(QStringLiteral("Can't open image"))) << reason.toStdString();
        EXPECT_FALSE(reason.contains(QStringLiteral(".batch-"))) << reason.toStdString();
        editor.settle(1.0);
        if (i == 0)
            editor.screenshot(QStringLiteral("full-disk-batch-failure.png"));
        editor.key(QStringLiteral("Return"), 0.5);   // Continue
    }
    ASSERT_TRUE(editor.waitForLog(QStringLiteral("batch: completion window, completed, 3 failed"), 60)) << editor.log().right(3000).toStdString();
    EXPECT_EQ(editor.lastLoggedLine(QStringLiteral("batch: completion message ")).trimmed().toStdString(),
              "\"Batch completed: 3 of 3 images failed\"");
    EXPECT_EQ(editor.lastLoggedLine(QStringLiteral("batch: show in folder ")).trimmed().toStdString(), "off") << "no file was written";
    editor.settle(1.0);
    editor.screenshot(QStringLiteral("full-disk-batch-completion.png"));
    editor.key(QStringLiteral("Return"), 1.0);   // Back to Corvane
    ASSERT_TRUE(editor.waitForLog(QStringLiteral("batch: not processed list ["), 10)) << editor.log().right(2000).toStdString();
    QStringList expected;
    for (const QString& name : names)
        expected << (photos + QLatin1Char('/') + name).mid(1);
    EXPECT_EQ(editor.lastLoggedLine(QStringLiteral("batch: not processed list [")).section(QStringLiteral("]: "), 1).toStdString(),
              expected.join(QStringLiteral(", ")).toStdString());
    editor.settle(0.5);
    editor.screenshot(QStringLiteral("full-disk-batch-not-processed.png"));
    EXPECT_EQ(entriesUnder(inside(full)).filter(QRegularExpression(QStringLiteral("^\\.batch"))), QStringList{});
    editor.key(QStringLiteral("Return"), 1.0);   // OK: the sheet closes
    editor.terminate(3);
}

} // namespace
