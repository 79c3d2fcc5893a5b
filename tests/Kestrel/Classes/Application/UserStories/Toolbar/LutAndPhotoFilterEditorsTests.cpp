// The LUT mapping editor over a real document: its button before and after a choice, the cached
// copy the parameter receives, built-in choices entering the recent list, a pending apply dropped
// when the effect is replaced; the photo filter editor's preserve-luminosity button.
#include "Controllers/RVLutEditor/RVLUTMappingEffectViewController.h"
#include "Controllers/RVPhotoFilterEditor/RVPhotoFilterViewController.h"

#include "Common/Controls/RVButton.h"
#include "Common/Menus/RVASuperMenu.h"
#include "RVServices/Views/RVSuperMenuView.h"
#include "RVServices/Views/RVSuperPopoverController.h"
#include "PanelTestSupport.h"
#include "RVCore/Protocols/RVEffectParameterProtocol.h"
#include "RVCore/Protocols/RVHistoryManagerProtocol.h"
#include "RVCore/Protocols/RVImageEffectProtocol.h"
#include "TestPaths.h"

#include <QDir>
#include <QCoreApplication>
#include <QFile>
#include <QMouseEvent>

namespace {

// Drives the two editors as a user would, on filters added to a real document, and judges them by
// what lands in the effect's parameters. viewModelFor ties an editor to one filter, cube supplies
// LUT files to load, and fileInfo reads back what the LUT parameter stored. Part of the work is
// queued, so waitForEngine stands between an action and a check that depends on it; a check
// without it covers something that must already hold. The recent list lives apart from the
// parameter: the list keeps source paths, while the parameter keeps the path of the cached copy.
class FilterEditorsII : public PanelTest {
protected:
    // A new model is made on each call, so passing the result to setViewModel is a real
    // replacement even for an editor already in use. The filter must have at least one effect,
    // since first() needs a non-empty list.
    std::shared_ptr<RVEffectViewModel> viewModelFor(const RVLayerPtr& filter)
    {
        auto model = std::make_shared<RVEffectViewModel>(document);
        model->setEffect(filter->effects().first());
        model->setLayer(filter);
        return model;
    }
    // The eight rows are the corners of a 2x2x2 cube with red changing fastest, and each output is
    // 1 minus its input: corner 0 0 0 gives 1 1 1, and corner 1 0 0 gives 0 1 1. The LUT therefore
    // inverts colours. A name used twice overwrites the earlier file.
    QString cube(const QString& name)
    {
        const QString path = QDir(home.path()).filePath(name + QStringLiteral(".cube"));
        QFile f(path);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("LUT_3D_SIZE 2\n1 1 1\n0 1 1\n1 0 1\n0 0 1\n1 1 0\n0 1 0\n1 0 0\n0 0 0\n");
        // Returning destroys f, which flushes and closes the file before the caller hands its path
        // to an editor.
        return path;
    }
    // An empty map means that no LUT was applied, which the pending-apply test relies on.
    static QVariantMap fileInfo(const RVLayerPtr& filter)
    {
        return filter->effects().first()->parameterWithIdentifier(QStringLiteral("Texture"))->optionalData().toMap();
    }
    // Built with the fixture object, so it is in place before SetUp opens the document.
    rvtest::ScopedHome home;
};

TEST_F(FilterEditorsII, LutChosenFromAFileIsAppliedThroughItsCachedCopy)
{
    const RVLayerPtr filter = addFilter(QStringLiteral("LUTMappingAdjustmentLayer"));
    waitForEngine();
    RVLUTMappingEffectViewController editor;
    editor.setViewModel(viewModelFor(filter));
    editor.view();
    EXPECT_EQ(editor.chooseLutButton()->text(), "Choose LUT");

    const QString path = cube(QStringLiteral("Night Blue"));
    editor.loadLutFileAtPath(path);
    waitForEngine();
    const QVariantMap info = fileInfo(filter);
    const QString cached = info.value("RVParameterOptionalDataPathKey").toString();
    // The expected location is worked out by the history manager from the source path, so the test
    // does not depend on how cached files are named.
    EXPECT_EQ(cached, processor()->historyManager()->cachedPathForTextureWithPath(path));
    EXPECT_NE(cached, path);
    EXPECT_EQ(info.value("RVParameterOptionalDataOrigFileNameKey").toString(), "Night Blue");
    EXPECT_EQ(editor.chooseLutButton()->text(), "Night Blue");
    EXPECT_TRUE(editor.availableLUTs().recentLutSelected());
    EXPECT_EQ(editor.availableLUTs().selectedLutPath(), cached) << "read back from the parameter";
    // The list must hold the source path, not the cached one, so the two have to be matched up
    // when the menu marks the applied entry.
    EXPECT_EQ(RVLUTModelCollection::recentLutPaths(), QStringList{path});
    // Loading a file also records its folder beside the list.
    EXPECT_EQ(RVLUTModelCollection::recentLutProperties().value(RVLUTModelCollection::kParamDirURLKey).toString(), home.path());

    // A reset brings the button back.
    filter->effects().first()->resetParams();
    waitForEngine();
    EXPECT_EQ(editor.chooseLutButton()->text(), "Choose LUT");
}

TEST_F(FilterEditorsII, PointingAtALutPreviewsItAndTheMenuTakesItBackToTheStateBeforeIt)
{
    const RVLayerPtr filter = addFilter(QStringLiteral("LUTMappingAdjustmentLayer"));
    waitForEngine();
    RVLUTMappingEffectViewController editor;
    editor.setViewModel(viewModelFor(filter));
    editor.view()->show();
    editor.loadLutFileAtPath(cube(QStringLiteral("Kept")));
    editor.loadLutFileAtPath(cube(QStringLiteral("Other")));
    waitForEngine();
    // The third load makes Kept the applied LUT again while Other stays in the recent list to be
    // pointed at. The path is built by hand here because cube would write the file again.
    editor.loadLutFileAtPath(QDir(home.path()).filePath(QStringLiteral("Kept.cube")));
    waitForEngine();
    const auto history = processor()->historyManager();
    // Taken after the three loads have settled, so the later checks count only steps made through
    // the menu.
    const int64_t levels = history->levelsOfHistory();

    editor.chooseLutButton()->click();
    RVASuperMenu* menu = editor.chooseLutMenu();
    ASSERT_TRUE(menu->isOpen());
    QWidget* content = menu->popoverController()->content();
    // The popover's content may be the row view itself or a widget around it. findChild searches
    // descendants only, hence the cast first.
    auto* rows = qobject_cast<RVSuperMenuView*>(content);
    if (!rows && content)
        rows = content->findChild<RVSuperMenuView*>();
    ASSERT_TRUE(rows);
    RVSuperMenuItem* other = nullptr;
    for (RVSuperMenuItem* item : menu->itemArray())
        if (item->title() == QStringLiteral("Other"))
            other = item;
    ASSERT_TRUE(other);
    // sendEvent delivers the move before it returns, so the preview can be checked on the next
    // line without waiting for the engine.
    auto moveTo = [&](const QPoint& at) {
        QMouseEvent move(QEvent::MouseMove, QPointF(at), rows->mapToGlobal(QPointF(at)), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
        QCoreApplication::sendEvent(rows, &move);
    };
    // Reads the parameter afresh at each call, so it shows the state after the latest event.
    const auto name = [&] { return fileInfo(filter).value("RVParameterOptionalDataOrigFileNameKey").toString(); };

    moveTo(rows->rectForItem(other).center());
    EXPECT_EQ(name(), "Other") << "previewed";
    QEvent leave(QEvent::Leave);
    QCoreApplication::sendEvent(rows, &leave);
    EXPECT_EQ(name(), "Kept") << "leaving takes it back";
    moveTo(rows->rectForItem(other).center());
    EXPECT_EQ(name(), "Other");
    // The menu closes while Other is still previewed, so here the closing itself has to restore
    // Kept, with no Leave event sent first.
    menu->close();
    waitForEngine();
    EXPECT_EQ(name(), "Kept") << "closing without a choice takes it back";
    EXPECT_EQ(history->levelsOfHistory(), levels) << "previews leave no step";
    EXPECT_FALSE(history->isInTemporaryHistoryMode());

    // Pointing and then choosing keeps the choice as one step.
    editor.chooseLutButton()->click();
    // The menu, its row view and the item are looked up again after the second click instead of
    // being carried over from the first opening.
    menu = editor.chooseLutMenu();
    content = menu->popoverController()->content();
    rows = qobject_cast<RVSuperMenuView*>(content);
    if (!rows && content)
        rows = content->findChild<RVSuperMenuView*>();
    ASSERT_TRUE(rows);
    for (RVSuperMenuItem* item : menu->itemArray())
        if (item->title() == QStringLiteral("Other"))
            other = item;
    const QPoint at = rows->rectForItem(other).center();
    moveTo(at);
    // The release names the left button as its cause but reports no buttons held, as Qt does once
    // the last one is up. It is enough to choose the row; no press is sent.
    QMouseEvent release(QEvent::MouseButtonRelease, QPointF(at), rows->mapToGlobal(QPointF(at)), Qt::LeftButton, Qt::NoButton,
                        Qt::NoModifier);
    QCoreApplication::sendEvent(rows, &release);
    waitForEngine();
    EXPECT_EQ(name(), "Other");
    // The preview and the choice that follows it must add one step together, not one each.
    EXPECT_EQ(history->levelsOfHistory(), levels + 1);
}

TEST_F(FilterEditorsII, PendingApplyIsDroppedWhenTheEffectIsReplaced)
{
    const RVLayerPtr a = addFilter(QStringLiteral("LUTMappingAdjustmentLayer"));
    const RVLayerPtr b = addFilter(QStringLiteral("LUTMappingAdjustmentLayer"));
    waitForEngine();
    RVLUTMappingEffectViewController editor;
    editor.setViewModel(viewModelFor(a));
    // Only queues the apply. A waitForEngine here would let it run on the first filter and defeat
    // the test.
    editor.selectLutWithPath(cube(QStringLiteral("first")));
    editor.setViewModel(viewModelFor(b));   // before the queued apply runs
    waitForEngine();
    EXPECT_TRUE(fileInfo(a).isEmpty());
    // The dropped apply must not land on the new effect either.
    EXPECT_TRUE(fileInfo(b).isEmpty());
}

TEST_F(FilterEditorsII, MenuListsRecentAndBuiltInFilesAndDropsDeletedOnes)
{
    const RVLayerPtr filter = addFilter(QStringLiteral("LUTMappingAdjustmentLayer"));
    waitForEngine();
    RVLUTMappingEffectViewController editor;
    editor.setViewModel(viewModelFor(filter));
    const QString kept = cube(QStringLiteral("kept")), gone = cube(QStringLiteral("gone"));
    editor.loadLutFileAtPath(kept);
    // Loaded last, this file would head the recent section; once it is deleted, "kept" must move
    // up to fourth place in the menu.
    editor.loadLutFileAtPath(gone);
    waitForEngine();
    QFile::remove(gone);
    // Asks the editor for its menu at each call. Separators are left out, but the section heading
    // counts as an entry.
    auto titles = [&] {
        QStringList t;
        for (RVSuperMenuItem* item : editor.chooseLutMenu()->itemArray())
            if (!item->isSeparatorItem())
                t << item->title();
        return t;
    };
    const QStringList entries = titles();
    ASSERT_GE(entries.size(), 4);
    EXPECT_EQ(entries.mid(0, 4), (QStringList{"Load Custom LUT File...", "Download New LUT Files...", "RECENT LUTS", "kept"}));
    EXPECT_FALSE(entries.contains("gone"));
    const QStringList bundled = RVLUTModelCollection::bundleLutPaths();
    if (bundled.isEmpty())
        GTEST_SKIP() << "no built-in LUTs in the bundle";
    EXPECT_TRUE(entries.contains(QFileInfo(bundled.first()).completeBaseName()));

    // A built-in choice goes to the top of the recent list, and marks only the built-in section.
    RVSuperMenuItem* builtIn = nullptr;
    for (RVSuperMenuItem* item : editor.chooseLutMenu()->itemArray())
        if (item->title() == QFileInfo(bundled.first()).completeBaseName())
            builtIn = item;
    ASSERT_TRUE(builtIn);
    // Runs the item's action directly, with no menu open and no mouse events.
    builtIn->perform();
    waitForEngine();
    EXPECT_FALSE(editor.availableLUTs().recentLutSelected());
    // value(0) gives an empty string for an empty list, so a missing entry fails the check instead
    // of stopping the program.
    EXPECT_EQ(RVLUTModelCollection::recentLutPaths().value(0), bundled.first());
    int marked = 0;
    bool inRecent = false;
    // The chosen LUT now belongs to both sections under the same title, so the title alone cannot
    // tell which entry is marked. The loop tracks the section instead: the heading starts the
    // recent part and the next separator ends it.
    for (RVSuperMenuItem* item : editor.chooseLutMenu()->itemArray()) {
        if (item->title() == "RECENT LUTS")
            inRecent = true;
        else if (item->isSeparatorItem())
            inRecent = false;
        if (item->state()) {
            ++marked;
            EXPECT_FALSE(inRecent) << item->title().toStdString();
        }
    }
    EXPECT_EQ(marked, 1) << "the applied entry, found through its cached copy";
}

TEST_F(FilterEditorsII, PreserveLuminosityButtonFollowsAnyPositiveValue)
{
    const RVLayerPtr a = addFilter(QStringLiteral("PhotoFilterAdjustmentLayer"));
    const RVLayerPtr b = addFilter(QStringLiteral("PhotoFilterAdjustmentLayer"));
    waitForEngine();
    RVPhotoFilterViewController editor;
    editor.setViewModel(viewModelFor(a));
    editor.view();
    const RVEffectParameterPtr pa = a->effects().first()->parameterWithIdentifier("PreserveLuminosity");
    const RVEffectParameterPtr pb = b->effects().first()->parameterWithIdentifier("PreserveLuminosity");
    ASSERT_TRUE(pa && pb);
    EXPECT_TRUE(editor.paramViewControllerForIdentifier("Amount"));
    EXPECT_TRUE(editor.paramViewControllerForIdentifier("Hue"));
    EXPECT_TRUE(editor.paramViewControllerForIdentifier("Saturation"));

    // 3 is neither of the values the button writes. It must still read as on, and the next click
    // must turn it off by writing 0; the click after that writes 10.
    pa->setValue(3);   // as a preset might
    waitForEngine();
    EXPECT_TRUE(editor.preserveLuminocityButton()->pushed());
    editor.preserveLuminocityButton()->click();
    waitForEngine();
    EXPECT_EQ(pa->value(), 0);
    EXPECT_FALSE(editor.preserveLuminocityButton()->pushed());
    editor.preserveLuminocityButton()->click();
    EXPECT_EQ(pa->value(), 10);

    // Another photo filter: the button follows it, not the old one.
    pb->setValue(0);
    // The first filter is still at 10 and the second at 0, so a button that kept following the
    // first would stay pushed.
    editor.setViewModel(viewModelFor(b));
    waitForEngine();
    EXPECT_FALSE(editor.preserveLuminocityButton()->pushed());
    // Passing through 0 makes the next line a real change, since the value was already 10.
    pa->setValue(0);
    pa->setValue(10);
    waitForEngine();
    EXPECT_FALSE(editor.preserveLuminocityButton()->pushed());
}

} // namespace
