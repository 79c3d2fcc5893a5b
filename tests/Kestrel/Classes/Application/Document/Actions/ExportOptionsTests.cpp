/*
 * Follows an export along its path, from the controls of the options view to the file on disk. The
 * view turns a type, depth, colour space, sharpening, size and metadata choice into consistent
 * values; optionsFromView joins them with the chosen path into engine options; exportThroughCopy
 * writes the file and answers later with an error text that is empty on success. The view tests
 * work on bare numbers for a 400×300 image. The writing tests share exportSmall, which waits for
 * that answer, and then read the result back with libvips.
 */
#include "Application/Document/Actions/RVDocumentExportToImage.h"
#include "Application/Document/Actions/RVExportHelper.h"
#include "Application/Document/Actions/RVExportOptionsView.h"

#include "CoreTestSupport.h"
#include "TestPaths.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDeadlineTimer>
#include <QFile>
#include <QFileDialog>
#include <QSpinBox>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>
#include <thread>

namespace {

// Asks for type 0, 16 bits and a 400×300 image, which the tests below take for granted. The
// factory hands out a raw pointer, and as no panel adopts the view here, the unique_ptr owns it.
std::unique_ptr<RVExportOptionsView> makeView(const QVariantMap& metadata = {{"{Exif}", QVariantMap{{"ISO", 200}}}})
{
    return std::unique_ptr<RVExportOptionsView>(RVExportOptionsView::exportOptionsViewWithMetadata(metadata, 0, 16, 400, 300));
}

// Picks the entry by its stored identifier, so the tests depend neither on the order of the types
// nor on their visible names. An identifier that is not in the list gives index -1, which leaves
// nothing selected.
void chooseType(RVExportOptionsView& view, const QString& identifier)
{
    view.typePopUp()->setCurrentIndex(view.typePopUp()->findData(identifier));
}

TEST(ExportOptionsView, AnswersTheFullImageWithItsMetadataByDefault)
{
    const auto view = makeView();
    EXPECT_EQ(view->type(), "public.jpeg");
    EXPECT_EQ(view->depth(), 8);   // JPEG holds 8 bits
    EXPECT_EQ(view->colorSpaceIndex(), 0);
    EXPECT_EQ(view->sharpenLevel(), 0);
    EXPECT_EQ(view->newSize(), QSize(400, 300));
    EXPECT_EQ(view->imageProperties().value("{Exif}").toMap().value("ISO"), 200);
}

TEST(ExportOptionsView, TheAskedDepthComesBackWithATypeThatHoldsIt)
{
    // The view was asked for 16 bits. JPEG pushes the answer down to 8 and locks the pop-up, but
    // the 16 is remembered and returns with TIFF and PNG.
    const auto view = makeView();
    chooseType(*view, "public.tiff");
    EXPECT_EQ(view->depth(), 16);
    chooseType(*view, "public.jpeg");
    EXPECT_FALSE(view->depthPopUp()->isEnabled());
    EXPECT_EQ(view->depth(), 8);
    chooseType(*view, "public.png");
    EXPECT_EQ(view->depth(), 16);
}

TEST(ExportOptionsView, TheSidesKeepTheImagesProportionsAndNeverExceedIt)
{
    const auto view = makeView();
    // The image is 4 to 3, so a width of 200 gives 200 × 300 / 400 = 150, and a height of 30 gives
    // 30 × 400 / 300 = 40. A width of 5000 is cut to the image's 400, and the height follows to
    // 300.
    view->widthField()->setValue(200);
    EXPECT_EQ(view->newSize(), QSize(200, 150));
    view->heightField()->setValue(30);
    EXPECT_EQ(view->newSize(), QSize(40, 30));
    view->widthField()->setValue(5000);
    EXPECT_EQ(view->newSize(), QSize(400, 300));
}

TEST(ExportOptionsView, MetadataCanBeLeftOutAndAreOffWhenThereAreNone)
{
    const auto view = makeView();
    view->metadataCheckBox()->setChecked(false);
    EXPECT_TRUE(view->imageProperties().isEmpty());

    // With no metadata to keep, the box is disabled and the properties are empty without anyone
    // unchecking it.
    const auto bare = makeView({});
    EXPECT_FALSE(bare->metadataCheckBox()->isEnabled());
    EXPECT_TRUE(bare->imageProperties().isEmpty());
}

TEST(ExportOptionsView, ThePanelsFileTypeFollowsTheChosenType)
{
    QFileDialog panel;
    // Type index 1 is TIFF. The pointer stays raw because the panel takes the view into its widget
    // tree and deletes it with itself.
    auto* view = RVExportOptionsView::exportOptionsViewWithMetadata({}, 1, 16, 10, 10);
    view->addViewToSavePanel(panel);
    EXPECT_EQ(view->window(), &panel);
    EXPECT_EQ(panel.defaultSuffix(), "tiff");
    // The panel keeps listening after the view was added: a later choice changes both the default
    // suffix and the name filters.
    chooseType(*view, "public.png");
    EXPECT_EQ(panel.defaultSuffix(), "png");
    EXPECT_TRUE(panel.nameFilters().join(' ').contains("*.png"));
}

TEST(ExportHelper, OptionsViewIndexesGiveColourSpaceCodes)
{
    // Codes run one ahead of the indexes, and both ends fall back to 0. Index 2 gives code 3,
    // which the engine calls "prophoto"; no selection (-1) and index 3 give code 0, which is
    // "srgb".
    const std::pair<int, int> cases[] = {{-1, 0}, {0, 1}, {1, 2}, {2, 3}, {3, 0}};
    for (const auto& [index, code] : cases)
        EXPECT_EQ(RVExportHelper::colorSpaceForOptionsViewIndex(index), code) << index;
    EXPECT_EQ(RVExportHelper::engineColorSpace(0), "srgb");
    EXPECT_EQ(RVExportHelper::engineColorSpace(3), "prophoto");
}

// One row: the type chosen in the view, the path chosen in the panel and the path that must be
// written.
struct PathCase {
    const char* type;
    const char* chosen;
    const char* written;
};

class ExportPath : public testing::TestWithParam<PathCase> {};

TEST_P(ExportPath, TheFileCarriesTheExtensionOfItsType)
{
    const auto view = makeView();
    chooseType(*view, GetParam().type);
    EXPECT_EQ(RVDocumentExportToImage::optionsFromView(*view, GetParam().chosen).path, GetParam().written);
}

// An extension that already fits the type is left alone, whatever its case, and "tif" will do for
// TIFF. One that does not fit is kept as part of the name and the right one is added, so
// "/p/a.jpg" as PNG becomes "/p/a.jpg.png".
INSTANTIATE_TEST_SUITE_P(, ExportPath,
                         testing::Values(PathCase{"public.jpeg", "/p/a.jpg", "/p/a.jpg"},
                                         PathCase{"public.jpeg", "/p/a.JPEG", "/p/a.JPEG"},
                                         PathCase{"public.tiff", "/p/a.tif", "/p/a.tif"},
                                         PathCase{"public.png", "/p/a.jpg", "/p/a.jpg.png"},
                                         PathCase{"public.png", "/p/a", "/p/a.png"}));

TEST(ExportOptions, TheViewsChoicesBecomeTheEngineOptions)
{
    const auto view = makeView();
    chooseType(*view, "public.tiff");
    view->colorSpacePopUp()->setCurrentIndex(1);
    view->sharpenPopUp()->setCurrentIndex(2);
    view->widthField()->setValue(100);
    view->metadataCheckBox()->setChecked(false);
    const auto options = RVDocumentExportToImage::optionsFromView(*view, "/p/a.tiff");
    EXPECT_EQ(options.format, "tiff");
    EXPECT_EQ(options.depth, 16);
    EXPECT_EQ(options.colorSpace, "adobergb");
    // The pop-up's first entry is no sharpening, so its index 2 is the second level in the list,
    // at position 1.
    EXPECT_EQ(options.sharpenLevel, RVExportOptionsView::sharpenLevels()[1]);
    // A width of 100 on the 4 to 3 image brings a height of 75.
    EXPECT_EQ(options.size, QSize(100, 75));
    EXPECT_FALSE(options.keepMetadata);
}

// Exports a 64×48 grey image through a real processor and waits for the answer.
QString exportSmall(const RVDocumentExportToImage::Options& options)
{
    // On the manual clock, scheduled work does not depend on how fast the machine runs. The real
    // clock is set again before returning, since the scheduler is shared by the whole process.
    RVScheduler::main().setManualClock(true);
    const auto processor = rvtest::makeLoadedProcessor(64, 48);
    // The optional keeps two cases apart: no value means that no answer has come yet, and an empty
    // string means success.
    std::optional<QString> error;
    RVDocumentExportToImage::exportThroughCopy(processor, options, {}, [&](const QString& e) { error = e; });
    const QDeadlineTimer limit(20000);
    // The answer arrives through the main scheduler, which this thread has to run itself, so
    // sleeping here would wait in vain. The 20 second limit keeps a lost answer from hanging the
    // run.
    while (!error && !limit.hasExpired()) {
        rvtest::waitForEngine();
        std::this_thread::yield();
    }
    RVScheduler::main().setManualClock(false);
    // A timeout gives a non-empty text, so the callers' check for an empty error fails and prints
    // it.
    return error.value_or(QStringLiteral("no answer"));
}

TEST(ExportToImage, ASmallerSizeWritesTheScaledImageInTheChosenDepth)
{
    QTemporaryDir dir;
    RVDocumentExportToImage::Options options;
    options.path = dir.filePath("small.tiff");
    options.format = "tiff";
    options.depth = 16;
    options.size = QSize(32, 24);
    const QString error = exportSmall(options);
    ASSERT_TRUE(error.isEmpty()) << error.toStdString();
    const vips::VImage written = vips::VImage::new_from_file(options.path.toUtf8().constData());
    EXPECT_EQ(written.width(), 32);
    EXPECT_EQ(written.height(), 24);
    // USHORT is 16 bits a channel, so the asked depth reached the file and was not reduced to 8.
    EXPECT_EQ(written.format(), VIPS_FORMAT_USHORT);
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{"small.tiff"});   // no full-size file left
}

TEST(ExportToImage, NoLinkBesideTheTargetIsFollowed)
{
    // Links planted at names a writer might use for its temporary file, all pointing at one victim.
    QTemporaryDir dir;
    const QString victim = dir.filePath("victim.txt");
    {
        // The inner block closes the file, so its text is on disk before the export starts.
        QFile f(victim);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("keep me");
    }
    const QString target = dir.filePath("small.jpg");
    const QStringList planted{"small.jpg.full-size", "small.jpg.tmp", ".small.jpg", "small.jpg~"};
    // Writing through one of these links would replace the victim's text, so that text shows
    // afterwards whether a link was followed.
    for (const QString& name : planted)
        ASSERT_TRUE(QFile::link(victim, dir.filePath(name)));
    RVDocumentExportToImage::Options options;
    options.path = target;
    options.size = QSize(32, 24);
    const QString error = exportSmall(options);
    ASSERT_TRUE(error.isEmpty()) << error.toStdString();

    QFile f(victim);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), "keep me");
    QStringList expected = planted;
    expected << "small.jpg" << "victim.txt";
    expected.sort();
    // Hidden is needed for ".small.jpg", whose leading dot keeps it out of a normal listing. Both
    // lists are sorted before they are compared, so the order of the folder does not matter.
    QStringList seen = QDir(dir.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    seen.sort();
    // Six names must remain: the four links, the target and the victim. The links have to survive
    // too, not just the file behind them.
    EXPECT_EQ(seen.join(' ').toStdString(), expected.join(' ').toStdString());   // nothing else was left
    // The width shows that the target really holds the scaled image, so the untouched victim is
    // not simply the result of an export that wrote nothing.
    EXPECT_EQ(vips::VImage::new_from_file(target.toUtf8().constData()).width(), 32);
}

} // namespace
