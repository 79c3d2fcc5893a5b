// The merge screen, its grid, options bar and settings, driven offscreen without a document.
#include "Application/UserStories/HDRMerge/RVHDRMergeSettingsController.h"
#include "Application/UserStories/HDRMerge/RVHDRMergeViewController.h"
#include "Application/UserStories/HDRMerge/RVHDROptionsController.h"
#include "Application/UserStories/HDRMerge/RVHDRPreviewController.h"
#include "Application/UserStories/HDRMerge/RVHDRPreviewItem.h"
#include "Common/Containers/RVCollapsedContainer.h"

#include "RVCore/RVHDRSettings.h"

#include "TestPaths.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QLabel>
#include <QMenu>
#include <QPushButton>

namespace {

struct PlainModel : RVMainModelProtocol {};

// Equal names give equal URLs, so the tests can build a list again and compare it by value.
// Nothing here creates the files themselves.
QList<QUrl> urls(std::initializer_list<const char*> names)
{
    QList<QUrl> list;
    for (const char* name : names)
        list << QUrl::fromLocalFile(QStringLiteral("/brackets/%1").arg(QLatin1String(name)));
    return list;
}

// The members are built in order, so home is in place before the model and before any controller a
// test makes, and it outlasts them. Each test gets a fixture of its own.
class HDRMergeScreen : public ::testing::Test {
protected:
    rvtest::ScopedHome home;
    std::shared_ptr<RVMainModelProtocol> model = std::make_shared<PlainModel>();
};

TEST_F(HDRMergeScreen, SortingReordersByExposureAndRemovalKeepsTheRest)
{
    RVHDRMergeViewController screen(model, urls({"plus.jpg", "minus.jpg", "zero.jpg"}));
    screen.view()->resize(900, 600);
    // The two lists run in parallel: the exposure at a position belongs to the URL at that
    // position. The order differs from the one given to the constructor, so a screen that kept its
    // first order would fail here.
    screen.applySortResult(urls({"minus.jpg", "zero.jpg", "plus.jpg"}), {-2, 0, 2});
    ASSERT_EQ(screen.urls(), urls({"minus.jpg", "zero.jpg", "plus.jpg"}));
    EXPECT_EQ(screen.headerLabel()->text(), QStringLiteral("An HDR image will be made from these images"));
    QStringList labels;
    for (const auto& cell : screen.hdrPreviewController()->items())
        labels << cell->evValueLabel()->text();
    EXPECT_EQ(labels, (QStringList{QStringLiteral("EV -2.0"), QStringLiteral("EV 0.0"), QStringLiteral("EV +2.0")}));
    // The cells are laid out in the grid's view, side by side.
    screen.view()->show();
    // The cells have a meaningful geometry only after the view is shown and the pending layout
    // events have run.
    QCoreApplication::processEvents();
    const auto& cells = screen.hdrPreviewController()->items();
    // The cells are indexed below, so a wrong count has to end the test here.
    ASSERT_EQ(cells.size(), 3);
    EXPECT_FALSE(cells[0]->geometry().isEmpty()) << cells[0]->geometry().width() << "x" << cells[0]->geometry().height()
                                                 << " grid " << screen.hdrPreviewController()->view()->width();
    // QRect::right() is left + width - 1, the last column inside the cell, so a strict "less than"
    // is enough to show that the two do not overlap.
    EXPECT_LT(cells[0]->geometry().right(), cells[1]->geometry().left());
    EXPECT_EQ(screen.hdrSettingsModel()->ghostRefImageIdx(), 1);

    // Removing re-sorts nothing; the reference moves to the new middle.
    screen.hdrPreviewControllerRemoveUrl(screen.hdrPreviewController(), urls({"zero.jpg"}).first());
    EXPECT_EQ(screen.urls(), urls({"minus.jpg", "plus.jpg"}));
    // An exposure stays with its URL, not with its position: plus.jpg moves from index 2 to index
    // 1 and keeps 2.0.
    EXPECT_EQ(screen.evForURL(urls({"plus.jpg"}).first()).toDouble(), 2.0);
    EXPECT_EQ(screen.hdrPreviewController()->items().size(), 2);
    // Two images are left, and the lower of the two middle ones is the reference: (2 - 1) / 2 = 0.
    EXPECT_EQ(screen.hdrSettingsModel()->ghostRefImageIdx(), 0);
}

TEST_F(HDRMergeScreen, OneImageWithNothingSortedCountsAsZero)
{
    RVHDRMergeViewController screen(model, urls({"only.jpg"}));
    screen.applySortResult({}, {});
    EXPECT_EQ(screen.headerLabel()->text(), QStringLiteral("An HDR image will be made from this image"));
    EXPECT_EQ(screen.evForURL(urls({"only.jpg"}).first()), QVariant(0.0));
    EXPECT_TRUE(screen.hdrOptionsController()->alignmentButton()->isHidden());
    // value(0) gives a default entry when the list is empty, so the assertion below catches a
    // missing cell without an index out of range.
    const auto* cell = screen.hdrPreviewController()->items().value(0).data();
    ASSERT_TRUE(cell);
    // The last image left cannot be taken out, since the screen would have nothing to merge.
    EXPECT_FALSE(cell->canRemoved());
}

TEST_F(HDRMergeScreen, ACellShowsOnlyTheThumbnailOfTheImageItShowsNow)
{
    RVHDRPreviewItem cell;
    cell.resize(200, 160);
    cell.setUrl(QUrl::fromLocalFile(QStringLiteral("/brackets/a.jpg")));
    cell.setEvNum(0.0);
    // The cell is given a second image before the first one's thumbnail has arrived, as happens
    // when cells are reused while thumbnails load.
    cell.setUrl(QUrl::fromLocalFile(QStringLiteral("/brackets/b.jpg")));
    QImage thumbnail(40, 30, QImage::Format_RGB32);
    thumbnail.fill(Qt::red);
    // A thumbnail is matched by its path. This one belongs to the image shown before, so it must
    // be dropped and the cell must go on waiting.
    cell.thumbnailArrived(QStringLiteral("/brackets/a.jpg"), thumbnail);
    EXPECT_FALSE(cell.isLoaded());
    cell.thumbnailArrived(QStringLiteral("/brackets/b.jpg"), thumbnail);
    EXPECT_TRUE(cell.isLoaded());
    // An invalid QVariant means that the exposure is not known, which is different from 0.0: the
    // label is hidden instead of showing a zero.
    cell.setEvNum(QVariant());
    EXPECT_TRUE(cell.evValueLabel()->isHidden());
}

TEST_F(HDRMergeScreen, SettingsSectionsFollowTheBrackets)
{
    struct Case {
        const char* what;
        QList<QUrl> urls;
        bool ghostSection;
        bool denoiseSection;
    };
    const Case cases[] = {
        {"JPEG brackets", urls({"a.jpg", "b.jpg", "c.jpg"}), true, false},
        {"camera brackets (the first decides)", urls({"a.dng", "b.jpg"}), true, true},
        {"a single bracket", urls({"a.jpg"}), false, false},
    };
    for (const Case& c : cases) {
        // Every case starts from new settings, so a choice made for one set of brackets cannot
        // decide the sections of the next.
        auto settings = std::make_shared<RVHDRSettings>();
        auto* controller = RVHDRMergeSettingsController::hdrSettingViewControllerWithURLs(c.urls, settings, nullptr, nullptr);
        // view() is called for its effect alone, before the sections are read.
        controller->view();
        EXPECT_EQ(controller->ghostReductionContainer()->isContentVisible(), c.ghostSection) << c.what;
        EXPECT_EQ(controller->colorDenoiseContainer()->isContentVisible(), c.denoiseSection) << c.what;
        // The factory returns a raw pointer and the test frees it. The checks above are EXPECTs,
        // so a failed one still reaches this line.
        delete controller;
    }
}

TEST_F(HDRMergeScreen, GhostChoicesAreStoredButTheReferenceIsNot)
{
    // Supplies the exposures that the menu titles need. It is handed over by address and stays on
    // the stack until after the controller has been deleted at the end of the test.
    struct Evs : RVHDRUrlsByEvsProtocol {
        QVariant evForURL(const QUrl& url) const override { return url.fileName() == QLatin1String("a.jpg") ? -1.3 : 0.7; }
    } evs;
    auto settings = std::make_shared<RVHDRSettings>();
    auto* controller = RVHDRMergeSettingsController::hdrSettingViewControllerWithURLs(urls({"a.jpg", "b.jpg"}), settings,
                                                                                      &evs, nullptr);
    controller->view();
    QStringList titles;
    for (QAction* item : controller->deghostingReferenceImageMenu()->actions())
        titles << item->text();
    // The titles drop the file's extension and keep the order of the URLs, so an action's position
    // is the reference index used below.
    EXPECT_EQ(titles, (QStringList{QStringLiteral("a (EV -1.3)"), QStringLiteral("b (EV +0.7)")}));
    // The amount has no meaning while ghost reduction is off, so its button is enabled only by the
    // switch.
    EXPECT_FALSE(controller->amountButton()->isEnabled());
    controller->changeGhostReduction(true);
    EXPECT_TRUE(controller->amountButton()->isEnabled());
    controller->changeDeghostingAmount(3);
    controller->changeDeghostingReferenceImage(1);
    EXPECT_EQ(controller->amountButton()->text(), QStringLiteral("High"));
    EXPECT_EQ(controller->referenceImageButton()->text(), QStringLiteral("b (EV +0.7)"));
    // The stored settings are read back separately from the object the controller changed. The
    // switch and the amount have been kept, but the reference is 0 although image 1 was chosen: an
    // index counts within one set of brackets and would point at an unrelated image in the next.
    const auto stored = RVHDRSettings::storedSettings();
    EXPECT_TRUE(stored->ghostReduction());
    EXPECT_EQ(stored->ghostAmount(), 3);
    EXPECT_EQ(stored->ghostRefImageIdx(), 0);
    delete controller;
}

TEST_F(HDRMergeScreen, OptionsButtonOpensAndClosesTheSettingsPopover)
{
    QWidget window;
    auto* options = RVHDROptionsController::hdrOptionsControllerWithURLs(urls({"a.jpg", "b.jpg", "c.jpg"}), &window);
    // The view gets its parent before the window is shown, because a widget added to a window that
    // is already visible stays hidden until it is shown itself.
    options->view()->setParent(&window);
    window.show();
    // The slot is called directly, without a click that would toggle the button, so the checked
    // state has to be set from the popover's own state.
    options->onOptionButton();
    EXPECT_TRUE(options->isPopoverOpen());
    EXPECT_TRUE(options->optionsButton()->isChecked());
    RVHDRMergeSettingsController* first = options->hdrSettingsController();
    options->onOptionButton();
    EXPECT_FALSE(options->isPopoverOpen());
    EXPECT_FALSE(options->optionsButton()->isChecked());
    // New brackets: the popover's content is made anew, with the new middle as reference.
    options->setUrls(urls({"a.jpg", "b.jpg", "c.jpg", "d.jpg", "e.jpg"}));
    EXPECT_NE(options->hdrSettingsController(), first);
    // Five brackets have their middle at (5 - 1) / 2 = 2, where the three before had it at 1.
    EXPECT_EQ(options->hdrSettingsModel()->ghostRefImageIdx(), 2);
}

} // namespace
