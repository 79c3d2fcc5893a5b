// The batch pages in the running editor, as a user meets them: the picking page's empty state,
// its open panel with "Include subfolders" and a nested folder, a cell's delete button; the options
// page's looks chosen by group, the naming parts (Prefix, Base, Suffix, Letters) that reach the
// written names, a built-in preset, the long edge in red above 15000; and a run whose failed photo's
// alert holds the photos after it, whose Stop ends it at once, whose existing-file question shows
// Replace, Stop, Keep both, and whose photos end in the list's order.
#include "EditorProcess.h"
#include "TestPaths.h"

#include "RVFoundation/RVUserDefaults.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QProcess>
#include <QRegularExpression>

#include <gtest/gtest.h>

namespace {

class EditorBatchPages : public testing::Test {
protected:
    void SetUp() override
    {
        if (!hasDisplay())
            GTEST_SKIP() << "no display (the _X11 run has one)";
        photos = home.path() + QStringLiteral("/photos");
        out = home.path() + QStringLiteral("/out");
        QDir().mkpath(photos);
    }

    void makePhoto(const QString& path, const QString& size = QStringLiteral("900x600"), const QString& from = QStringLiteral("#d06020"))
    {
        QDir().mkpath(QFileInfo(path).absolutePath());
        ASSERT_EQ(QProcess::execute(QStringLiteral("convert"), {QStringLiteral("-size"), size, QStringLiteral("gradient:%1-#2040d0").arg(from),
                                                                 QStringLiteral("-quality"), QStringLiteral("90"), path}), 0)
            << path.toStdString();
    }

    void cutShort(const QString& path)
    {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::ReadWrite));
        f.resize(f.size() / 3);
    }

    // The editor's open-image screen, then Ctrl+B: the empty picking page.
    void openBatchWindow(int times = 1)
    {
        if (times == 1) {
            editor.start({}, QStringLiteral("xcb"), QStringLiteral("debug"));
            ASSERT_TRUE(editor.waitForLog(QStringLiteral("to mode 100 ended"), 60)) << editor.log().toStdString();
            editor.settle(1.0);
        } else {
            // The keyboard back to the editor's window, by a click beside its copyright line.
            const QRect frame = editor.mainFrame();
            editor.clickAt(QPoint(frame.left() + 20, frame.bottom() - 8), {}, 0.5);
        }
        editor.key(QStringLiteral("ctrl+b"), 0.5);
        ASSERT_TRUE(editor.waitForLogCount(QStringLiteral("batch: window shown"), times, 20)) << editor.log().toStdString();
        ASSERT_TRUE(editor.waitForLogCount(QStringLiteral("batch: grid boxes:"), times, 20)) << editor.log().toStdString();
        editor.settle(0.5);
    }

    // Load (Alt+L) on the empty page or Add More (Alt+M), `path` typed into the open panel.
    void pick(const QString& path, const QString& listed, const QString& panelShot = {}, const QString& keys = QStringLiteral("alt+l"))
    {
        const int panels = editor.logCount(QStringLiteral("batch: open panel shown"));
        editor.key(keys, 1.0);
        ASSERT_TRUE(editor.waitForLogCount(QStringLiteral("batch: open panel shown"), panels + 1, 10)) << editor.log().toStdString();
        editor.settle(0.8);
        editor.key(QStringLiteral("ctrl+a"), 0.3);
        editor.type(path, 15, 0.4);
        if (!panelShot.isEmpty())
            editor.screenshot(panelShot);
        const int before = editor.logCount(listed);
        editor.key(QStringLiteral("Return"), 0.4);
        ASSERT_TRUE(editor.waitForLogCount(listed, before + 1, 30)) << editor.log().toStdString();
        editor.settle(1.0);
    }

    void toOptions()
    {
        const int shown = editor.logCount(QStringLiteral("batch: option boxes:"));
        editor.key(QStringLiteral("alt+p"), 0.4);
        ASSERT_TRUE(editor.waitForLogCount(QStringLiteral("batch: option boxes:"), shown + 1, 10)) << editor.log().toStdString();
        editor.settle(0.5);
    }

    std::optional<QRect> optionBox(const QString& name) const
    {
        return lastNamed(editor.lastLoggedBoxes(QStringLiteral("batch: option boxes: ")), name);
    }

    QString sample() const
    {
        const QString line = editor.lastLoggedLine(QStringLiteral("batch: name sample \""));
        return line.left(line.lastIndexOf(QLatin1Char('"')));
    }

    // The source names in the order the log says the run took them.
    QStringList processed() const
    {
        QStringList names;
        for (const auto& m : QRegularExpression(QStringLiteral("batch: processing (\\S+)")).globalMatch(editor.log()))
            names << m.captured(1);
        return names;
    }

    rvtest::ScopedHome home;
    EditorProcess editor;
    QString photos, out;
};

TEST_F(EditorBatchPages, LooksByGroupNamingPartsAndABuiltInPresetReachTheWrittenNames)
{
    makePhoto(photos + QStringLiteral("/Alpha.jpg"));
    makePhoto(photos + QStringLiteral("/beta.jpg"), QStringLiteral("900x600"), QStringLiteral("#20d060"));
    if (HasFatalFailure())
        return;
    openBatchWindow();
    if (HasFatalFailure())
        return;
    // The empty state offers Load, and no Add More yet.
    const QString empty = editor.lastLoggedLine(QStringLiteral("batch: grid boxes: "));
    EXPECT_TRUE(empty.contains(QLatin1String("batchLoadButton ["))) << empty.toStdString();
    EXPECT_FALSE(empty.contains(QLatin1String("batchAddMoreButton ["))) << empty.toStdString();
    editor.screenshot(QStringLiteral("batch-pages-empty.png"));
    pick(photos, QStringLiteral("batch: 2 images listed"));
    if (HasFatalFailure())
        return;
    toOptions();
    if (HasFatalFailure())
        return;

    // Nothing changed yet: a preset would hold nothing, and the add button says so.
    editor.key(QStringLiteral("alt+e"), 0.8);
    EXPECT_TRUE(editor.waitForLog(QStringLiteral("batch: alert \"No parameters are changed\""), 5)) << editor.log().toStdString();
    editor.screenshot(QStringLiteral("batch-pages-no-changes.png"));
    editor.key(QStringLiteral("Return"), 0.5);

    // The built-in presets, with no look: Web sets JPEG at 2048 with "_web" after the name.
    const auto presets = editor.lastLoggedBoxes(QStringLiteral("batch: preset boxes: "));
    EXPECT_EQ(namesOf(presets).mid(0, 3).join(QLatin1Char(' ')).toStdString(), "Email Print Web");
    const auto web = lastNamed(presets, QStringLiteral("Web"));
    ASSERT_TRUE(web.has_value()) << editor.log().toStdString();
    editor.clickAt(web->center(), {}, 0.8);
    EXPECT_TRUE(editor.waitForLog(QStringLiteral("batch: preset \"Web\" chosen, results to the originals' folders"), 5)) << editor.log().toStdString();
    EXPECT_EQ(sample().toStdString(), "Alpha_web.jpg");
    editor.screenshot(QStringLiteral("batch-pages-web-preset.png"));

    // Looks by group: the group menu lists the groups, the look menu the group's looks.
    ASSERT_FALSE(optionBox(QStringLiteral("batchLook")).has_value()) << "no look menu without a group";
    const auto group = optionBox(QStringLiteral("batchLookGroup"));
    ASSERT_TRUE(group.has_value()) << editor.log().toStdString();
    editor.clickAt(group->center(), {}, 0.8);
    editor.screenshot(QStringLiteral("batch-pages-look-groups.png"));
    editor.type(QStringLiteral("Film"), 40, 0.3);
    editor.key(QStringLiteral("Return"), 0.8);
    ASSERT_TRUE(editor.waitForLog(QStringLiteral("batch: look group \"Film\", look \""), 5)) << editor.log().toStdString();
    EXPECT_TRUE(optionBox(QStringLiteral("batchLook")).has_value());
    editor.key(QStringLiteral("alt+l"), 0.3);
    editor.type(QStringLiteral("Teal"), 40, 0.6);
    EXPECT_TRUE(editor.waitForLog(QStringLiteral("batch: look \"Teal and Orange\""), 5)) << editor.log().toStdString();
    EXPECT_TRUE(editor.waitForLog(QStringLiteral("batch: preset matching none"), 5));
    editor.screenshot(QStringLiteral("batch-pages-look.png"));

    // The naming parts: the suffix "_#" counted from 7, a prefix, then the letters upper case.
    const auto suffix = optionBox(QStringLiteral("batchNamingSuffix"));
    ASSERT_TRUE(suffix.has_value()) << editor.log().toStdString();
    editor.clickAt(suffix->center(), {}, 0.5);
    EXPECT_TRUE(editor.waitForLog(QStringLiteral("batch: naming section Suffix"), 5));
    editor.key(QStringLiteral("alt+i"), 0.3);
    editor.key(QStringLiteral("ctrl+a"), 0.2);
    editor.type(QStringLiteral("_#"), 40, 0.4);
    editor.key(QStringLiteral("Tab"), 0.3);   // the suffix's counter
    editor.key(QStringLiteral("ctrl+a"), 0.2);
    editor.type(QStringLiteral("0"), 40, 0.3);
    EXPECT_TRUE(editor.waitForLog(QStringLiteral("batch: counter batchSuffixCounter \"1\""), 5)) << editor.log().toStdString();
    editor.key(QStringLiteral("ctrl+a"), 0.2);
    editor.type(QStringLiteral("7"), 40, 0.4);
    EXPECT_EQ(sample().toStdString(), "Alpha_7.jpg");
    editor.clickAt(optionBox(QStringLiteral("batchNamingPrefix"))->center(), {}, 0.5);
    editor.key(QStringLiteral("alt+i"), 0.3);
    editor.type(QStringLiteral("x_"), 40, 0.4);
    EXPECT_EQ(sample().toStdString(), "x_Alpha_7.jpg");
    editor.clickAt(optionBox(QStringLiteral("batchNamingLetters"))->center(), {}, 0.5);
    EXPECT_TRUE(editor.waitForLog(QStringLiteral("batch: naming section Letters"), 5));
    editor.key(QStringLiteral("alt+i"), 0.3);   // the letters' menu
    editor.type(QStringLiteral("U"), 40, 0.5);
    EXPECT_EQ(sample().toStdString(), "X_ALPHA_7.jpg");
    editor.screenshot(QStringLiteral("batch-pages-naming.png"));

    // 20000 in the long edge: red, and 15000 is what is kept.
    editor.key(QStringLiteral("alt+n"), 0.3);
    editor.key(QStringLiteral("ctrl+a"), 0.2);
    editor.type(QStringLiteral("20000"), 40, 0.5);
    EXPECT_TRUE(editor.waitForLog(QStringLiteral("batch: field batchLongEdge \"20000\" red"), 5)) << editor.log().toStdString();
    const QImage red(editor.screenshot(QStringLiteral("batch-pages-long-edge.png")));
    const auto longEdge = optionBox(QStringLiteral("batchLongEdge"));
    ASSERT_TRUE(longEdge.has_value());
    int reddish = 0;
    for (int x = longEdge->left(); x < longEdge->right(); ++x)
        for (int y = longEdge->top(); y < longEdge->bottom(); ++y) {
            const QRgb c = red.pixel(x, y);
            reddish += qRed(c) > 160 && qGreen(c) < 90 && qBlue(c) < 90;
        }
    EXPECT_GT(reddish, 10) << "the long edge's text is not red";
    // A click outside the fields ends the typing: the field shows what is kept.
    editor.clickAt(QPoint(longEdge->left() - 30, longEdge->center().y() + 25), {}, 0.5);   // beside "Box:"
    EXPECT_TRUE(editor.waitForLog(QStringLiteral("batch: field batchLongEdge ended at \"15000\""), 5)) << editor.log().toStdString();

    // The run: the names of the parts, each photo at its own size (not enlarged), beside the originals.
    editor.key(QStringLiteral("alt+s"), 0.4);
    ASSERT_TRUE(editor.waitForLog(QStringLiteral("batch: completion window, completed, 0 failed"), 60)) << editor.log().toStdString();
    editor.key(QStringLiteral("Return"), 0.8);
    QStringList written = QDir(photos).entryList(QDir::Files);
    written.sort();
    EXPECT_EQ(written.join(QLatin1Char(' ')).toStdString(), "Alpha.jpg X_ALPHA_7.jpg X_BETA_8.jpg beta.jpg");
    EXPECT_EQ(QImage(photos + QStringLiteral("/X_BETA_8.jpg")).size(), QSize(900, 600));
    editor.terminate(3);
}

TEST_F(EditorBatchPages, IncludeSubfoldersTakesANestedFolderAndACellDeletesItself)
{
    makePhoto(photos + QStringLiteral("/top.jpg"));
    makePhoto(photos + QStringLiteral("/inner/middle.jpg"));
    makePhoto(photos + QStringLiteral("/inner/deeper/low.jpg"));
    if (HasFatalFailure())
        return;
    openBatchWindow();
    if (HasFatalFailure())
        return;
    // Never stored: both boxes start ticked and the setting is written as on.
    RVUserDefaults::standard().reload();
    EXPECT_TRUE(RVUserDefaults::standard().value(QStringLiteral("RVBatchPreviewIncludeSubfolders")).isValid());
    EXPECT_TRUE(RVUserDefaults::standard().boolForKey(QStringLiteral("RVBatchPreviewIncludeSubfolders")));
    EXPECT_TRUE(editor.log().contains(QLatin1String("batch: include subfolders on")));
    pick(photos, QStringLiteral("batch: 3 images listed"), QStringLiteral("batch-pages-open-panel.png"));
    if (HasFatalFailure())
        return;
    editor.screenshot(QStringLiteral("batch-pages-nested.png"));

    // A cell's delete button, under the pointer, deletes that cell only.
    const auto cells = editor.lastLoggedBoxes(QStringLiteral("batch: grid boxes: "));
    const auto low = lastNamed(cells, QStringLiteral("low.jpg"));
    ASSERT_TRUE(low.has_value()) << editor.log().toStdString();
    editor.moveTo(low->center(), 0.5);
    const QPoint button(low->right() - 12, low->top() + 12);
    editor.moveTo(button, 0.5);
    editor.screenshot(QStringLiteral("batch-pages-cell-delete.png"));
    editor.clickAt(button, {}, 0.8);
    ASSERT_TRUE(editor.waitForLog(QStringLiteral("batch: 2 images listed"), 10)) << editor.log().toStdString();
    EXPECT_FALSE(namesOf(editor.lastLoggedBoxes(QStringLiteral("batch: grid boxes: "))).contains(QStringLiteral("low.jpg")));

    // Without subfolders the same folder gives its own photo only, and the choice is kept.
    editor.key(QStringLiteral("alt+u"), 0.5);
    EXPECT_TRUE(editor.waitForLog(QStringLiteral("batch: include subfolders off"), 5));
    editor.key(QStringLiteral("Escape"), 1.0);   // clears the list and closes the sheet
    ASSERT_TRUE(editor.waitForWindowCount(1, 10));
    openBatchWindow(2);
    if (HasFatalFailure())
        return;
    pick(photos, QStringLiteral("batch: 1 images listed"));
    editor.screenshot(QStringLiteral("batch-pages-not-nested.png"));
    RVUserDefaults::standard().reload();
    EXPECT_FALSE(RVUserDefaults::standard().boolForKey(QStringLiteral("RVBatchPreviewIncludeSubfolders")));
    editor.terminate(3);
}

TEST_F(EditorBatchPages, AFailuresAlertHoldsTheRestStopEndsAtOnceAndItemsEndInListOrder)
{
    const QStringList names{"a.jpg", "b.jpg", "c.jpg", "d.jpg", "e.jpg", "f.jpg"};
    for (const QString& name : names)
        makePhoto(photos + QLatin1Char('/') + name, QStringLiteral("4000x3000"));
    if (HasFatalFailure())
        return;
    cutShort(photos + QStringLiteral("/b.jpg"));
    if (HasFatalFailure())
        return;
    openBatchWindow();
    if (HasFatalFailure())
        return;
    pick(photos, QStringLiteral("batch: 6 images listed"));
    if (HasFatalFailure())
        return;
    toOptions();
    if (HasFatalFailure())
        return;
    editor.key(QStringLiteral("alt+o"), 0.3);
    editor.key(QStringLiteral("ctrl+a"), 0.2);
    editor.type(out, 15, 0.4);
    editor.key(QStringLiteral("alt+s"), 0.4);

    // The failed photo's alert: while it is open nothing after it starts.
    ASSERT_TRUE(editor.waitForLog(QStringLiteral("batch: item 1 failed: "), 120)) << editor.log().toStdString();
    const QRegularExpression renderStarted(QStringLiteral("render of item \\d+ started"));
    const int rendersAtAlert = int(editor.log().count(renderStarted));
    editor.settle(2.5);
    editor.screenshot(QStringLiteral("batch-pages-failure-alert.png"));
    EXPECT_EQ(processed(), (QStringList{"a.jpg", "b.jpg"}));
    EXPECT_EQ(int(editor.log().count(renderStarted)), rendersAtAlert) << "a render started while the alert was open";
    EXPECT_EQ(editor.logCount(QStringLiteral("batch: progress ")), 1);

    // Stop: the run ends at once, though the photos after it were rendering.
    QElapsedTimer stop;
    stop.start();
    editor.key(QStringLiteral("Escape"), 0.0);   // Stop
    ASSERT_TRUE(editor.waitForLog(QStringLiteral("batch: completion window, canceled, 5 failed"), 30)) << editor.log().toStdString();
    EXPECT_LT(stop.elapsed(), 1500);
    editor.settle(1.0);
    editor.screenshot(QStringLiteral("batch-pages-stopped.png"));
    EXPECT_EQ(QDir(out).entryList(QDir::Files | QDir::Dirs | QDir::Hidden | QDir::NoDotAndDotDot), QStringList{"a.jpg"});
    // The completion window holds its message and buttons only; the photos not processed are
    // listed on the page once it is closed.
    ASSERT_TRUE(editor.waitForLog(QStringLiteral("batch: completion window box ["), 5)) << editor.log().toStdString();
    EXPECT_LT(loggedBox(editor.lastLoggedLine(QStringLiteral("batch: completion window box "))).height(), 140);
    EXPECT_EQ(editor.logCount(QStringLiteral("batch: not processed list [")), 0);
    editor.key(QStringLiteral("Return"), 1.0);
    ASSERT_TRUE(editor.waitForLog(QStringLiteral("batch: not processed list ["), 5)) << editor.log().toStdString();
    const QString listed = editor.lastLoggedLine(QStringLiteral("batch: not processed list ["));
    QStringList expected;
    for (const QString& name : names.mid(1))
        expected << (photos + QLatin1Char('/') + name).mid(1);
    EXPECT_EQ(listed.section(QStringLiteral("]: "), 1).toStdString(), expected.join(QStringLiteral(", ")).toStdString());
    editor.screenshot(QStringLiteral("batch-pages-not-processed.png"));
    editor.key(QStringLiteral("Return"), 1.0);   // OK: the sheet closes
    ASSERT_TRUE(editor.waitForWindowCount(1, 10));

    // Again into the same folder, b.jpg mended: the existing a.jpg is asked about, Replace, Stop,
    // Keep both from left to right; Keep both, and every photo ends in the list's order.
    makePhoto(photos + QStringLiteral("/b.jpg"), QStringLiteral("4000x3000"));
    openBatchWindow(2);
    if (HasFatalFailure())
        return;
    pick(photos, QStringLiteral("batch: 6 images listed"));
    toOptions();
    if (HasFatalFailure())
        return;
    editor.key(QStringLiteral("alt+s"), 0.4);
    ASSERT_TRUE(editor.waitForLog(QStringLiteral("batch: existing-file buttons: "), 60)) << editor.log().toStdString();
    editor.settle(0.5);
    editor.screenshot(QStringLiteral("batch-pages-existing-file.png"));
    const auto buttons = editor.lastLoggedBoxes(QStringLiteral("batch: existing-file buttons: "));
    ASSERT_EQ(namesOf(buttons).join(QLatin1Char(',')).toStdString(), "Replace,Stop,Keep both");
    EXPECT_LT(buttons[0].second.x(), buttons[1].second.x());
    EXPECT_LT(buttons[1].second.x(), buttons[2].second.x());
    editor.clickAt(buttons[2].second.center(), {}, 0.5);
    ASSERT_TRUE(editor.waitForLog(QStringLiteral("batch: completion window, completed, 0 failed"), 120)) << editor.log().toStdString();
    const QStringList run2 = processed().mid(2);
    EXPECT_EQ(run2, names);
    QStringList progress;
    for (const auto& m : QRegularExpression(QStringLiteral("batch: progress (\\d) of 6")).globalMatch(editor.log()))
        progress << m.captured(1);
    EXPECT_EQ(progress.join(QString()).toStdString(), "12123456");   // the stopped run, then this one
    EXPECT_EQ(QDir(out).entryList(QDir::Files | QDir::Dirs | QDir::Hidden | QDir::NoDotAndDotDot).join(QLatin1Char(' ')).toStdString(),
              "a 2.jpg a.jpg b.jpg c.jpg d.jpg e.jpg f.jpg");
    editor.key(QStringLiteral("Return"), 0.8);
    editor.terminate(3);
}

} // namespace
