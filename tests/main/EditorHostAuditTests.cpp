// Export and the host side as a user meets them, on an X display: the share pop-up and the File
// menu's "Open In" and "Share" with and without a mail program on the desktop; the Save As options
// remembered through a cancelled panel and their estimate beside the written package; an older host
// plug-in brought up to date after a load; the Plugins menu's lists and its discover alert; the
// Save options in plug-in mode; the launcher's error window and its Lightroom round trip.
#include "EditorProcess.h"
#include "TestPaths.h"

#include "RVFoundation/RVUserDefaults.h"

#include <QCryptographicHash>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QThread>
#include <QUrl>
#include <QUrlQuery>

#include <gtest/gtest.h>

#include <csignal>
#include <functional>
#include <optional>

namespace {

QByteArray bytesOf(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

bool writeText(const QString& path, const QByteArray& text)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(text) == text.size();
}

// A program of the desktop: a script that writes its arguments, one a line, to `record`.
bool writeRecordingProgram(const QString& path, const QString& record)
{
    if (!writeText(path, QStringLiteral("#!/bin/sh\nprintf '%s\\n' \"$@\" > '%1'\n").arg(record).toUtf8()))
        return false;
    return QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
}

// Its desktop entry in the user's applications folder, for `mimeType`.
bool writeDesktopEntry(const QString& home, const QString& id, const QString& name, const QString& program,
                       const QString& field, const QString& mimeType)
{
    return writeText(home + QStringLiteral("/.local/share/applications/") + id,
                     QStringLiteral("[Desktop Entry]\nType=Application\nName=%1\nExec=%2 %3\nMimeType=%4;\n")
                         .arg(name, program, field, mimeType)
                         .toUtf8());
}

qint64 folderSize(const QString& folder)
{
    qint64 bytes = 0;
    for (QDirIterator it(folder, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories); it.hasNext();) {
        it.next();
        bytes += it.fileInfo().size();
    }
    return bytes;
}

// Waits for `done` with no process of ours to watch; false after `seconds`.
bool waitFor(const std::function<bool()>& done, double seconds)
{
    for (int i = 0; i < int(seconds * 4); ++i) {
        if (done())
            return true;
        QThread::msleep(250);
    }
    return done();
}

QString output(const QString& program, const QStringList& arguments)
{
    QProcess p;
    p.start(program, arguments);
    p.waitForFinished(10000);
    return QString::fromUtf8(p.readAllStandardOutput()).trimmed();
}

QString lastLine(const EditorProcess& editor, const QString& prefix)
{
    return editor.lastLoggedLine(prefix).trimmed();
}

// The editor's home: configuration, data and the desktop's folders inside the test's, the system's
// applications still there. Defaults the editor reads are written before it starts.
class EditorHostAudit : public EditorOnScreenTest {
protected:
    void SetUp() override
    {
        EditorOnScreenTest::SetUp();
        if (IsSkipped())
            return;
        for (const char* name : {"HOME", "XDG_DATA_HOME", "XDG_CONFIG_HOME"})
            m_saved.append(qgetenv(name));
        qputenv("HOME", home.path().toLocal8Bit());
        qunsetenv("XDG_DATA_HOME");
        qunsetenv("XDG_CONFIG_HOME");
        RVUserDefaults::standard().reload();
        remember(QStringLiteral("RVSaveWarningWasShowKey"), true);   // the one-time notice was read
    }
    void TearDown() override
    {
        if (m_saved.size() == 3) {
            const char* names[] = {"HOME", "XDG_DATA_HOME", "XDG_CONFIG_HOME"};
            for (int i = 0; i < 3; ++i) {
                if (m_saved[i].isEmpty())
                    qunsetenv(names[i]);
                else
                    qputenv(names[i], m_saved[i]);
            }
        }
        RVUserDefaults::standard().reload();
    }
    static void remember(const QString& key, const QVariant& value)
    {
        RVUserDefaults::standard().setValue(key, value);
        RVUserDefaults::standard().synchronize();
    }
    // A stored default as the editor wrote it.
    static QVariant stored(const QString& key)
    {
        RVUserDefaults::standard().reload();
        return RVUserDefaults::standard().contains(key) ? RVUserDefaults::standard().value(key) : QVariant();
    }
    std::optional<QPoint> control(const QString& name) const { return editor.lastLoggedPoint(QStringLiteral("control ") + name + QStringLiteral(" at ")); }
    // Clicks a logged control once it is logged `count` times.
    bool clickControl(const QString& name, int count = 1, double settle = 0.6)
    {
        if (!editor.waitForLogCount(QStringLiteral("control ") + name + QStringLiteral(" at "), count, 10))
            return false;
        editor.clickAt(*control(name), {}, settle);
        return true;
    }
    // A submenu of the File menu opened; what it holds.
    QString openFileSubmenu(const QString& item)
    {
        const int shown = editor.logCount(QStringLiteral("menu ") + item + QStringLiteral(" holds"));
        const int files = editor.logCount(QStringLiteral("control menu item ") + item + QStringLiteral(" at "));
        if (!clickControl(QStringLiteral("menu title File")) || !clickControl(QStringLiteral("menu item ") + item, files + 1, 0.3))
            return {};
        editor.moveTo(*control(QStringLiteral("menu item ") + item) + QPoint(8, 0), 0.8);
        if (!editor.waitForLogCount(QStringLiteral("menu ") + item + QStringLiteral(" holds"), shown + 1, 5))
            return {};
        return lastLine(editor, QStringLiteral("menu ") + item + QStringLiteral(" holds"));
    }
    void focusWindow()
    {
        const QStringList windows = editor.visibleWindows();
        if (!windows.isEmpty())
            editor.xdotool({QStringLiteral("windowfocus"), windows.first()});
        editor.settle(0.3);
    }
    void closeMenus()
    {
        editor.key(QStringLiteral("Escape"), 0.3);
        editor.key(QStringLiteral("Escape"), 0.3);
    }

    QList<QByteArray> m_saved;
};

// Share, Save As and the host plug-in's update, in one editor.
TEST_F(EditorHostAudit, SharesFollowTheDesktopSaveOptionsAreRememberedAndAnOlderHostPluginIsReplaced)
{
    const QString photo = home.path() + QStringLiteral("/Beach.jpg");
    ASSERT_TRUE(writeHarbourPhoto(photo));
    // A mail program and a viewer of TIFF files, each recording what it was handed.
    const QString mailRecord = home.path() + QStringLiteral("/mail.txt"), viewRecord = home.path() + QStringLiteral("/view.txt");
    ASSERT_TRUE(writeRecordingProgram(home.path() + QStringLiteral("/bin/mailer"), mailRecord));
    ASSERT_TRUE(writeRecordingProgram(home.path() + QStringLiteral("/bin/viewer"), viewRecord));
    ASSERT_TRUE(writeDesktopEntry(home.path(), QStringLiteral("test-mailer.desktop"), QStringLiteral("Test Mailer"),
                                  home.path() + QStringLiteral("/bin/mailer"), QStringLiteral("%u"),
                                  QStringLiteral("x-scheme-handler/mailto")));
    ASSERT_TRUE(writeDesktopEntry(home.path(), QStringLiteral("test-viewer.desktop"), QStringLiteral("Test Viewer"),
                                  home.path() + QStringLiteral("/bin/viewer"), QStringLiteral("%f"), QStringLiteral("image/tiff")));
    ASSERT_TRUE(writeText(home.path() + QStringLiteral("/.config/mimeapps.list"),
                          "[Default Applications]\nx-scheme-handler/mailto=test-mailer.desktop\n"));
    // An older editor's host plug-in in the user's plug-in folder.
    const QString installed = home.path() + QStringLiteral("/.local/share/Adobe/Plug-Ins/CorvaneVarionPlugin.so");
    ASSERT_TRUE(writeText(installed, "an older editor's plug-in"));
    remember(QStringLiteral("RVSaveHistoryToDocument"), true);

    ASSERT_TRUE(editor.openOnScreen({photo}, {QStringLiteral("control shareButton at"), QStringLiteral("control menu title File at")}))
        << editor.log().toStdString();

    // The load is followed by the plug-in's update.
    ASSERT_TRUE(editor.waitForLog(QStringLiteral("host plug-ins checked after a load"), 10)) << editor.log().toStdString();
    EXPECT_TRUE(editor.log().contains(QStringLiteral("host plug-in installed at ") + installed));
    EXPECT_EQ(bytesOf(installed), bytesOf(QStringLiteral(RV_HOST_PLUGIN_PATH)));

    // With a mail program: the pop-up offers e-mail, which hands it the JPEG.
    ASSERT_TRUE(clickControl(QStringLiteral("shareButton")));
    ASSERT_TRUE(editor.waitForLog(QStringLiteral("control menu row Open In at"), 5)) << editor.log().toStdString();
    editor.settle(0.5);
    editor.screenshot(QStringLiteral("host-audit-share-popup-mail.png"));
    ASSERT_TRUE(clickControl(QStringLiteral("menu row Email"), 1, 0.5)) << editor.log().toStdString();
    ASSERT_TRUE(editor.waitUntil([&] { return QFileInfo::exists(mailRecord); }, 30)) << editor.log().toStdString();
    const QUrl mailto(QString::fromUtf8(bytesOf(mailRecord)).trimmed());
    const QString attached = QUrlQuery(mailto).queryItemValue(QStringLiteral("attach"), QUrl::FullyDecoded);
    EXPECT_EQ(mailto.scheme(), QStringLiteral("mailto"));
    EXPECT_EQ(QFileInfo(attached).fileName(), QStringLiteral("Beach_edit.jpeg"));
    EXPECT_EQ(QImage(attached).size(), QSize(1200, 800));
    editor.settle(0.5);

    // The File menu: Open In the viewer, which gets the 16-bit TIFF; Share holds e-mail and 500px.
    const QString openIn = openFileSubmenu(QStringLiteral("Open In"));
    editor.screenshot(QStringLiteral("host-audit-file-open-in.png"));
    EXPECT_TRUE(openIn.split(QLatin1Char('|')).contains(QStringLiteral("Test Viewer"))) << openIn.toStdString();
    EXPECT_TRUE(lastLine(editor, QStringLiteral("menu File holds")).contains(QStringLiteral("Export...|Open In|Share|Print..."))) << editor.log().toStdString();
    ASSERT_TRUE(clickControl(QStringLiteral("menu item Test Viewer"), 1, 0.5)) << editor.log().toStdString();
    ASSERT_TRUE(editor.waitUntil([&] { return QFileInfo::exists(viewRecord); }, 30)) << editor.log().toStdString();
    const QString viewed = QString::fromUtf8(bytesOf(viewRecord)).trimmed();
    EXPECT_EQ(QFileInfo(viewed).fileName(), QStringLiteral("Beach_edit.tiff"));
    QProcess identify;
    identify.start(QStringLiteral("identify"), {QStringLiteral("-format"), QStringLiteral("%z %wx%h"), viewed});
    identify.waitForFinished(20000);
    EXPECT_EQ(QString::fromUtf8(identify.readAllStandardOutput()).trimmed(), QStringLiteral("16 1200x800"));
    editor.settle(0.5);
    EXPECT_EQ(openFileSubmenu(QStringLiteral("Share")), QStringLiteral("Email|500px"));
    editor.screenshot(QStringLiteral("host-audit-file-share-mail.png"));
    closeMenus();

    // Without one, e-mail is not offered anywhere, and the pop-up has one separator before Open In.
    ASSERT_TRUE(QFile::remove(home.path() + QStringLiteral("/.local/share/applications/test-mailer.desktop")));
    EXPECT_EQ(openFileSubmenu(QStringLiteral("Share")), QStringLiteral("500px"));
    editor.screenshot(QStringLiteral("host-audit-file-share-no-mail.png"));
    closeMenus();
    const int rows = editor.logCount(QStringLiteral("control menu row Open In at"));
    ASSERT_TRUE(clickControl(QStringLiteral("shareButton")));
    ASSERT_TRUE(editor.waitForLogCount(QStringLiteral("control menu row Open In at"), rows + 1, 5));
    editor.settle(0.5);
    editor.screenshot(QStringLiteral("host-audit-share-popup-no-mail.png"));
    const QString popupRows = editor.log().section(QStringLiteral("control menu row Export to Image..."), -1);
    EXPECT_FALSE(popupRows.contains(QStringLiteral("control menu row Email"))) << popupRows.toStdString();
    EXPECT_TRUE(popupRows.contains(QStringLiteral("control menu row 500px")));
    editor.key(QStringLiteral("Escape"), 0.5);

    // Save As: the full history unticked and the panel cancelled; the next panel starts unticked.
    focusWindow();
    editor.key(QStringLiteral("ctrl+shift+s"), 0.5);
    ASSERT_TRUE(editor.waitForLog(QStringLiteral("save accessory saveHistoryButton ticked"), 10)) << editor.log().toStdString();
    ASSERT_TRUE(clickControl(QStringLiteral("saveHistoryButton"), 1, 0.8));
    editor.screenshot(QStringLiteral("host-audit-save-as-unticked.png"));
    editor.key(QStringLiteral("Escape"), 0.8);
    ASSERT_TRUE(editor.waitForWindowCount(1, 10)) << "the panel has gone";
    EXPECT_EQ(stored(QStringLiteral("RVSaveHistoryToDocument")), QVariant(false));
    focusWindow();
    editor.key(QStringLiteral("ctrl+shift+s"), 0.5);
    ASSERT_TRUE(editor.waitForLog(QStringLiteral("save accessory saveHistoryButton unticked"), 10)) << editor.log().toStdString();
    EXPECT_EQ(editor.logCount(QStringLiteral("save accessory saveHistoryButton ticked")), 1);
    ASSERT_TRUE(editor.waitForLogCount(QStringLiteral("save panel estimate: "), 3, 20));
    editor.settle(0.5);
    editor.screenshot(QStringLiteral("host-audit-save-as-again.png"));
    const qint64 estimate = lastLine(editor, QStringLiteral("save panel estimate: ")).section(QLatin1Char(' '), 0, 0).toLongLong();

    // Saved: the package is about the size the panel said.
    const QString package = home.path() + QStringLiteral("/Beach.crvn");
    editor.key(QStringLiteral("ctrl+a"));
    editor.type(package, 20);
    editor.key(QStringLiteral("Return"));
    ASSERT_TRUE(editor.waitForLog(QStringLiteral("document saved to ") + package, 60)) << editor.log().toStdString();
    const qint64 written = folderSize(package);
    ASSERT_GT(written, 0);
    EXPECT_NEAR(double(estimate), double(written), 0.2 * double(written)) << estimate << " estimated, " << written << " written";
    editor.terminate(5);
}

// The Plugins menu: the plug-in folder's filters by the product-word and "Filter" rules, four
// recent ones moved to the front by file name, and the discover alert of a product not installed.
TEST_F(EditorHostAudit, ThePluginsMenuListsFoundAndRecentFiltersByItsRulesAndTellsOfAMissingProduct)
{
    const QString filters = QStringLiteral(RV_TEST_FILTERS_DIR);
    const QString folder = home.path() + QStringLiteral("/.local/share/Adobe/Plug-Ins");
    const auto copyBundle = [&](const QString& from, const QString& to) {
        QProcess cp;
        cp.start(QStringLiteral("cp"), {QStringLiteral("-r"), filters + QLatin1Char('/') + from, folder + QLatin1Char('/') + to});
        return cp.waitForFinished(10000) && cp.exitCode() == 0;
    };
    ASSERT_TRUE(QDir().mkpath(folder + QStringLiteral("/Vendor")) && QDir().mkpath(folder + QStringLiteral("/Zother")));
    ASSERT_TRUE(copyBundle(QStringLiteral("Probe.plugin"), QStringLiteral("Probe.plugin")));
    ASSERT_TRUE(copyBundle(QStringLiteral("Invert.plugin"), QStringLiteral("Vendor/Invert.plugin")));
    ASSERT_TRUE(copyBundle(QStringLiteral("Invert.plugin"), QStringLiteral("Zother/Invert.plugin")));         // a second of that file name
    ASSERT_TRUE(copyBundle(QStringLiteral("Throw.plugin"), QStringLiteral("CorvaneTools.plugin")));          // the maker's own
    ASSERT_TRUE(copyBundle(QStringLiteral("Throw.plugin"), QStringLiteral("ThrowFilter.plugin")));           // its name ends in "Filter"
    ASSERT_TRUE(copyBundle(QStringLiteral("NotAFilter.plugin"), QStringLiteral("NotAFilter.plugin")));       // another kind of plug-in
    // Six recent records, the second of Invert's file name under a path that has gone.
    QVariantList recent;
    const QStringList names = {QStringLiteral("One"), QStringLiteral("Two"), QStringLiteral("Three"),
                               QStringLiteral("Four"), QStringLiteral("Five"), QStringLiteral("Six")};
    for (const QString& name : names) {
        const QString path = name == QLatin1String("Two") ? home.path() + QStringLiteral("/gone/Invert.plugin")
                                                          : folder + QStringLiteral("/Probe.plugin");
        recent << QVariantMap{{QStringLiteral("RVPSPluginsHelperPluginPathKey"), path}, {QStringLiteral("RVPSPluginsHelperPluginNameKey"), name}};
    }
    remember(QStringLiteral("RVRecentPluginsInfoKey"), recent);
    const QString photo = home.path() + QStringLiteral("/red.jpg");
    ASSERT_TRUE(writeFlatPhoto(photo, QStringLiteral("#d02020")));
    ASSERT_TRUE(editor.openOnScreen({photo}, {QStringLiteral("control menu title Plugins at")})) << editor.log().toStdString();

    // The four newest recent ones inline; under Other the two filters that count, in listing order.
    ASSERT_TRUE(clickControl(QStringLiteral("menu title Plugins")));
    ASSERT_TRUE(editor.waitForLog(QStringLiteral("control menu item Other at"), 5)) << editor.log().toStdString();
    EXPECT_EQ(lastLine(editor, QStringLiteral("menu Plugins holds")), QStringLiteral("Quenta HDR|One|Two|Three|Four|Other"));
    editor.moveTo(*control(QStringLiteral("menu item Other")) + QPoint(8, 0), 0.3);
    ASSERT_TRUE(clickControl(QStringLiteral("menu item Other"), 1, 0.8));
    ASSERT_TRUE(editor.waitForLog(QStringLiteral("menu Other holds"), 5)) << editor.log().toStdString();
    EXPECT_EQ(lastLine(editor, QStringLiteral("menu Other holds")), QStringLiteral("Open Plugin...|Probe|Invert"));
    editor.screenshot(QStringLiteral("host-audit-plugins-other.png"));

    // Invert from Other runs, and takes the front of the recent list in place of the record of its
    // file name.
    ASSERT_TRUE(clickControl(QStringLiteral("menu item Invert"), 1, 0.5));
    ASSERT_TRUE(editor.waitForLog(QStringLiteral("filter plug-in layer \"Invert layer\" added"), 60)) << editor.log().toStdString();
    editor.settle(1.5);
    const QVariantList after = stored(QStringLiteral("RVRecentPluginsInfoKey")).toList();
    QStringList afterNames;
    for (const QVariant& record : after)
        afterNames << record.toMap().value(QStringLiteral("RVPSPluginsHelperPluginNameKey")).toString();
    EXPECT_EQ(afterNames, (QStringList{QStringLiteral("Invert"), QStringLiteral("One"), QStringLiteral("Three"), QStringLiteral("Four")}));
    EXPECT_EQ(after.value(0).toMap().value(QStringLiteral("RVPSPluginsHelperPluginPathKey")).toString(),
              folder + QStringLiteral("/Vendor/Invert.plugin"));
    const int menus = editor.logCount(QStringLiteral("menu Plugins holds"));
    ASSERT_TRUE(clickControl(QStringLiteral("menu title Plugins")));
    ASSERT_TRUE(editor.waitForLogCount(QStringLiteral("menu Plugins holds"), menus + 1, 5));
    EXPECT_EQ(lastLine(editor, QStringLiteral("menu Plugins holds")), QStringLiteral("Quenta HDR|Invert|One|Three|Four|Other"));
    editor.settle(0.4);
    editor.screenshot(QStringLiteral("host-audit-plugins-recent.png"));

    // A product that is not installed: the discover alert, which Escape closes.
    const int items = editor.logCount(QStringLiteral("control menu item Quenta HDR at"));
    ASSERT_TRUE(clickControl(QStringLiteral("menu item Quenta HDR"), items, 1.0));
    ASSERT_TRUE(editor.waitForLog(QStringLiteral("plug-in Quenta HDR is not installed"), 5)) << editor.log().toStdString();
    ASSERT_TRUE(editor.waitForWindowCount(2, 5)) << "the alert over the window";
    editor.settle(0.5);
    editor.screenshot(QStringLiteral("host-audit-plugins-discover.png"));
    editor.xdotool({QStringLiteral("windowfocus"), editor.visibleWindows().last()});
    editor.key(QStringLiteral("Escape"), 0.8);
    EXPECT_TRUE(editor.waitForWindowCount(1, 5)) << "Escape closes the alert";
    editor.terminate(5);
}

// Plug-in mode: Save keeps the original's resources in the package, and says so for the next time.
TEST_F(EditorHostAudit, InPluginModeSaveKeepsTheOriginalResourcesAndApplyStillEnds)
{
    remember(QStringLiteral("RVdeleteOrigResources"), true);
    const QString image = home.path() + QStringLiteral("/host.jpg");
    ASSERT_TRUE(writeHarbourPhoto(image));
    editor.start({image, QStringLiteral("-RVPhotoshopPluginOwner"), QStringLiteral("-RVPluginMode")}, QStringLiteral("xcb"),
                 QStringLiteral("debug"));
    ASSERT_TRUE(editor.waitForLog(QStringLiteral("control pluginApplyButton at "), 60)) << editor.log().toStdString();
    ASSERT_TRUE(editor.waitForLog(QStringLiteral("full preview shown"), 30)) << editor.log().toStdString();
    editor.settle(1.5);
    focusWindow();
    editor.key(QStringLiteral("ctrl+s"), 0.5);
    ASSERT_TRUE(editor.waitForLog(QStringLiteral("save accessory saveOrigResButton "), 10)) << editor.log().toStdString();
    editor.settle(0.5);
    editor.screenshot(QStringLiteral("host-audit-plugin-save.png"));
    EXPECT_EQ(lastLine(editor, QStringLiteral("save accessory saveOrigResButton ")), QStringLiteral("ticked disabled"));
    EXPECT_EQ(stored(QStringLiteral("RVdeleteOrigResources")), QVariant(false));
    editor.key(QStringLiteral("Escape"), 0.8);
    ASSERT_TRUE(editor.waitForWindowCount(1, 10));
    const QByteArray before = bytesOf(image);
    editor.clickAt(*editor.lastLoggedPoint(QStringLiteral("control pluginApplyButton at ")), {}, 0.5);
    EXPECT_EQ(editor.waitForExit(60), 0) << editor.log().toStdString();
    EXPECT_NE(bytesOf(image), before) << "the result is written over the host's file";
}

// The launcher: a bundle that is not the editor gives its error window, whole, and the launcher
// ends with it; a file opens in a new editor in plug-in mode for Lightroom, whose Apply writes it.
TEST_F(EditorHostAudit, TheLauncherTellsOfAMissingEditorAndOpensAFileForLightroom)
{
    const QString notEditor = home.path() + QStringLiteral("/Other.app");
    ASSERT_TRUE(QDir().mkpath(notEditor));
    EditorProcess bridge;
    bridge.startProgram(QStringLiteral("CorvaneVarionBridge"), {QStringLiteral("-RVAppBundlePath"), notEditor}, QStringLiteral("xcb"));
    ASSERT_TRUE(bridge.waitForWindowCount(1, 20)) << bridge.log().toStdString();
    bridge.settle(1.0);
    const QString alert = bridge.visibleWindows().value(0);
    const QRect frame = bridge.windowGeometry(alert);
    EXPECT_EQ(frame.width(), 450);
    EXPECT_GE(frame.height(), 140);
    EXPECT_TRUE(QRect(0, 0, 1600, 1000).contains(frame)) << "centred on the screen";
    bridge.screenshot(QStringLiteral("host-audit-launcher-error.png"));
    bridge.xdotool({QStringLiteral("windowfocus"), alert});
    bridge.key(QStringLiteral("Return"), 0.5);
    EXPECT_EQ(bridge.waitForExit(10), 0);

    // File mode: the launcher starts the editor and ends; the editor is found by its command line.
    const QString photo = home.path() + QStringLiteral("/lr.jpg");
    ASSERT_TRUE(writeHarbourPhoto(photo));
    const QByteArray before = bytesOf(photo);
    EditorProcess fileMode;
    fileMode.startProgram(QStringLiteral("CorvaneVarionBridge"), {photo}, QStringLiteral("xcb"));
    EXPECT_EQ(fileMode.waitForExit(20), 0) << fileMode.log().toStdString();
    QString pid;
    // The editor's document window: the largest of its windows on the screen (a passing one may
    // show first).
    const auto documentWindow = [&] {
        QRect largest;
        if (pid.isEmpty())
            return largest;
        const QStringList windows = output(QStringLiteral("xdotool"), {QStringLiteral("search"), QStringLiteral("--onlyvisible"),
                                                                         QStringLiteral("--pid"), pid})
                                        .split(QLatin1Char('\n'), Qt::SkipEmptyParts);
        for (const QString& window : windows) {
            const QRect frame = fileMode.windowGeometry(window);
            if (frame.width() * frame.height() > largest.width() * largest.height())
                largest = frame;
        }
        return largest;
    };
    ASSERT_TRUE(waitFor(
        [&] {
            pid = output(QStringLiteral("pgrep"), {QStringLiteral("-f"), QStringLiteral("--"), QRegularExpression::escape(photo)})
                      .section(QLatin1Char('\n'), 0, 0);
            return documentWindow().width() >= 800;
        },
        60))
        << "no editor window for the file";
    const QList<QByteArray> arguments = bytesOf(QStringLiteral("/proc/%1/cmdline").arg(pid)).split('\0');
    EXPECT_EQ(arguments.mid(1, 3), (QList<QByteArray>{QFile::encodeName(photo), "-RVLightroomPluginOwner", "-RVPluginMode"}));
    QThread::msleep(6000);   // its picture loads
    fileMode.screenshot(QStringLiteral("host-audit-launcher-editor.png"));
    // Apply sits at the top bar's right end.
    const QRect editorFrame = documentWindow();
    ASSERT_GE(editorFrame.width(), 800) << "the document window is on the screen";
    const QPoint apply(editorFrame.right() - 34, editorFrame.top() + 42);
    fileMode.xdotool({QStringLiteral("mousemove"), QString::number(apply.x()), QString::number(apply.y()), QStringLiteral("click"),
                      QStringLiteral("1")});
    // Ended, or left for a parent that does not reap it.
    const auto gone = [&] {
        const QByteArray stat = bytesOf(QStringLiteral("/proc/%1/stat").arg(pid));
        return stat.isEmpty() || stat.mid(stat.lastIndexOf(')') + 2, 1) == "Z";
    };
    const bool ended = waitFor(gone, 60);
    if (!ended)
        ::kill(pid.toInt(), SIGTERM);
    EXPECT_TRUE(ended) << "Apply ends the editor";
    EXPECT_NE(bytesOf(photo), before) << "the result is written over the file";
    EXPECT_EQ(QImage(photo).size(), QSize(1200, 800));
}

} // namespace
