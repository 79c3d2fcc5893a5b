// What a new user reads and the commands the menus offer, on an X display: every menu of the menu
// bar and every pop-up of the top bar in plain English with its items enabled as their rules say,
// and the commands that used to be shown disabled (Save as Look…, Import Look Pack…, Open Plugin…)
// doing their work.
#include "EditorProcess.h"
#include "TestPaths.h"

#include "RVServices/RVSLocalization.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>

#include <gtest/gtest.h>

namespace {

class EditorTexts : public EditorOnScreenTest {
protected:
    // The last place the editor gave for the control ("control <name> at x,y").
    std::optional<QPoint> position(const QString& name) const
    {
        return editor.controlAt(name);
    }
    bool click(const QString& control, double settle = 0.5)
    {
        const auto at = position(control);
        if (!at)
            return false;
        editor.clickAt(*at, {}, settle);
        return true;
    }
    // The items of menu `title` as it last opened, and those shown disabled.
    QStringList logged(const QString& title, const QString& what) const
    {
        const QString line = editor.lastLoggedLine(QStringLiteral("menu %1 %2 ").arg(title, what));
        return line.isEmpty() ? QStringList() : line.trimmed().split(QLatin1Char('|'));
    }
    // Opens the menu-bar menu `title`; false when it does not show within 5 s.
    bool openMenu(const QString& title)
    {
        const QString holds = QStringLiteral("menu %1 holds").arg(title);
        const int before = editor.logCount(holds);
        return click(QStringLiteral("menu title ") + title) && editor.waitForLogCount(holds, before + 1, 5);
    }
    // Every text of `texts` that is an identifier rather than English.
    static QStringList rawKeys(const QStringList& texts)
    {
        QStringList raw;
        for (const QString& text : texts)
            if (RVSLocalization::isIdentifierKey(text.trimmed()))
                raw << text;
        return raw;
    }
    // The titles of the menu bar, as the editor placed them.
    QStringList menuTitles() const
    {
        QStringList titles;
        static const QRegularExpression line(QStringLiteral("control menu title (.+) at \\d+,\\d+"));
        for (auto it = line.globalMatch(editor.log()); it.hasNext();) {
            const QString title = it.next().captured(1);
            if (!titles.contains(title))
                titles << title;
        }
        return titles;
    }
    // The rows of the pop-up menus shown so far ("control menu row <title> at").
    QStringList popUpRows() const
    {
        QStringList rows;
        static const QRegularExpression line(QStringLiteral("control menu row (.+) at \\d+,\\d+"));
        for (auto it = line.globalMatch(editor.log()); it.hasNext();)
            rows << it.next().captured(1);
        return rows;
    }
    // Types `path` into the open panel that has the keyboard and confirms it.
    void choose(const QString& path)
    {
        editor.settle(1.0);
        editor.key(QStringLiteral("ctrl+a"));
        editor.type(path, 20, 0.5);
        editor.key(QStringLiteral("Return"), 1.0);
    }
    QString photo;
};

TEST_F(EditorTexts, EveryMenuAndPopUpReadsInEnglishWithItsItemsEnabledAsTheirRulesSay)
{
    photo = home.path() + QStringLiteral("/grey.jpg");
    ASSERT_TRUE(writeFlatPhoto(photo));
    ASSERT_TRUE(editor.openOnScreen({photo}, {QStringLiteral("control menu title File at")})) << editor.log().toStdString();

    // In editing mode, on a photo with the workspace's filters and no undo step yet, an item is
    // disabled only where its rule says so.
    const QMap<QString, QStringList> disabledByRule = {
        {QStringLiteral("Corvane Varion"), {QStringLiteral("Check for Updates...")}},
        {QStringLiteral("Edit"), {QStringLiteral("Undo"), QStringLiteral("Redo")}},   // no step yet
        // One layer: nothing to merge; the photo's own layer cannot be rasterized.
        {QStringLiteral("Layers"), {QStringLiteral("Merge Visible Layers"), QStringLiteral("Merge All Layers"),
                                    QStringLiteral("Rasterize Layer")}},
        // The photo's own layer has no mask to copy or delete, and no mask was copied.
        {QStringLiteral("Mask"), {QStringLiteral("Copy"), QStringLiteral("Paste"), QStringLiteral("Delete")}},
    };
    const QStringList titles = menuTitles();
    ASSERT_GE(titles.size(), 9) << titles.join(u',').toStdString();
    QStringList everything = titles;
    for (const QString& title : titles) {
        ASSERT_TRUE(openMenu(title)) << title.toStdString() << "\n" << editor.log().right(3000).toStdString();
        editor.settle(0.4);
        editor.screenshot(QStringLiteral("texts-menu-%1.png").arg(QString(title).replace(u' ', u'-')));
        const QStringList items = logged(title, QStringLiteral("holds"));
        everything += items;
        EXPECT_FALSE(items.isEmpty()) << title.toStdString();
        EXPECT_TRUE(rawKeys(items).isEmpty()) << title.toStdString() << ": " << rawKeys(items).join(u',').toStdString();
        QStringList unexpected;
        for (const QString& item : logged(title, QStringLiteral("disables")))
            if (!item.isEmpty() && !disabledByRule.value(title).contains(item))
                unexpected << item;
        EXPECT_TRUE(unexpected.isEmpty()) << title.toStdString() << " disables " << unexpected.join(u',').toStdString();
        editor.key(QStringLiteral("Escape"), 0.4);
    }
    // The texts that used to be raw keys or marked a shortcut letter.
    EXPECT_TRUE(logged(QStringLiteral("View"), QStringLiteral("holds")).contains(QStringLiteral("Hide Adjustments")))
        << logged(QStringLiteral("View"), QStringLiteral("holds")).join(u'|').toStdString();
    EXPECT_TRUE(logged(QStringLiteral("Tools"), QStringLiteral("holds")).contains(QStringLiteral("Clone & Stamp")))
        << logged(QStringLiteral("Tools"), QStringLiteral("holds")).join(u'|').toStdString();

    // The top bar's pop-ups: open, tools, zoom and share.
    for (const char* button : {"openButton", "toolsButton", "zoomPercentButton", "shareButton"}) {
        const int rows = int(popUpRows().size());
        ASSERT_TRUE(click(QString::fromLatin1(button), 1.0)) << button;
        EXPECT_TRUE(editor.waitUntil([&] { return popUpRows().size() > rows; }, 5)) << button;
        editor.screenshot(QStringLiteral("texts-popup-%1.png").arg(QString::fromLatin1(button)));
        editor.key(QStringLiteral("Escape"), 0.5);
    }
    const QStringList rows = popUpRows();
    everything += rows;
    EXPECT_TRUE(rawKeys(rows).isEmpty()) << rawKeys(rows).join(u',').toStdString();
    EXPECT_TRUE(rows.contains(QStringLiteral("Clone & Stamp"))) << rows.join(u'|').toStdString();
    EXPECT_FALSE(editor.log().contains(QStringLiteral("No English text for the localization key")))
        << editor.log().right(3000).toStdString();

    // Three different edits, each a history row named by what it did.
    ASSERT_TRUE(openMenu(QStringLiteral("Tools")));
    ASSERT_TRUE(click(QStringLiteral("menu item Flip Horizontal"), 1.0));
    ASSERT_TRUE(openMenu(QStringLiteral("Lens")));
    ASSERT_TRUE(click(QStringLiteral("menu item Defringe"), 1.0));
    const auto rowsOfPanel = editor.lastLoggedBoxes(QStringLiteral("filter rows: "));
    const auto exposure = lastNamed(rowsOfPanel, QStringLiteral("Exposure"));
    ASSERT_TRUE(exposure) << editor.lastLoggedLine(QStringLiteral("filter rows: ")).toStdString();
    editor.clickAt(QPoint(exposure->x() + 45, exposure->center().y()));   // the row's filter menu
    editor.key(QStringLiteral("Up"));   // Duplicate
    editor.key(QStringLiteral("Up"));   // Mask
    editor.key(QStringLiteral("Up"));   // Blend
    editor.key(QStringLiteral("Right"));
    for (int i = 0; i < 5; ++i)         // Normal | Darken, Multiply, Color Burn | Lighten, Screen
        editor.key(QStringLiteral("Down"));
    editor.key(QStringLiteral("Return"), 1.0);
    const int shown = editor.logCount(QStringLiteral("history rows read "));
    ASSERT_TRUE(click(QStringLiteral("historyButton"), 1.0));
    ASSERT_TRUE(editor.waitForLogCount(QStringLiteral("history rows read "), shown + 1, 5)) << editor.log().right(3000).toStdString();
    editor.settle(0.5);
    editor.screenshot(QStringLiteral("texts-history-rows.png"));
    const QStringList history = editor.lastLoggedLine(QStringLiteral("history rows read ")).trimmed().split(u'|');
    ASSERT_GE(history.size(), 4) << history.join(u'|').toStdString();
    EXPECT_TRUE(history[0].endsWith(QStringLiteral("Blend Mode"))) << history.join(u'|').toStdString();
    EXPECT_TRUE(history[1].endsWith(QStringLiteral(": Defringe"))) << history.join(u'|').toStdString();
    EXPECT_EQ(history[2], QStringLiteral("Flip Horizontal")) << history.join(u'|').toStdString();
    EXPECT_FALSE(history.contains(QStringLiteral("Change"))) << history.join(u'|').toStdString();
    editor.key(QStringLiteral("Escape"), 0.4);
    editor.terminate(2);
}

TEST_F(EditorTexts, SaveAsLookImportLookPackAndOpenPluginDoTheirWork)
{
    photo = home.path() + QStringLiteral("/grey.jpg");
    ASSERT_TRUE(writeFlatPhoto(photo));
    // A look pack "Travel" holding one look.
    const QString pack = home.path() + QStringLiteral("/Travel.crvlooks");
    QDir().mkpath(home.path() + QStringLiteral("/pack/Travel"));
    {
        QFile look(home.path() + QStringLiteral("/pack/Travel/Sunny.crvlook"));
        ASSERT_TRUE(look.open(QIODevice::WriteOnly));
        look.write("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\"><dict><key>UUID</key><string>travel-sunny</string>"
                   "<key>Name</key><string>Sunny</string><key>AdjustmentLayers</key><array/></dict></plist>\n");
    }
    ASSERT_EQ(QProcess::execute(QStringLiteral("python3"),
                                {QStringLiteral("-c"),
                                 QStringLiteral("import zipfile,sys; z=zipfile.ZipFile(sys.argv[1],'w'); "
                                                "z.write(sys.argv[2]+'/Travel/Sunny.crvlook','Travel/Sunny.crvlook'); z.close()"),
                                 pack, home.path() + QStringLiteral("/pack")}),
              0);
    ASSERT_TRUE(editor.openOnScreen({photo}, {QStringLiteral("control menu title Edit at"), QStringLiteral("panel header: ")}))
        << editor.log().toStdString();

    // The workspace button names the workspace the photo's filters are: the default one.
    const QString workspace = QStringLiteral("workspace shown: ");
    EXPECT_TRUE(editor.waitUntil([&] { return editor.lastLoggedLine(workspace).startsWith(QStringLiteral("\"Default Workspace\"")); }, 5))
        << editor.lastLoggedLine(workspace).toStdString();

    // Edit ▸ Save as Look… asks for the name on the name sheet.
    ASSERT_TRUE(openMenu(QStringLiteral("Edit")));
    EXPECT_FALSE(logged(QStringLiteral("Edit"), QStringLiteral("disables")).contains(QStringLiteral("Save as Look...")));
    ASSERT_TRUE(click(QStringLiteral("menu item Save as Look...")));
    ASSERT_TRUE(editor.waitForLog(QStringLiteral("name sheet \"Name the New Look\" shown"), 5)) << editor.log().right(3000).toStdString();
    editor.screenshot(QStringLiteral("texts-save-as-look-sheet.png"));
    editor.key(QStringLiteral("ctrl+a"));
    editor.type(QStringLiteral("Menu Look"), 40);
    editor.key(QStringLiteral("Return"), 1.0);
    EXPECT_TRUE(editor.waitForLog(QStringLiteral("look \"Menu Look\" saved"), 5)) << editor.log().right(3000).toStdString();

    // The panel header's all-filters menu saves through the same sheet, never silently.
    const auto title = lastNamed(editor.lastLoggedBoxes(QStringLiteral("panel header: ")), QStringLiteral("titleButton"));
    ASSERT_TRUE(title) << editor.lastLoggedLine(QStringLiteral("panel header: ")).toStdString();
    editor.clickAt(title->center(), {}, 1.0);
    ASSERT_TRUE(editor.waitForLog(QStringLiteral("control menu row Save as Look... at"), 5)) << editor.log().right(3000).toStdString();
    editor.screenshot(QStringLiteral("texts-all-filters-menu.png"));
    const int sheets = editor.logCount(QStringLiteral("name sheet \"Name the New Look\" shown"));
    ASSERT_TRUE(click(QStringLiteral("menu row Save as Look...")));
    ASSERT_TRUE(editor.waitForLogCount(QStringLiteral("name sheet \"Name the New Look\" shown"), sheets + 1, 5))
        << editor.log().right(3000).toStdString();
    EXPECT_FALSE(editor.log().contains(QStringLiteral("look \"My Filters")));
    editor.key(QStringLiteral("ctrl+a"));
    editor.type(QStringLiteral("Header Look"), 40);
    editor.key(QStringLiteral("Return"), 1.0);
    EXPECT_TRUE(editor.waitForLog(QStringLiteral("look \"Header Look\" saved"), 5)) << editor.log().right(3000).toStdString();

    // File ▸ Import Look Pack… takes the pack from the open panel and tells the outcome.
    ASSERT_TRUE(openMenu(QStringLiteral("File")));
    ASSERT_TRUE(click(QStringLiteral("menu item Import Look Pack...")));
    choose(pack);
    EXPECT_TRUE(editor.waitForLog(QStringLiteral("look pack %1 added").arg(pack), 10)) << editor.log().right(3000).toStdString();
    editor.settle(0.5);
    editor.screenshot(QStringLiteral("texts-look-pack-added.png"));
    editor.key(QStringLiteral("Return"), 0.8);   // the outcome's OK

    // Plugins ▸ Other ▸ Open Plugin… runs the chosen filter as a new layer.
    ASSERT_TRUE(openMenu(QStringLiteral("Plugins")));
    EXPECT_EQ(logged(QStringLiteral("Plugins"), QStringLiteral("holds")).value(0), QStringLiteral("Quenta HDR"));
    ASSERT_TRUE(click(QStringLiteral("menu item Other"), 1.0));
    ASSERT_TRUE(editor.waitForLog(QStringLiteral("control menu item Open Plugin... at"), 5)) << editor.log().right(3000).toStdString();
    EXPECT_TRUE(logged(QStringLiteral("Other"), QStringLiteral("disables")).isEmpty());
    ASSERT_TRUE(click(QStringLiteral("menu item Open Plugin...")));
    choose(QStringLiteral(RV_TEST_FILTERS_DIR "/Invert.plugin"));
    EXPECT_TRUE(editor.waitForLog(QStringLiteral("filter plug-in layer \"Invert layer\" added"), 60)) << editor.log().right(3000).toStdString();
    editor.settle(1.5);
    editor.screenshot(QStringLiteral("texts-open-plugin-done.png"));
    // The usage log has what was done, as the events name it.
    QString events;
    for (QDirIterator it(home.path(), {QStringLiteral("events.log")}, QDir::Files, QDirIterator::Subdirectories); it.hasNext();) {
        QFile log(it.next());
        if (log.open(QIODevice::ReadOnly))
            events += QString::fromUtf8(log.readAll());
    }
    for (const char* event : {"\"name\":\"Edit IS_Global_Start Editing\"", "\"label\":\"non-RAW\"",
                              "\"name\":\"Edit IS_Edit Panel_Preset Created\""})
        EXPECT_TRUE(events.contains(QString::fromLatin1(event))) << event << "\n" << events.toStdString();
    EXPECT_EQ(events.count(QStringLiteral("Edit IS_Edit Panel_Preset Created")), 2) << events.toStdString();

    // The new layer, active now, has no filters: the button says so.
    EXPECT_TRUE(editor.waitUntil([&] { return editor.lastLoggedLine(workspace).startsWith(QStringLiteral("\"Clear Workspace\"")); }, 5))
        << editor.lastLoggedLine(workspace).toStdString();
    editor.terminate(2);
}

TEST_F(EditorTexts, TheChromeOpensNewTabsClosesTheCatalogueWithEscapeAndKeepsItsTooltipInTheWindow)
{
    photo = home.path() + QStringLiteral("/grey.jpg");
    ASSERT_TRUE(writeFlatPhoto(photo));
    const QString second = home.path() + QStringLiteral("/blue.jpg");
    ASSERT_TRUE(writeFlatPhoto(second, QStringLiteral("#2040c0")));
    ASSERT_TRUE(editor.openOnScreen({photo}, {QStringLiteral("control menu title File at")})) << editor.log().toStdString();
    const QRect frame = editor.mainFrame();

    // The canvas background's menu lists its colours in the list's order.
    editor.xdotool({QStringLiteral("mousemove"), QString::number(frame.x() + 120), QString::number(frame.y() + 150),
                    QStringLiteral("click"), QStringLiteral("3")});
    editor.settle(1.0);
    editor.screenshot(QStringLiteral("texts-background-menu.png"));
    editor.key(QStringLiteral("Escape"), 0.5);

    // The header tools strip above the panel can be reached: its layers button hides the layers.
    const auto layersButton = editor.waitForBox(QStringLiteral("header tools: "), QStringLiteral("layersButton"), 5);
    ASSERT_TRUE(layersButton) << editor.log().right(3000).toStdString();
    EXPECT_GT(layersButton->height(), 10);
    editor.clickAt(layersButton->center(), {}, 1.0);
    editor.screenshot(QStringLiteral("texts-header-tools.png"));
    ASSERT_TRUE(openMenu(QStringLiteral("View")));
    EXPECT_TRUE(logged(QStringLiteral("View"), QStringLiteral("holds")).contains(QStringLiteral("Show Layers")))
        << logged(QStringLiteral("View"), QStringLiteral("holds")).join(u'|').toStdString();
    editor.key(QStringLiteral("Escape"), 0.4);
    editor.clickAt(layersButton->center(), {}, 1.0);

    // The catalogue: a tooltip inside the window, and Escape in its search field closes it.
    const auto rows = editor.lastLoggedBoxes(QStringLiteral("filter rows: "));
    ASSERT_FALSE(rows.isEmpty());
    const int catalogues = editor.logCount(QStringLiteral("catalogue rows: "));
    editor.clickAt(addFiltersPoint(editor, rows.first().second));
    ASSERT_TRUE(editor.waitForLogCount(QStringLiteral("catalogue rows: "), catalogues + 1, 10)) << editor.log().right(3000).toStdString();
    const auto catalogueRows = editor.lastLoggedBoxes(QStringLiteral("catalogue rows: "));
    ASSERT_GE(catalogueRows.size(), 3);
    editor.moveTo(catalogueRows[2].second.center(), 0.3);
    editor.moveTo(catalogueRows[2].second.center() + QPoint(3, 1), 1.0);
    editor.screenshot(QStringLiteral("texts-catalogue-tooltip.png"));
    const QRect tooltip = loggedBox(editor.lastLoggedLine(QStringLiteral("catalogue tooltip: ")));
    EXPECT_FALSE(tooltip.isEmpty()) << "a tooltip for the row under the pointer";
    EXPECT_TRUE(editor.mainFrame().contains(tooltip)) << "the tooltip is in the window";
    editor.moveTo(catalogueRows[0].second.center(), 0.3);
    const int hidden = editor.logCount(QStringLiteral("filter catalogue hidden"));
    editor.key(QStringLiteral("Escape"), 1.0);
    EXPECT_TRUE(editor.waitForLogCount(QStringLiteral("filter catalogue hidden"), hidden + 1, 5)) << editor.log().right(3000).toStdString();
    editor.screenshot(QStringLiteral("texts-catalogue-escaped.png"));

    // File ▸ New Tab: the open panel, and the chosen photo in a tab of this window.
    ASSERT_TRUE(openMenu(QStringLiteral("File")));
    ASSERT_TRUE(click(QStringLiteral("menu item New Tab")));
    const int previews = editor.logCount(QStringLiteral("full preview shown"));
    choose(second);
    EXPECT_TRUE(editor.waitForLog(QStringLiteral("window tabs: 2"), 20)) << editor.log().right(3000).toStdString();
    EXPECT_TRUE(editor.waitForLogCount(QStringLiteral("full preview shown"), previews + 1, 30));
    editor.settle(1.0);
    editor.screenshot(QStringLiteral("texts-new-tab.png"));
    editor.terminate(2);
}

TEST_F(EditorTexts, SeveralFilesThatCannotBeOpenedAreListedInOneWindow)
{
    photo = home.path() + QStringLiteral("/grey.jpg");
    ASSERT_TRUE(writeFlatPhoto(photo));
    QStringList files{photo};
    for (const char* name : {"broken.jpg", "notes.tif"}) {
        QFile broken(home.path() + QLatin1Char('/') + QLatin1String(name));
        ASSERT_TRUE(broken.open(QIODevice::WriteOnly));
        broken.write("not a picture");
        files << broken.fileName();
    }
    editor.start(files, QStringLiteral("xcb"), QStringLiteral("debug"));
    ASSERT_TRUE(editor.waitForLog(QStringLiteral("files that could not be opened, told at once: "), 60)) << editor.log().right(3000).toStdString();
    const QStringList told = editor.lastLoggedLine(QStringLiteral("told at once: ")).trimmed().split(u'|');
    EXPECT_EQ(told.size(), 2) << told.join(u'|').toStdString();
    EXPECT_TRUE(told.contains(QStringLiteral("broken.jpg")) && told.contains(QStringLiteral("notes.tif"))) << told.join(u'|').toStdString();
    editor.settle(1.5);
    editor.screenshot(QStringLiteral("texts-files-not-opened.png"));
    editor.key(QStringLiteral("Return"), 0.5);
    EXPECT_TRUE(editor.waitForLog(QStringLiteral("full preview shown"), 30)) << "the good photo opens";
    editor.terminate(2);
}

} // namespace
