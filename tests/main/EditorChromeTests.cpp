// The menu bar, the top bar and their pop-ups tried as a new user would, on an X display. The
// editor's debug lines say where each control is ("control <name> at x,y"); each case keeps
// screenshots.
#include "EditorProcess.h"
#include "TestPaths.h"

#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QProcess>
#include <QRegularExpression>

#include <gtest/gtest.h>

namespace {

bool isRed(QRgb p) { return qRed(p) > 150 && qGreen(p) < 90 && qBlue(p) < 90; }
bool isBlue(QRgb p) { return qBlue(p) > 150 && qRed(p) < 90 && qGreen(p) < 120; }

double pictureShare(const QImage& image)
{
    const QImage rgb = image.convertToFormat(QImage::Format_RGB32);
    qint64 hits = 0;
    for (int y = 0; y < rgb.height(); ++y) {
        const auto* row = reinterpret_cast<const QRgb*>(rgb.constScanLine(y));
        for (int x = 0; x < rgb.width(); ++x)
            hits += isRed(row[x]) || isBlue(row[x]);
    }
    return rgb.isNull() ? 0 : double(hits) / double(qint64(rgb.width()) * rgb.height());
}

class EditorChrome : public testing::Test {
protected:
    void SetUp() override
    {
        if (!hasDisplay())
            GTEST_SKIP() << "no display (the _X11 run has one)";
    }
    QString makeImage(const QString& name, const QString& size, const QString& colour)
    {
        const QString path = home.path() + QLatin1Char('/') + name;
        EXPECT_EQ(QProcess::execute(QStringLiteral("convert"), {QStringLiteral("-size"), size, colour, path}), 0);
        return path;
    }
    // The last place the editor gave for the control.
    static QStringList position(const EditorProcess& editor, const QString& name)
    {
        const auto at = editor.controlAt(name);
        return at ? QStringList{QString::number(at->x()), QString::number(at->y())} : QStringList();
    }
    static bool click(EditorProcess& editor, const QString& control)
    {
        const QStringList at = position(editor, control);
        if (at.isEmpty())
            return false;
        return editor.xdotool({QStringLiteral("mousemove"), at[0], at[1], QStringLiteral("click"), QStringLiteral("1")});
    }
    // The top bar's shown buttons that were disabled when it last said so.
    static QStringList disabledControls(const EditorProcess& editor)
    {
        return editor.lastLoggedLine(QStringLiteral("top bar disables ")).trimmed().split(u',', Qt::SkipEmptyParts);
    }
    static bool key(EditorProcess& editor, const QString& keys) { return editor.xdotool({QStringLiteral("key"), keys}); }
    static bool type(EditorProcess& editor, const QString& text)
    {
        return editor.xdotool({QStringLiteral("type"), QStringLiteral("--delay"), QStringLiteral("20"), text})
            && key(editor, QStringLiteral("Return"));
    }
    // Waits until `text` occurs `count` times in the log.
    static bool waitForCount(EditorProcess& editor, const QString& text, int count, double seconds = 30)
    {
        for (double waited = 0; waited < seconds; waited += 0.25) {
            if (editor.log().count(text) >= count)
                return true;
            editor.settle(0.25);
        }
        return false;
    }
    // The window takes the keyboard when the (disabled) history button is clicked; nothing else happens.
    static void focusWindow(EditorProcess& editor)
    {
        click(editor, QStringLiteral("historyButton"));
        editor.settle(0.3);
    }

    rvtest::ScopedHome home;
};

const QString kEditing = QStringLiteral("to mode 2 ended");

TEST_F(EditorChrome, APhotoInEditingHasTheMenuBarAndTheTopBarAndOpensSavesAndReopens)
{
    const QString first = makeImage(QStringLiteral("first.jpg"), QStringLiteral("1200x800"), QStringLiteral("xc:#d02020"));
    const QString second = makeImage(QStringLiteral("second.jpg"), QStringLiteral("900x1200"), QStringLiteral("xc:#2040d0"));
    const QString package = home.path() + QStringLiteral("/saved");
    EditorProcess editor;
    editor.start({first}, QStringLiteral("xcb"), QStringLiteral("debug"));
    ASSERT_TRUE(editor.waitForLog(kEditing)) << editor.log().toStdString();
    ASSERT_TRUE(editor.waitForLog(QStringLiteral("control zoomPercentButton at")));
    ASSERT_TRUE(editor.waitForLog(QStringLiteral("control menu title File at")));
    editor.settle(1);
    editor.screenshot(QStringLiteral("chrome-editing.png"));
    for (const char* title : {"File", "Edit", "Layers", "Tools", "Mask", "View", "Lens", "Plugins", "Help"})
        EXPECT_FALSE(position(editor, QStringLiteral("menu title ") + QLatin1String(title)).isEmpty()) << title;
    for (const char* control : {"openButton", "cropButton", "undoButton", "historyButton", "presetsVisibleButton",
                                "adjustersVisibleButton", "toolsButton"})
        EXPECT_FALSE(position(editor, QLatin1String(control)).isEmpty()) << control;
    EXPECT_TRUE(position(editor, QStringLiteral("pluginApplyButton")).isEmpty()) << "no Apply outside a host";

    // Ctrl+O: the file dialog, a second photo.
    focusWindow(editor);
    ASSERT_TRUE(key(editor, QStringLiteral("ctrl+o")));
    editor.settle(1.5);
    editor.screenshot(QStringLiteral("chrome-open-dialog.png"));
    ASSERT_TRUE(type(editor, second));
    ASSERT_TRUE(waitForCount(editor, kEditing, 2)) << editor.log().toStdString();
    editor.settle(1.5);
    editor.screenshot(QStringLiteral("chrome-second-photo.png"));

    // Ctrl+S: the notice, the save panel, a package.
    focusWindow(editor);
    ASSERT_TRUE(key(editor, QStringLiteral("ctrl+s")));
    editor.settle(1.5);
    editor.screenshot(QStringLiteral("chrome-save-notice.png"));
    ASSERT_TRUE(key(editor, QStringLiteral("Return")));
    editor.settle(1.5);
    ASSERT_TRUE(type(editor, package));
    for (int i = 0; i < 40 && !QFileInfo::exists(package + QStringLiteral(".crvn")); ++i)
        editor.settle(0.25);
    ASSERT_TRUE(QFileInfo(package + QStringLiteral(".crvn")).isDir());

    // Closed, then opened again from the dialog.
    focusWindow(editor);
    ASSERT_TRUE(key(editor, QStringLiteral("ctrl+w")));
    editor.settle(1.5);
    focusWindow(editor);
    ASSERT_TRUE(key(editor, QStringLiteral("ctrl+o")));
    editor.settle(1.5);
    ASSERT_TRUE(type(editor, package + QStringLiteral(".crvn")));
    ASSERT_TRUE(waitForCount(editor, kEditing, 3)) << editor.log().toStdString();
    // The reopened picture takes a while on a loaded machine.
    QImage reopened;
    for (int i = 0; i < 20 && pictureShare(reopened) <= 0.05; ++i) {
        editor.settle(1.0);
        reopened = QImage(editor.screenshot(QStringLiteral("chrome-reopened.png")));
    }
    EXPECT_GT(pictureShare(reopened), 0.05);
    // Two windows are open: quitting asks whether to review them, so the request does not end it.
    editor.terminate(2);
}

TEST_F(EditorChrome, TheZoomPopupTabAndTheHistoryPopoverWork)
{
    const QString image = makeImage(QStringLiteral("split.jpg"), QStringLiteral("1200x800"), QStringLiteral("xc:#d02020"));
    EditorProcess editor;
    editor.start({image}, QStringLiteral("xcb"), QStringLiteral("debug"));
    ASSERT_TRUE(editor.waitForLog(kEditing)) << editor.log().toStdString();
    ASSERT_TRUE(editor.waitForLog(QStringLiteral("control zoomPercentButton at")));
    editor.settle(1.5);
    focusWindow(editor);
    const double shown = pictureShare(QImage(editor.screenshot(QStringLiteral("chrome-panels-shown.png"))));

    // Tab hides both side panels, so the picture grows; a second Tab brings them back.
    ASSERT_TRUE(key(editor, QStringLiteral("Tab")));
    editor.settle(1.5);
    const double hidden = pictureShare(QImage(editor.screenshot(QStringLiteral("chrome-panels-hidden.png"))));
    EXPECT_GT(hidden, shown * 1.1);
    ASSERT_TRUE(key(editor, QStringLiteral("Tab")));
    editor.settle(1.5);
    const double again = pictureShare(QImage(editor.screenshot(QStringLiteral("chrome-panels-again.png"))));
    EXPECT_NEAR(again, shown, shown * 0.05);

    // The zoom pop-up marks the fitted zoom and picks 100 %.
    ASSERT_TRUE(click(editor, QStringLiteral("zoomPercentButton")));
    ASSERT_TRUE(editor.waitForLog(QStringLiteral("control menu row 100% at"), 5));
    editor.settle(0.5);
    editor.screenshot(QStringLiteral("chrome-zoom-popup.png"));
    ASSERT_TRUE(click(editor, QStringLiteral("menu row 100%")));
    editor.settle(1.5);
    const QImage actual(editor.screenshot(QStringLiteral("chrome-zoom-100.png")));
    EXPECT_GT(pictureShare(actual), again * 1.3) << "at 100 % the 1200×800 picture fills more of the window";

    // Two edits (rotations) enable Undo, the history lists them, choosing the first goes back to it.
    EXPECT_TRUE(disabledControls(editor).contains(QStringLiteral("undoButton"))) << "nothing to undo yet";
    focusWindow(editor);
    ASSERT_TRUE(key(editor, QStringLiteral("ctrl+bracketleft")));
    editor.settle(1.5);
    ASSERT_TRUE(key(editor, QStringLiteral("ctrl+bracketleft")));
    editor.settle(1.5);
    EXPECT_FALSE(disabledControls(editor).contains(QStringLiteral("undoButton"))) << editor.log().toStdString();
    EXPECT_TRUE(disabledControls(editor).contains(QStringLiteral("redoButton")));
    ASSERT_TRUE(click(editor, QStringLiteral("historyButton")));
    ASSERT_TRUE(editor.waitForLog(QStringLiteral("history at level 2 of 3"), 5)) << editor.log().toStdString();
    ASSERT_TRUE(editor.waitForLog(QStringLiteral("control history row 1 at"), 5));
    editor.settle(0.5);
    editor.screenshot(QStringLiteral("chrome-history.png"));
    ASSERT_TRUE(click(editor, QStringLiteral("history row 1")));
    EXPECT_TRUE(editor.waitForLog(QStringLiteral("history at level 1 of 3"), 5)) << editor.log().toStdString();
    editor.settle(1);
    editor.screenshot(QStringLiteral("chrome-history-back.png"));
    // The edits are unsaved: quitting asks about them, so the session's request does not end it.
    editor.terminate(2);
}

TEST_F(EditorChrome, LaunchedByPhotoshopTheFileMenuHoldsSaveAndCloseAndThereIsNoCropOrPlugins)
{
    const QString image = makeImage(QStringLiteral("img.tif"), QStringLiteral("1200x800"), QStringLiteral("xc:#d02020"));
    EditorProcess editor;
    editor.start({QStringLiteral("-RVPluginMode"), QStringLiteral("-RVPhotoshopPluginOwner"), image},
                 QStringLiteral("xcb"), QStringLiteral("debug"));
    ASSERT_TRUE(editor.waitForLog(kEditing)) << editor.log().toStdString();
    ASSERT_TRUE(editor.waitForLog(QStringLiteral("control pluginApplyButton at"), 10));
    ASSERT_TRUE(editor.waitForLog(QStringLiteral("control menu title File at")));
    editor.settle(1);
    editor.screenshot(QStringLiteral("chrome-plugin-mode.png"));
    EXPECT_FALSE(position(editor, QStringLiteral("pluginCancelButton")).isEmpty());
    // The rules disable Apply and Cancel while the picture loads and enable them in editing; Undo
    // waits for a step.
    EXPECT_TRUE(editor.log().contains(QRegularExpression(QStringLiteral("top bar disables [^\\n]*pluginApplyButton,pluginCancelButton"))));
    EXPECT_FALSE(disabledControls(editor).contains(QStringLiteral("pluginApplyButton"))) << editor.log().toStdString();
    EXPECT_FALSE(disabledControls(editor).contains(QStringLiteral("pluginCancelButton")));
    EXPECT_TRUE(disabledControls(editor).contains(QStringLiteral("undoButton")));
    EXPECT_TRUE(position(editor, QStringLiteral("cropButton")).isEmpty()) << "no crop button";
    EXPECT_TRUE(position(editor, QStringLiteral("openButton")).isEmpty());
    EXPECT_TRUE(position(editor, QStringLiteral("menu title Plugins")).isEmpty()) << "no plug-ins menu";

    ASSERT_TRUE(click(editor, QStringLiteral("menu title File")));
    ASSERT_TRUE(editor.waitForLog(QStringLiteral("menu File holds"), 5));
    editor.settle(0.5);
    editor.screenshot(QStringLiteral("chrome-plugin-file-menu.png"));
    EXPECT_TRUE(editor.log().contains(QStringLiteral("menu File holds Save|Close\n")) ||
                editor.log().contains(QStringLiteral("menu File holds Save|Close\r")))
        << editor.log().toStdString();
    key(editor, QStringLiteral("Escape"));
    editor.settle(0.5);

    ASSERT_TRUE(click(editor, QStringLiteral("menu title Tools")));
    ASSERT_TRUE(editor.waitForLog(QStringLiteral("menu Tools holds"), 5));
    key(editor, QStringLiteral("Escape"));
    editor.settle(0.5);
    ASSERT_TRUE(click(editor, QStringLiteral("toolsButton")));
    ASSERT_TRUE(editor.waitForLog(QStringLiteral("control menu row Free Transform at"), 5)) << editor.log().toStdString();
    editor.settle(0.5);
    editor.screenshot(QStringLiteral("chrome-plugin-tools.png"));
    const QRegularExpression crop(QStringLiteral("menu Tools holds[^\\n]*\\bCrop\\b|control menu row Crop at"));
    EXPECT_FALSE(editor.log().contains(crop)) << "no crop item anywhere";
    EXPECT_EQ(editor.terminate(), 0);
}

// Where the shown-once flag cannot be stored, a new user meets the user-level screen; choosing a
// level opens the sample images and the window goes on to editing instead of staying in transit.
TEST_F(EditorChrome, ANewUserChoosesALevelAndTheSampleImagesOpen)
{
    // A folder where the settings file belongs: the flag can be neither read nor written.
    ASSERT_TRUE(QDir().mkpath(home.path() + QStringLiteral("/rv_container_root/group.com.corvane.varion/settings.plist")));
    EditorProcess editor;
    editor.start({}, QStringLiteral("xcb"), QStringLiteral("debug"));
    ASSERT_TRUE(editor.waitForLog(QStringLiteral("control userLevel2 at"))) << editor.log().toStdString();
    editor.settle(1);
    editor.screenshot(QStringLiteral("chrome-user-level.png"));
    ASSERT_TRUE(click(editor, QStringLiteral("userLevel2")));
    ASSERT_TRUE(editor.waitForLog(kEditing, 60)) << editor.log().toStdString();
    ASSERT_TRUE(editor.waitForLog(QStringLiteral("control zoomPercentButton at")));
    editor.settle(1.5);
    editor.screenshot(QStringLiteral("chrome-after-user-level.png"));
    // Each sample image has its window; quitting with several asks whether to review them.
    editor.terminate();
}

} // namespace
