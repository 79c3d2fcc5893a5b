// Packages two editors meet: the second editor told that another holds the package, a package
// whose original path is not text refused with the alert, and a Save in place asking first when
// another program saved the package since it was opened.
#include "EditorProcess.h"
#include "TestPaths.h"

#include "RVFoundation/RVPropertyList.h"
#include "RVFoundation/RVUserDefaults.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

namespace {

const QString kSaved = QStringLiteral("document saved to ");
const QString kCouldNotOpen = QStringLiteral("could not open alert: ");
const QString kChangedQuestion = QStringLiteral("changed package alert: ");

QByteArray bytesOf(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

bool copyTree(const QString& from, const QString& to)
{
    if (!QDir().mkpath(to))
        return false;
    for (const QFileInfo& entry : QDir(from).entryInfoList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden)) {
        const QString target = QDir(to).filePath(entry.fileName());
        if (entry.isDir() ? !copyTree(entry.filePath(), target) : !QFile::copy(entry.filePath(), target))
            return false;
    }
    return true;
}

void focusWindow(EditorProcess& editor, bool last)
{
    const QStringList windows = editor.visibleWindows();
    if (!windows.isEmpty())
        editor.xdotool({QStringLiteral("windowfocus"), last ? windows.last() : windows.first()});
    editor.settle(0.3);
}

class EditorPackageLimits : public EditorOnScreenTest {
protected:
    void SetUp() override
    {
        EditorOnScreenTest::SetUp();
        if (IsSkipped())
            return;
        auto& defaults = RVUserDefaults::standard();
        defaults.reload();
        defaults.setValue(QStringLiteral("RVSaveWarningWasShowKey"), true);   // the one-time notice was read
        defaults.synchronize();
    }
    void TearDown() override { RVUserDefaults::standard().reload(); }
};

} // namespace

TEST_F(EditorPackageLimits, ASecondEditorIsToldTheFirstHoldsThePackageAndSaveAsksAfterAnotherProgramSavedIt)
{
    const QString photo = home.path() + QStringLiteral("/harbour.jpg");
    ASSERT_TRUE(writeHarbourPhoto(photo));
    const QString package = home.path() + QStringLiteral("/harbour.crvn");
    const QString info = package + QStringLiteral("/Contents/Info.plist");

    // The first editor saves the photo as a package, and so has it open.
    ASSERT_TRUE(editor.openOnScreen({photo}, {QStringLiteral("look thumbnails:")})) << editor.log().toStdString();
    focusWindow(editor, false);
    const QString documentWindow = editor.visibleWindows().value(0);
    editor.key(QStringLiteral("ctrl+shift+s"), 0.5);
    ASSERT_TRUE(editor.waitForWindowCount(2, 10)) << "the save panel";
    editor.settle(1.0);
    editor.key(QStringLiteral("ctrl+a"));
    editor.type(package, 20);
    editor.key(QStringLiteral("Return"));
    ASSERT_TRUE(editor.waitForLog(kSaved + package, 60)) << editor.log().right(3000).toStdString();
    ASSERT_TRUE(editor.waitForWindowCount(1, 10));

    // A copy of it whose original path is a number instead of text.
    const QString wrongType = home.path() + QStringLiteral("/number.crvn");
    ASSERT_TRUE(copyTree(package, wrongType));
    QVariantMap stored = RVPropertyList::readDictionary(wrongType + QStringLiteral("/Contents/Info.plist"));
    ASSERT_TRUE(stored.contains(QStringLiteral("RVOriginalImagePath")));
    stored.insert(QStringLiteral("RVOriginalImagePath"), 42);
    ASSERT_TRUE(RVPropertyList::writeFile(wrongType + QStringLiteral("/Contents/Info.plist"), stored));

    // A second editor on both: each is refused with the alert, the package because the first
    // editor has it open.
    EditorProcess second;
    second.start({wrongType, package}, QStringLiteral("xcb"), QStringLiteral("debug"));
    ASSERT_TRUE(second.waitForLog(kCouldNotOpen, 30)) << second.log().right(3000).toStdString();
    second.settle(1.0);
    second.screenshot(QStringLiteral("package-limits-wrong-type.png"));
    EXPECT_TRUE(second.lastLoggedLine(kCouldNotOpen).contains(QStringLiteral("\"number.crvn\" could not be opened")))
        << second.lastLoggedLine(kCouldNotOpen).toStdString();
    EXPECT_TRUE(second.lastLoggedLine(kCouldNotOpen).contains(QStringLiteral("It may be damaged")));
    focusWindow(second, true);
    second.key(QStringLiteral("Return"), 1.0);
    ASSERT_TRUE(second.waitForLogCount(kCouldNotOpen, 2, 30)) << second.log().right(3000).toStdString();
    second.settle(1.0);
    second.screenshot(QStringLiteral("package-limits-held-by-another.png"));
    const QString held = second.lastLoggedLine(kCouldNotOpen);
    EXPECT_TRUE(held.contains(QStringLiteral("\"harbour.crvn\" could not be opened"))) << held.toStdString();
    EXPECT_TRUE(held.contains(QStringLiteral("It is open in another")) && held.contains(QString::number(editor.processId())))
        << held.toStdString();
    // With nothing opened, the second editor ends as it does after its last window.
    focusWindow(second, true);
    second.key(QStringLiteral("Return"), 1.0);
    if (second.isRunning())
        second.terminate(10);
    EXPECT_TRUE(editor.isRunning());

    // Another program saves the package meanwhile (a new file put in place of its Info.plist).
    const QByteArray theirs = bytesOf(info) + "\n";
    {
        QFile replacement(info + QStringLiteral(".new"));
        ASSERT_TRUE(replacement.open(QIODevice::WriteOnly));
        replacement.write(theirs);
    }
    ASSERT_TRUE(QFile::remove(info));
    ASSERT_TRUE(QFile::rename(info + QStringLiteral(".new"), info));

    // Save in the first editor asks first; Cancel writes nothing.
    editor.clickAt(editor.lookPoint(1), {}, 1.0);
    ASSERT_TRUE(editor.waitForLog(QStringLiteral("installed with"), 15)) << editor.log().right(2000).toStdString();
    focusWindow(editor, false);
    editor.key(QStringLiteral("ctrl+s"), 0.5);
    ASSERT_TRUE(editor.waitForLog(kChangedQuestion, 15)) << editor.log().right(3000).toStdString();
    editor.settle(1.0);
    editor.screenshot(QStringLiteral("package-limits-changed-question.png"));
    EXPECT_TRUE(editor.lastLoggedLine(kChangedQuestion).contains(QStringLiteral("harbour.crvn")));
    focusWindow(editor, true);
    editor.key(QStringLiteral("Escape"), 1.0);
    ASSERT_TRUE(editor.waitForWindowCount(1, 10)) << "the question stays";
    editor.settle(1.0);
    EXPECT_EQ(editor.logCount(kSaved), 1);
    EXPECT_EQ(bytesOf(info), theirs) << "Cancel wrote over the other program's save";

    // Asked again, its first button saves a copy under another name; theirs stays as it is.
    focusWindow(editor, false);
    editor.key(QStringLiteral("ctrl+s"), 0.5);
    ASSERT_TRUE(editor.waitForLogCount(kChangedQuestion, 2, 15)) << editor.log().right(3000).toStdString();
    editor.settle(0.5);
    focusWindow(editor, true);
    editor.key(QStringLiteral("Return"), 1.0);
    ASSERT_TRUE(editor.waitForWindowCount(2, 10)) << "no save panel for the copy";
    editor.settle(1.0);
    editor.screenshot(QStringLiteral("package-limits-copy-panel.png"));
    const QString copy = home.path() + QStringLiteral("/harbour-mine.crvn");
    editor.key(QStringLiteral("ctrl+a"));
    editor.type(copy, 20);
    editor.key(QStringLiteral("Return"));
    ASSERT_TRUE(editor.waitForLog(kSaved + copy, 60)) << editor.log().right(3000).toStdString();
    EXPECT_EQ(bytesOf(info), theirs);
    EXPECT_TRUE(QFileInfo(copy + QStringLiteral("/Contents/Info.plist")).isFile());
    EXPECT_TRUE(editor.isRunning());
    editor.terminate(5);
}
