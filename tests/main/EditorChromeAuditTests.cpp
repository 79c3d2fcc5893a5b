// The window's chrome as a user meets it: the tools pop-up's key hints, Ctrl+Y, the Option keys,
// the usage log of looks and groups, and the File menu of the open-image screen.
#include "EditorProcess.h"

#include <QDirIterator>
#include <QFile>

#include <gtest/gtest.h>

namespace {

const QString kThumbnails = QStringLiteral("look thumbnails:");

class EditorChromeAudit : public MeadowOnScreenTest {
protected:
    // Everything the usage log holds so far.
    QString usageLog() const
    {
        QString events;
        for (QDirIterator it(home.path(), {QStringLiteral("events.log")}, QDir::Files, QDirIterator::Subdirectories); it.hasNext();) {
            QFile log(it.next());
            if (log.open(QIODevice::ReadOnly))
                events += QString::fromUtf8(log.readAll());
        }
        return events;
    }
    // The items of menu `title` as it last opened ("holds") and those shown disabled ("disables").
    QStringList logged(const QString& title, const QString& what) const
    {
        const QString line = editor.lastLoggedLine(QStringLiteral("menu %1 %2 ").arg(title, what));
        return line.isEmpty() ? QStringList() : line.trimmed().split(QLatin1Char('|'));
    }
    bool openMenu(const QString& title)
    {
        const QString holds = QStringLiteral("menu %1 holds").arg(title);
        const int before = editor.logCount(holds);
        const auto at = editor.lastLoggedPoint(QStringLiteral("control menu title %1 at ").arg(title));
        if (!at)
            return false;
        editor.clickAt(*at, {}, 0.3);
        return editor.waitForLogCount(holds, before + 1, 5);
    }
};

TEST_F(EditorChromeAudit, ToolsPopUpShowsItsKeysCtrlYRedoesAndEitherOptionKeyLetGoIsUp)
{
    ASSERT_TRUE(editor.openOnScreen({photo}, {kThumbnails, QStringLiteral("control toolsButton at")})) << editor.log().toStdString();
    ASSERT_TRUE(editor.turnCompareOff());
    const auto tools = editor.lastLoggedPoint(QStringLiteral("control toolsButton at "));
    ASSERT_TRUE(tools);

    // Both Option keys held, one let go: the keyboard reported a release, so Option is up.
    editor.clickAt(editor.canvasArea().center(), {}, 0.5);
    editor.xdotool({QStringLiteral("keydown"), QStringLiteral("Alt_L")});
    editor.xdotool({QStringLiteral("keydown"), QStringLiteral("Alt_R")});
    EXPECT_TRUE(editor.waitForLog(QStringLiteral("Option key down"), 5)) << editor.log().right(2000).toStdString();
    editor.xdotool({QStringLiteral("keyup"), QStringLiteral("Alt_L")});
    EXPECT_TRUE(editor.waitForLog(QStringLiteral("Option key up"), 5)) << "one of two Option keys let go";
    editor.xdotool({QStringLiteral("keyup"), QStringLiteral("Alt_R")});
    editor.settle(0.5);

    // The tools pop-up names each tool's key as this platform writes it.
    editor.clickAt(*tools, {}, 0.3);
    ASSERT_TRUE(editor.waitForLog(QStringLiteral("control menu row Erase at"), 5)) << editor.log().right(3000).toStdString();
    editor.settle(0.5);
    editor.screenshot(QStringLiteral("chrome-audit-tools-popup.png"));
    struct Hint {
        const char* row;
        const char* key;
    };
    for (const Hint& hint : {Hint{"Crop", "C"}, Hint{"Free Transform", "Ctrl+T"}, Hint{"Clone & Stamp", "Ctrl+J"}, Hint{"Erase", "Ctrl+E"}})
        EXPECT_TRUE(editor.log().contains(QStringLiteral("menu row %1 shows the key %2").arg(QLatin1String(hint.row), QLatin1String(hint.key))))
            << hint.row;
    editor.key(QStringLiteral("Escape"), 0.5);

    // A look applied is logged as used; Ctrl+Z undoes it and Ctrl+Y redoes it.
    editor.clickAt(editor.lookPoint(1), {}, 0.5);
    ASSERT_TRUE(editor.waitForLog(QStringLiteral("look \""), 10)) << editor.log().right(3000).toStdString();
    editor.settle(1.0);
    editor.key(QStringLiteral("ctrl+z"), 1.0);
    ASSERT_TRUE(editor.waitForLog(QStringLiteral("undo of \""), 5)) << editor.log().right(3000).toStdString();
    editor.key(QStringLiteral("ctrl+y"), 1.0);
    EXPECT_TRUE(editor.waitForLog(QStringLiteral("redo of \""), 5)) << editor.log().right(3000).toStdString();
    editor.screenshot(QStringLiteral("chrome-audit-redone.png"));

    // A group chosen in the picker is logged with its title.
    const auto groupButton = editor.waitForBox(QStringLiteral("looks panel: "), QStringLiteral("groupButton"));
    ASSERT_TRUE(groupButton) << editor.log().toStdString();
    const int pickers = editor.logCount(QStringLiteral("look groups: "));
    editor.clickAt(groupButton->center(), {}, 2);
    ASSERT_TRUE(editor.waitForLogCount(QStringLiteral("look groups: "), pickers + 1, 10)) << editor.log().right(3000).toStdString();
    const auto all = lastNamed(editor.lastLoggedBoxes(QStringLiteral("look groups: ")), QStringLiteral("group All Looks"));
    ASSERT_TRUE(all) << editor.lastLoggedLine(QStringLiteral("look groups: ")).toStdString();
    editor.clickAt(all->center(), {}, 1.0);
    ASSERT_TRUE(editor.waitForLog(QStringLiteral("look group 0 shown with"), 10)) << editor.log().right(3000).toStdString();

    // The file name shows whole where the bar has room; a window made narrow keeps every button whole
    // and cuts the name instead.
    EXPECT_EQ(editor.lastLoggedLine(QStringLiteral("top bar file name shown: ")).trimmed(), QStringLiteral("meadow.jpg"));
    const QString window = editor.visibleWindows().value(0);
    ASSERT_FALSE(window.isEmpty());
    const int placed = editor.logCount(QStringLiteral("top bar cut controls: "));
    editor.xdotool({QStringLiteral("windowsize"), window, QStringLiteral("500"), QStringLiteral("700")});
    ASSERT_TRUE(editor.waitForLogCount(QStringLiteral("top bar cut controls: "), placed + 1, 5));
    editor.settle(1.0);
    editor.screenshot(QStringLiteral("chrome-audit-narrow-window.png"));
    EXPECT_EQ(editor.lastLoggedLine(QStringLiteral("top bar cut controls: ")).trimmed(), QString())
        << editor.lastLoggedLine(QStringLiteral("top bar controls: ")).toStdString();

    const QString events = usageLog();
    EXPECT_TRUE(events.contains(QStringLiteral("\"name\":\"Edit IS_Presets Panel_Presets Category\"")) && events.contains(QStringLiteral("\"label\":\"All Looks\"")))
        << events.toStdString();
    for (const char* event : {"\"name\":\"Edit IS_Global_Start Editing\"", "\"name\":\"Edit IS_Presets Panel_Preset Selected\""})
        EXPECT_TRUE(events.contains(QString::fromLatin1(event))) << event << "\n" << events.toStdString();
    editor.terminate(2);
}

// Without a picture the File menu offers opening, batch and look packs, and no Open In or Share.
TEST_F(EditorChromeAudit, TheOpenImageScreensFileMenuHasBatchAndNoOpenInOrShare)
{
    editor.start({}, QStringLiteral("xcb"), QStringLiteral("debug"));
    ASSERT_TRUE(editor.waitForLog(QStringLiteral("to mode 100 ended"), 60)) << editor.log().toStdString();
    ASSERT_TRUE(editor.waitForLog(QStringLiteral("control menu title File at"), 20)) << editor.log().toStdString();
    editor.settle(1.0);
    ASSERT_TRUE(openMenu(QStringLiteral("File")));
    editor.screenshot(QStringLiteral("chrome-audit-open-screen-file-menu.png"));
    const QStringList holds = logged(QStringLiteral("File"), QStringLiteral("holds"));
    const QStringList disables = logged(QStringLiteral("File"), QStringLiteral("disables"));
    for (const char* sent : {"Open In", "Share"})
        EXPECT_FALSE(holds.contains(QString::fromLatin1(sent))) << sent << ": " << holds.join(u'|').toStdString();
    for (const char* offered : {"Open...", "Batch Processing...", "Import Look Pack..."})
        EXPECT_FALSE(disables.contains(QString::fromLatin1(offered))) << offered << ": " << disables.join(u'|').toStdString();
    EXPECT_TRUE(disables.contains(QStringLiteral("Save"))) << disables.join(u'|').toStdString();
    editor.key(QStringLiteral("Escape"), 0.3);
    editor.terminate(2);
}

} // namespace
