// Export from the File menu around its target: the staging folder an interrupted export left
// beside the target goes with the next export, and a photo another program replaced on disk after
// it was opened is not exported with the new file's pixels: the alert says why.
#include "EditorProcess.h"
#include "Screenshots.h"
#include "TestPaths.h"

#include "RVFoundation/RVUserDefaults.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QProcess>

#include <gtest/gtest.h>

#include <cstdio>
#include <utime.h>

namespace {

using namespace screenshots;

// The replacing photo's #20d020 (32, 208, 32) passes and the first photo's #d02020 (208, 32, 32)
// does not; the limits leave room for small colour shifts from JPEG.
bool isGreen(QRgb p) { return qGreen(p) > 150 && qRed(p) < 90 && qBlue(p) < 90; }

class EditorExportTarget : public testing::Test {
protected:
    void SetUp() override
    {
        if (!hasDisplay())
            GTEST_SKIP() << "no display (the _X11 run has one)";
        RVUserDefaults::standard().reload();
        auto& defaults = RVUserDefaults::standard();
        defaults.setValue(QStringLiteral("PreviousExportImageTypeKey"), QStringLiteral("public.png"));
        defaults.setValue(QStringLiteral("kPreviousExportDimensionTypeKey"), 0);
        // The editor is a process of its own, so the remembered options have to be written out
        // before the test body starts it.
        defaults.synchronize();
    }
    void TearDown() override { RVUserDefaults::standard().reload(); }

    QString makeImage(const QString& name, const QString& colour)
    {
        const QString path = home.path() + QLatin1Char('/') + name;
        // EXPECT, since ASSERT cannot be used in a function that returns a value: when convert
        // fails the path is still returned and the test goes on with it. The format follows the
        // ending of the name.
        EXPECT_EQ(QProcess::execute(QStringLiteral("convert"), {QStringLiteral("-size"), QStringLiteral("900x600"),
                                                                QStringLiteral("xc:") + colour, path}),
                  0);
        return path;
    }

    rvtest::ScopedHome home;
};

// Both exports come from one editor run that opens the photo once. The first must succeed while
// the photo is untouched; only then is the photo replaced, so the second export meets a file that
// differs from the one opened.
TEST_F(EditorExportTarget, LeftoversGoAndAReplacedPhotoIsNotExported)
{
    const QString photo = makeImage(QStringLiteral("photo.jpg"), QStringLiteral("#d02020"));
    // What an export killed midway to "first.png" left: hidden, an hour old.
    const QString leftover = home.path() + QStringLiteral("/.first.png-Ab12Cd");
    ASSERT_TRUE(QDir().mkpath(leftover));
    {
        QFile half(leftover + QStringLiteral("/export"));
        ASSERT_TRUE(half.open(QIODevice::WriteOnly));
        half.write("half a picture");
    }
    // The folder is dated back only after the file inside it is written, because creating an entry
    // renews the folder's own modification time.
    const time_t hourAgo = time(nullptr) - 3600;
    struct utimbuf times {hourAgo, hourAgo};
    ASSERT_EQ(::utime(QFile::encodeName(leftover).constData(), &times), 0);

    EditorProcess editor;
    editor.start({photo}, QStringLiteral("xcb"), QStringLiteral("debug"));
    ASSERT_TRUE(editor.waitForLog(QStringLiteral("full preview shown"), 60)) << editor.log().toStdString();
    editor.settle(1.5);

    const QString first = home.path() + QStringLiteral("/first.png");
    ASSERT_TRUE(editor.startExport(first, QStringLiteral("export-target-first-panel.png")));
    // Waiting with settle rather than a plain sleep keeps the editor's log being read, so its pipe
    // does not fill up. The loop also ends quietly after 60 seconds; the ASSERT after it tells the
    // two endings apart.
    const QDeadlineTimer until(60000);
    while (!QFileInfo::exists(first) && !until.hasExpired())
        editor.settle(0.5);
    ASSERT_TRUE(QFileInfo::exists(first)) << editor.log().toStdString();
    EXPECT_FALSE(QFileInfo::exists(leftover)) << "the interrupted export's folder stays";
    // The pattern also catches a staging folder this export made for itself under another suffix.
    // QDir::Hidden is needed because names that begin with a dot are otherwise left out of the
    // list.
    const QStringList hidden = QDir(home.path()).entryList({QStringLiteral(".first.png-*")}, QDir::AllEntries | QDir::Hidden);
    EXPECT_TRUE(hidden.isEmpty()) << hidden.join(' ').toStdString();

    // Another program puts a green photo in its place; an edit makes the export render again.
    const QString green = makeImage(QStringLiteral("green.jpg"), QStringLiteral("#20d020"));
    // std::rename puts the new file over the existing one in a single step, where QFile::rename
    // would refuse a name already taken. The path stays the same but now leads to a different
    // file.
    ASSERT_EQ(std::rename(QFile::encodeName(green).constData(), QFile::encodeName(photo).constData()), 0);
    editor.settle(1.0);
    // The click point is found by the red pixels, so this relies on the editor still showing the
    // old photo after the replacement.
    const QPoint picture = boxOf(QImage(editor.screenshot(QStringLiteral("export-target-exported.png"))), isRed).center();
    editor.clickAt(picture);
    editor.xdotool({QStringLiteral("key"), QStringLiteral("ctrl+bracketright")});
    ASSERT_TRUE(editor.waitForLog(QStringLiteral("the picture turns right"), 15)) << editor.log().toStdString();
    editor.settle(1.0);
    const QString second = home.path() + QStringLiteral("/second.png");
    ASSERT_TRUE(editor.startExport(second, QStringLiteral("export-target-second-panel.png")));
    ASSERT_TRUE(editor.waitForLog(QStringLiteral("was changed or replaced on disk"), 60)) << editor.log().toStdString();
    const QString alert = QStringLiteral("image save alert: ");
    ASSERT_TRUE(editor.waitForLog(alert, 30)) << editor.log().right(3000).toStdString();
    EXPECT_TRUE(editor.lastLoggedLine(alert).contains(
        QStringLiteral("The file \"%1\" was changed or replaced on disk after it was opened; open it again.").arg(QFileInfo(photo).fileName())))
        << editor.lastLoggedLine(alert).toStdString();
    editor.settle(2.0);
    const QImage after(editor.screenshot(QStringLiteral("export-target-replaced.png")));
    EXPECT_LT(shareOf(after, isGreen), 0.001) << "the replacing photo is shown";
    editor.key(QStringLiteral("Return"), 1.0);   // OK
    // No file at all is a good outcome too, so the pixels are checked only when something was
    // written.
    if (QFileInfo::exists(second)) {
        const QImage written(second);
        EXPECT_LT(shareOf(written, isGreen), 0.001) << "the replacing photo's pixels were exported";
    }
    EXPECT_TRUE(editor.isRunning());
    editor.terminate(3);
}

} // namespace
