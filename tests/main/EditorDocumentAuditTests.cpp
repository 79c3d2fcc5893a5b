// Documents as a user meets them: Save As asked for from a tool, the package's size told in the
// save panel, the package keeping where its original is when the editor was started with a
// relative path, a second Save As onto the package asking before it replaces it, File > Open
// Recent; a remembered tab bar back when the image shows.
#include "EditorProcess.h"
#include "TestPaths.h"

#include "RVFoundation/RVPropertyList.h"
#include "RVFoundation/RVUserDefaults.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QImage>

#include <gtest/gtest.h>

namespace {

const QString kShown = QStringLiteral("full preview shown");
const QString kSaved = QStringLiteral("document saved to ");

QByteArray bytesOf(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Bytes of every file under `folder`.
qint64 bytesUnder(const QString& folder)
{
    qint64 bytes = 0;
    QDirIterator files(folder, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (files.hasNext())
        bytes += QFileInfo(files.next()).size();
    return bytes;
}

// The brightest channel mean (0..255) of any pixel of `shot` inside `box`.
int brightestIn(const QImage& shot, const QRect& box)
{
    const QImage rgb = shot.convertToFormat(QImage::Format_RGB32);
    const QRect inside = box.intersected(rgb.rect());
    int brightest = 0;
    for (int y = inside.top(); y <= inside.bottom(); ++y)
        for (int x = inside.left(); x <= inside.right(); ++x) {
            const QRgb p = rgb.pixel(x, y);
            brightest = std::max(brightest, (qRed(p) + qGreen(p) + qBlue(p)) / 3);
        }
    return brightest;
}

// The last logged "control <name> at X,Y" point.
std::optional<QPoint> controlAt(const EditorProcess& editor, const QString& name)
{
    return editor.lastLoggedPoint(QStringLiteral("control ") + name + QStringLiteral(" at "));
}

void focusFirstWindow(EditorProcess& editor)
{
    const QStringList windows = editor.visibleWindows();
    if (!windows.isEmpty())
        editor.xdotool({QStringLiteral("windowfocus"), windows.first()});
    editor.settle(0.3);
}

class EditorDocumentAudit : public EditorOnScreenTest {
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

TEST_F(EditorDocumentAudit, SaveAsFromAToolTellsThePackageSizeKeepsTheOriginalsPlaceAndAsksBeforeReplacing)
{
    ASSERT_TRUE(QDir().mkpath(home.path() + QStringLiteral("/img")));
    ASSERT_TRUE(writeHarbourPhoto(home.path() + QStringLiteral("/img/harbour.jpg")));
    const QString package = home.path() + QStringLiteral("/out/harbour.crvn");
    const QString info = package + QStringLiteral("/Contents/Info.plist");
    ASSERT_TRUE(QDir().mkpath(home.path() + QStringLiteral("/out")));

    // Started in its folder with a relative path, as from a terminal.
    editor.setWorkingDirectory(home.path());
    ASSERT_TRUE(editor.openOnScreen({QStringLiteral("img/harbour.jpg")}, {QStringLiteral("look thumbnails:")}))
        << editor.log().toStdString();
    const QString documentWindow = editor.visibleWindows().value(0);

    // Save As from the crop tool: the tool closes, then the panel asks where, with the size.
    focusFirstWindow(editor);
    editor.key(QStringLiteral("c"), 1.0);
    ASSERT_TRUE(editor.waitForLog(QStringLiteral("transition from mode 2 to mode 7 ended"), 15)) << editor.log().toStdString();
    editor.key(QStringLiteral("ctrl+shift+s"), 0.5);
    ASSERT_TRUE(editor.waitForLog(QStringLiteral("transition from mode 7 to mode 2 ended"), 15)) << "the tool stays open";
    ASSERT_TRUE(editor.waitForWindowCount(2, 10)) << "no save panel after the tool closed";
    ASSERT_TRUE(editor.waitForLog(QStringLiteral("save panel estimate: "), 15)) << editor.log().right(2000).toStdString();
    editor.settle(1.0);
    editor.screenshot(QStringLiteral("audit-save-as-panel.png"));
    const qint64 estimate = editor.lastLoggedLine(QStringLiteral("save panel estimate: ")).section(QLatin1Char(' '), 0, 0).toLongLong();
    editor.key(QStringLiteral("ctrl+a"));
    editor.type(home.path() + QStringLiteral("/out/harbour"), 20);
    editor.key(QStringLiteral("Return"));
    ASSERT_TRUE(editor.waitForLog(kSaved + package, 60)) << editor.log().right(3000).toStdString();
    ASSERT_TRUE(editor.waitForWindowCount(1, 10));

    // The package says where the original is, whatever folder it is opened from later.
    const QVariantMap written = RVPropertyList::readDictionary(info);
    EXPECT_EQ(written.value(QStringLiteral("RVOriginalImagePath")).toString(), home.path() + QStringLiteral("/img/harbour.jpg"));
    // What the panel told is what the package holds: its information file with the history's
    // dictionary, the history's files with the copy of the original, and the thumbnail.
    const qint64 held = bytesUnder(package);
    EXPECT_GT(held, 20000);
    EXPECT_NEAR(double(estimate), double(held), held * 0.2) << "the panel told " << estimate << " bytes";

    // A look, then Save As onto the same name: a question first, and Cancel writes nothing.
    const QByteArray first = bytesOf(info);
    editor.clickAt(editor.lookPoint(1), {}, 1.0);
    ASSERT_TRUE(editor.waitForLog(QStringLiteral("installed with"), 15)) << editor.log().right(2000).toStdString();
    focusFirstWindow(editor);
    editor.key(QStringLiteral("ctrl+shift+s"), 0.5);
    ASSERT_TRUE(editor.waitForWindowCount(2, 10)) << "the save panel";
    editor.settle(1.0);
    editor.key(QStringLiteral("ctrl+a"));
    editor.type(home.path() + QStringLiteral("/out/harbour"), 20);
    editor.key(QStringLiteral("Return"), 1.0);
    const bool asked = editor.waitForWindowCount(3, 10);
    editor.screenshot(QStringLiteral("audit-replace-question.png"));
    ASSERT_TRUE(asked) << "no question before the package is replaced";
    editor.key(QStringLiteral("Escape"), 1.0);   // Cancel
    EXPECT_TRUE(editor.waitForWindowCount(2, 5)) << "Cancel goes back to the panel";
    editor.screenshot(QStringLiteral("audit-replace-cancelled.png"));
    EXPECT_EQ(editor.logCount(kSaved), 1);
    EXPECT_EQ(bytesOf(info), first);

    // Replace: the package itself is written again, nothing inside it.
    for (const QString& window : editor.visibleWindows())
        if (window != documentWindow)
            editor.xdotool({QStringLiteral("windowfocus"), window});   // the keyboard back to the panel
    editor.settle(0.3);
    editor.key(QStringLiteral("Return"), 1.0);
    ASSERT_TRUE(editor.waitForWindowCount(3, 10)) << "the question again";
    editor.key(QStringLiteral("shift+Tab"), 0.3);   // from Cancel to Replace
    editor.key(QStringLiteral("space"), 1.0);
    ASSERT_TRUE(editor.waitForLogCount(kSaved + package, 2, 60)) << editor.log().right(3000).toStdString();
    ASSERT_TRUE(editor.waitForWindowCount(1, 10));
    EXPECT_NE(bytesOf(info), first) << "the package holds the look";
    EXPECT_EQ(QDir(package).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), QStringList{QStringLiteral("Contents")})
        << "a package was written inside the package";

    // File > Open Recent offers the package and the photo, newest first; the photo opens in a window
    // of its own (the package is this window).
    const auto file = controlAt(editor, QStringLiteral("menu title File"));
    ASSERT_TRUE(file) << editor.log().right(2000).toStdString();
    editor.clickAt(*file, {}, 1.0);
    const auto recent = controlAt(editor, QStringLiteral("menu item Open Recent"));
    ASSERT_TRUE(recent);
    editor.moveTo(*recent + QPoint(20, 0), 1.5);
    editor.screenshot(QStringLiteral("audit-open-recent.png"));
    EXPECT_EQ(editor.lastLoggedLine(QStringLiteral("menu Open Recent holds ")).trimmed().toStdString(),
              "harbour.crvn|harbour.jpg|Clear Menu");
    const auto item = controlAt(editor, QStringLiteral("menu item harbour.jpg"));
    ASSERT_TRUE(item);
    const int shown = editor.logCount(kShown);
    editor.clickAt(*item, {}, 1.0);
    ASSERT_TRUE(editor.waitForWindowCount(2, 20)) << editor.log().right(2000).toStdString();
    ASSERT_TRUE(editor.waitForLogCount(kShown, shown + 1, 30));
    QStringList titles;
    for (const QString& window : editor.visibleWindows())
        if (window != documentWindow)
            titles << editor.windowName(window);
    EXPECT_EQ(titles, QStringList{QStringLiteral("harbour.jpg")});
    editor.terminate(5);
}

TEST_F(EditorDocumentAudit, ARememberedTabBarIsBackWhenTheImageShowsAndTheToolBarsStayBelowIt)
{
    auto& defaults = RVUserDefaults::standard();
    defaults.setValue(QStringLiteral("kRVTabbarStateKey"), true);
    defaults.synchronize();
    const QString photo = home.path() + QStringLiteral("/harbour.jpg");
    ASSERT_TRUE(writeHarbourPhoto(photo));
    ASSERT_TRUE(editor.openOnScreen({photo})) << editor.log().toStdString();
    focusFirstWindow(editor);

    // The tab with the document's name sits between the menu bar and the top bar.
    const auto menu = controlAt(editor, QStringLiteral("menu title File"));
    const auto crop = controlAt(editor, QStringLiteral("cropButton"));
    ASSERT_TRUE(menu && crop) << editor.log().right(2000).toStdString();
    const QRect frame = editor.mainFrame();
    const QRect strip(frame.left(), menu->y() + 10, frame.width(), crop->y() - menu->y() - 24);
    const QImage opened(editor.screenshot(QStringLiteral("audit-tab-bar-opened.png")));
    ASSERT_GT(strip.height(), 12) << "no room for a tab bar above the top bar";
    EXPECT_GT(brightestIn(opened, strip), 150) << "the tab bar is not there when the image shows";

    // The crop tool: the top bar stays where it was, its option bar below it.
    editor.key(QStringLiteral("c"), 1.0);
    ASSERT_TRUE(editor.waitForLog(QStringLiteral("transition from mode 2 to mode 7 ended"), 15));
    editor.settle(1.5);
    const QImage cropping(editor.screenshot(QStringLiteral("audit-tab-bar-crop.png")));
    EXPECT_EQ(controlAt(editor, QStringLiteral("cropButton"))->y(), crop->y()) << "the top bar moved";
    const auto bar = lastNamed(editor.lastLoggedBoxes(QStringLiteral("crop bar controls: ")), QStringLiteral("lockButton"));
    ASSERT_TRUE(bar) << editor.log().right(2000).toStdString();
    EXPECT_GT(bar->top(), crop->y() + 10) << "the crop bar lies under the top bar";
    EXPECT_GT(brightestIn(cropping, strip), 150) << "the tab bar went away";
    editor.terminate(5);
}

} // namespace
