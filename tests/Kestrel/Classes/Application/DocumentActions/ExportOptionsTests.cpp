/*
 * Covers the way from the export panel to the written file. The options view starts from the
 * image's metadata, depth and size and from the user defaults, and stores its choices back there.
 * optionsFromView() turns the view into plain engine options, and exportThroughCopy() writes a
 * file from such options and answers later. The helper's size and colour space rules are checked
 * in tables, apart from any view. Tests that build a view use the defaults of a fresh home, so no
 * remembered choice passes from one to the next.
 */
#include "Application/DocumentActions/RVDocumentExportToImage.h"
#include "Application/DocumentActions/RVExportHelper.h"
#include "Application/DocumentActions/RVExportOptionsView.h"

#include "CoreTestSupport.h"
#include "TestPaths.h"

#include "RVFoundation/RVUserDefaults.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QFocusEvent>
#include <QComboBox>
#include <QDeadlineTimer>
#include <QFile>
#include <QFileDialog>
#include <QLineEdit>
#include <QSlider>
#include <QStackedWidget>
#include <QTemporaryDir>

#include "RVCore/RVBatchProcessing.h"

#include <gtest/gtest.h>

#include <memory>
#include <thread>

namespace {

// Every view reads and writes the user defaults of a fresh home.
class ExportOptions : public testing::Test {
protected:
    // Members are built before this body runs, so the fresh home is already in force when the
    // defaults are read again.
    ExportOptions() { RVUserDefaults::standard().reload(); }
    ~ExportOptions() override { RVUserDefaults::standard().reload(); }

    // No type is passed, so the view takes the remembered one or JPEG, and 16 bits are asked for.
    // The default metadata holds an Exif entry because the metadata box is disabled when there is
    // none.
    static std::unique_ptr<RVExportOptionsView> makeView(const QVariantMap& metadata = {{"{Exif}", QVariantMap{{"ISO", 200}}}},
                                                         int width = 400, int height = 300)
    {
        return std::unique_ptr<RVExportOptionsView>(
            RVExportOptionsView::exportOptionsViewWithMetadata(metadata, {}, 16, width, height));
    }
    static void chooseType(RVExportOptionsView& view, const QString& identifier)
    {
        // An identifier the popup does not hold makes findData() return -1, which clears the
        // selection instead of keeping the old one.
        view.typePopUp()->setCurrentIndex(view.typePopUp()->findData(identifier));
    }
    static void chooseResize(RVExportOptionsView& view, RVExportResizeType type)
    {
        // Looked up as a plain number, not as the enum, so that it compares with the number held
        // in the item's data.
        view.dimensionsPopUp()->setCurrentIndex(view.dimensionsPopUp()->findData(qint64(type)));
    }
    // QLineEdit emits textEdited() only for edits by the user, not for setText(), so the signal is
    // sent by hand to make the view treat the text as typed.
    static void type(QLineEdit* field, const QString& text)
    {
        field->setText(text);
        emit field->textEdited(text);
    }

    rvtest::ScopedHome home;
};

TEST_F(ExportOptions, TheFirstExportIsAJpegAtQuality85And240DotsPerInch)
{
    const auto view = makeView();
    EXPECT_EQ(view->type(), "public.jpeg");
    EXPECT_EQ(view->qualitySlider()->value(), 85);
    EXPECT_EQ(view->tabView()->currentIndex(), 1);
    EXPECT_EQ(view->compressionPopUp()->currentIndex(), 1);
    EXPECT_EQ(view->depthPopUp()->currentIndex(), 1);   // 16 asked
    EXPECT_EQ(view->depth(), 8);                        // JPEG holds 8 bits
    EXPECT_EQ(view->resolutionField()->text(), "240");
    // The unit codes are those of the TIFF resolution tag: 2 is the inch, 3 the centimetre.
    EXPECT_EQ(view->resolutionUnitsPopUp()->currentData().toInt(), 2);
    EXPECT_EQ(view->dpi(), 240);
    EXPECT_EQ(view->resizeType(), 0u);
    EXPECT_EQ(view->newSize(), QSize(400, 300));
    EXPECT_EQ(view->imageProperties().value("{Exif}").toMap().value("ISO"), 200);
    EXPECT_TRUE(view->includesMetadata());
    EXPECT_FALSE(view->includesLocation());
}

TEST_F(ExportOptions, AStoredTypeThatIsNotOfferedFallsBackToJpeg)
{
    RVUserDefaults::standard().setValue("PreviousExportImageTypeKey", "public.jpeg-2000-nope");
    EXPECT_EQ(makeView()->type(), "public.jpeg");
    // Building the view also writes the fallback to the defaults, so the unknown type does not
    // come back next time.
    EXPECT_EQ(RVUserDefaults::standard().stringForKey("PreviousExportImageTypeKey"), "public.jpeg");
}

TEST_F(ExportOptions, PixelsPerCentimetreBecomeDotsPerInchForTiffOnly)
{
    const QVariantMap metadata{{"{TIFF}", QVariantMap{{"XResolution", 300}, {"YResolution", 300}, {"ResolutionUnit", 3}}}};
    const auto view = makeView(metadata);
    chooseType(*view, "public.tiff");
    EXPECT_EQ(view->tabView()->currentIndex(), 2);
    // 300 pixels per centimetre × 2.54 = 762 per inch.
    EXPECT_EQ(view->dpi(), 762);
    EXPECT_EQ(view->imageProperties().value("DPIHeight").toDouble(), 762);
    chooseType(*view, "public.png");
    // For PNG the unit is left out of account and the stored 300 is given as it stands.
    EXPECT_EQ(view->dpi(), 300);
}

// depthItem is the popup row, 0 for 8 bits and 1 for 16; depth is what the chosen type makes of
// it.
struct DepthCase {
    const char* type;
    int depthItem;
    int depth;
};

class ExportDepth : public ExportOptions, public testing::WithParamInterface<DepthCase> {};

TEST_P(ExportDepth, TiffAnswersItsPopupJpeg2000SixteenAndEveryOtherTypeEight)
{
    const auto view = makeView();
    chooseType(*view, GetParam().type);
    view->depthPopUp()->setCurrentIndex(GetParam().depthItem);
    EXPECT_EQ(view->depth(), GetParam().depth);
    EXPECT_EQ(view->imageProperties().value("Depth").toInt(), GetParam().depth);
}

// The telling rows are those where popup and type disagree: JPEG 2000 answers 16 though row 0 asks
// for 8, and PNG answers 8 though row 1 asks for 16.
INSTANTIATE_TEST_SUITE_P(, ExportDepth,
                         testing::Values(DepthCase{"public.tiff", 1, 16}, DepthCase{"public.tiff", 0, 8},
                                         DepthCase{"public.jpeg", 1, 8}, DepthCase{"public.jpeg-2000", 0, 16},
                                         DepthCase{"public.png", 1, 8}, DepthCase{"com.adobe.photoshop-image", 1, 8}));

// Export offers the batch's one list of output types, in its order, with their readable names.
TEST_F(ExportOptions, TheFormatPopupOffersTheOneListOfSaveTypes)
{
    const auto view = makeView();
    QStringList offered, names;
    for (int i = 0; i < view->typePopUp()->count(); ++i) {
        offered << view->typePopUp()->itemData(i).toString();
        names << view->typePopUp()->itemText(i);
    }
    EXPECT_EQ(offered, RVBatchProcessing::saveTypes());
    // The list is also spelled out, so a change to saveTypes() itself fails here and not only a
    // popup that differs from it.
    EXPECT_EQ(offered, (QStringList{"public.jpeg", "public.png", "public.tiff", "public.jpeg-2000", "com.adobe.photoshop-image"}));
    EXPECT_EQ(names, (QStringList{"JPEG", "PNG", "TIFF", "JPEG 2000", "Photoshop"}));
    chooseType(*view, "public.jpeg-2000");
    EXPECT_EQ(view->tabView()->currentIndex(), 1);
}

TEST_F(ExportOptions, TheLongSideShowsTheOriginalsOrTheStoredLengthWithinBounds)
{
    // Type 1 is the long side. It needs a single length, which the height field shows even when,
    // as here, the height is the long side only by the image's shape; the width field is hidden.
    RVUserDefaults::standard().setValue("kPreviousExportDimensionTypeKey", 1);
    auto view = makeView({}, 4000, 6000);
    EXPECT_EQ(view->heightField()->text(), "6000");
    EXPECT_TRUE(view->widthField()->isHidden());
    EXPECT_EQ(view->newSize(), QSize(4000, 6000));
    // Lengths are held between 50 and 15000: 20 is raised, 99999 is lowered and 2000 passes
    // unchanged.
    const std::pair<int, const char*> stored[] = {{20, "50"}, {99999, "15000"}, {2000, "2000"}};
    for (const auto& [length, shown] : stored) {
        RVUserDefaults::standard().setValue("kPreviousExportLongSideKey", length);
        // The stored length is read when a view is built, so each case needs a new view.
        view = makeView({}, 6000, 4000);
        EXPECT_EQ(view->heightField()->text(), shown) << length;
    }
    // The last view still holds 2000 for 6000×4000: 4000 × 2000 / 6000 = 1333.3, cut to 1333.
    EXPECT_EQ(view->newSize(), QSize(2000, 1333));
}

TEST_F(ExportOptions, AnOutOfRangeSideTurnsRedAndIsBoundedWhenTheResizeTypeChanges)
{
    const auto view = makeView();
    chooseResize(*view, RVExportResizeLongSide);
    // 12 is below the lower bound of 50. While typing goes on the field is only marked, not
    // corrected.
    type(view->heightField(), "12");
    EXPECT_TRUE(view->heightField()->property("rvInvalid").toBool());
    // Switching the type ends the edit: 12 is raised to 50 and stored under the long side's key,
    // then the field is filled afresh for the short side and loses its mark.
    chooseResize(*view, RVExportResizeShortSide);
    EXPECT_FALSE(view->heightField()->property("rvInvalid").toBool());
    EXPECT_EQ(RVUserDefaults::standard().integerForKey("kPreviousExportLongSideKey"), 50);
    EXPECT_EQ(view->heightField()->text(), "300");   // the short side of 400×300
    type(view->heightField(), "-5");
    EXPECT_TRUE(view->heightField()->property("rvInvalid").toBool());
}

TEST_F(ExportOptions, ConfirmingRemembersTheTypedSizeAndEveryChoiceComesBack)
{
    {
        // This view is gone before the next is built, so what comes back can only have travelled
        // through the defaults.
        const auto view = makeView();
        chooseType(*view, "public.tiff");
        chooseResize(*view, RVExportResizeFitInBox);
        type(view->widthField(), "120");
        type(view->heightField(), "100");
        view->compressionPopUp()->setCurrentIndex(2);
        view->colorSpacePopUp()->setCurrentIndex(1);
        view->sharpenPopUp()->setCurrentIndex(3);
        view->depthPopUp()->setCurrentIndex(0);
        view->locationCheckBox()->setChecked(true);
        // 400×300 in a 120×100 box scales by the smaller of 120/400 = 0.3 and 100/300 = 0.33,
        // which gives 120×90.
        EXPECT_EQ(view->newSize(), QSize(120, 90));
        view->saveButtonPushed();
    }
    const auto again = makeView();
    EXPECT_EQ(again->type(), "public.tiff");
    EXPECT_EQ(again->resizeType(), 3u);
    // The box comes back as it was typed, not as the 120×90 that was fitted into it.
    EXPECT_EQ(again->constrainingSize(), QSizeF(120, 100));
    EXPECT_EQ(again->compressionPopUp()->currentIndex(), 2);
    // Popup row and compression code are different numbers: row 2 gives code 5.
    EXPECT_EQ(again->tiffCompression(), 5);
    EXPECT_EQ(again->colorSpaceIndex(), 1);
    EXPECT_EQ(again->sharpenLevel(), 3u);
    EXPECT_EQ(again->depth(), 8);
    EXPECT_TRUE(again->includesLocation());
}

TEST_F(ExportOptions, MetadataCanBeLeftOutAndTheLocationGoesOnlyWithThem)
{
    const auto view = makeView();
    view->locationCheckBox()->setChecked(true);
    EXPECT_TRUE(view->includesLocation());
    // The location depends on both boxes, so switching the metadata off is enough to drop it,
    // whatever was ticked before.
    view->metadataCheckBox()->setChecked(false);
    EXPECT_FALSE(view->includesMetadata());
    EXPECT_FALSE(view->includesLocation());
    EXPECT_FALSE(view->locationCheckBox()->isEnabled());

    const auto bare = makeView({});
    EXPECT_FALSE(bare->metadataCheckBox()->isEnabled());
    EXPECT_FALSE(bare->includesMetadata());
}

TEST_F(ExportOptions, ThePanelsFileTypeFollowsTheChosenType)
{
    QFileDialog panel;
    // Kept as a raw pointer because the view becomes a child of the panel, and Qt deletes children
    // with their parent. The type given here is used in place of a remembered one.
    auto* view = RVExportOptionsView::exportOptionsViewWithMetadata({}, "public.tiff", 16, 10, 10);
    view->addViewToSavePanel(panel);
    EXPECT_EQ(view->window(), &panel);
    EXPECT_EQ(panel.defaultSuffix(), "tiff");
    chooseType(*view, "public.png");
    EXPECT_EQ(panel.defaultSuffix(), "png");
    EXPECT_TRUE(panel.nameFilters().join(' ').contains("*.png"));
}

TEST(ExportHelper, OptionsViewIndexesGiveColourSpaceCodes)
{
    // Rows 0 to 2 give the code one higher. Both -1, an empty selection, and 3, past the last row,
    // give 0, which the engine takes as srgb.
    const std::pair<int, int> cases[] = {{-1, 0}, {0, 1}, {1, 2}, {2, 3}, {3, 0}};
    for (const auto& [index, code] : cases)
        EXPECT_EQ(RVExportHelper::colorSpaceForOptionsViewIndex(index), code) << index;
    EXPECT_EQ(RVExportHelper::engineColorSpace(0), "srgb");
    EXPECT_EQ(RVExportHelper::engineColorSpace(3), "prophoto");
}

// type selects the rule: 1 sets the long side, 2 the short side, 3 fits into the box. For 1 and 2
// the length is in the box's height; with 0 or the unknown 7 the box is ignored and the original
// is only cut to whole pixels.
struct SizeCase {
    QSizeF original;
    QSizeF box;
    std::uint64_t type;
    bool doNotEnlarge;
    QSizeF expected;
};

class ExportSizeRule : public testing::TestWithParam<SizeCase> {};

TEST_P(ExportSizeRule, GivesWholePixelsWithinBounds)
{
    const SizeCase& c = GetParam();
    EXPECT_EQ(RVExportHelper::imageSizeFromOriginalSize(c.original, c.box, c.type, c.doNotEnlarge), c.expected);
}

// Fractions are cut, not rounded: 6000×4000 in a 1000 box gives 666, not 667. The box turns with
// the image, so 4000×6000 in 1500×1000 becomes 1000×1500. The bounds also hold for the side that
// was not asked for: a short side of 12000 on 9000×3000 would need a long side of 36000, so the
// result is capped at 15000×5000. With doNotEnlarge an image smaller than the request keeps its
// size.
INSTANTIATE_TEST_SUITE_P(
    , ExportSizeRule,
    testing::Values(SizeCase{{6000, 4000}, {0, 2000}, 1, false, {2000, 1333}}, SizeCase{{6000, 4000}, {0, 2000}, 2, false, {3000, 2000}},
                    SizeCase{{6000, 4000}, {1000, 1000}, 3, false, {1000, 666}},
                    SizeCase{{4000, 6000}, {1500, 1000}, 3, false, {1000, 1500}},
                    SizeCase{{4000, 3000}, {4000, 500}, 3, false, {666, 500}}, SizeCase{{6000, 4000}, {0, 20}, 1, false, {50, 33}},
                    SizeCase{{6000, 4000}, {0, 20000}, 1, false, {15000, 10000}},
                    SizeCase{{9000, 3000}, {0, 12000}, 2, false, {15000, 5000}},
                    SizeCase{{3000, 3000}, {0, 1000}, 1, false, {1000, 1000}}, SizeCase{{1000, 800}, {0, 2000}, 1, false, {2000, 1600}},
                    SizeCase{{1000, 800}, {0, 2000}, 1, true, {1000, 800}}, SizeCase{{1000, 800}, {3000, 2000}, 3, true, {1000, 800}},
                    SizeCase{{1234.7, 999.9}, {5, 5}, 0, true, {1234, 999}}, SizeCase{{1234.7, 999.9}, {5, 5}, 7, false, {1234, 999}}));

struct PathCase {
    const char* type;
    const char* chosen;
    const char* written;
};

class ExportPath : public ExportOptions, public testing::WithParamInterface<PathCase> {};

TEST_P(ExportPath, TheFileCarriesTheExtensionOfItsType)
{
    const auto view = makeView();
    chooseType(*view, GetParam().type);
    EXPECT_EQ(RVDocumentExportToImage::optionsFromView(*view, GetParam().chosen).path, GetParam().written);
}

// An extension that fits the type is kept as typed, in any case and in its short form, such as
// .JPEG or .tif. A foreign one counts as part of the name, so a.jpg saved as PNG becomes
// a.jpg.png.
INSTANTIATE_TEST_SUITE_P(, ExportPath,
                         testing::Values(PathCase{"public.jpeg", "/p/a.jpg", "/p/a.jpg"},
                                         PathCase{"public.jpeg", "/p/a.JPEG", "/p/a.JPEG"},
                                         PathCase{"public.tiff", "/p/a.tif", "/p/a.tif"},
                                         PathCase{"public.png", "/p/a.jpg", "/p/a.jpg.png"},
                                         PathCase{"com.adobe.photoshop-image", "/p/a", "/p/a.psd"},
                                         PathCase{"public.jpeg-2000", "/p/a", "/p/a.jp2"}));

TEST_F(ExportOptions, TheViewsChoicesBecomeTheEngineOptions)
{
    const QVariantMap metadata{{"{TIFF}", QVariantMap{{"XResolution", 300}, {"YResolution", 300}, {"ResolutionUnit", 3}}}};
    const auto view = makeView(metadata, 6000, 4000);
    chooseType(*view, "public.tiff");
    view->colorSpacePopUp()->setCurrentIndex(1);
    view->sharpenPopUp()->setCurrentIndex(2);
    view->compressionPopUp()->setCurrentIndex(0);
    // The resize type comes before the length, because changing it refills the field and would
    // overwrite what was typed.
    chooseResize(*view, RVExportResizeLongSide);
    type(view->heightField(), "2000");
    const auto options = RVDocumentExportToImage::optionsFromView(*view, "/p/a.tiff");
    EXPECT_EQ(options.format, "tiff");
    EXPECT_EQ(options.depth, 16);
    EXPECT_EQ(options.colorSpace, "adobergb");
    // Compared through the same function the export uses, so the amounts can be tuned without
    // touching this test.
    EXPECT_EQ(options.sharpenLevel, RVDocumentExportToImage::sharpenAmountForLevel(2));
    EXPECT_EQ(options.size, QSize(2000, 1333));
    EXPECT_EQ(options.tiffCompression, "none");
    EXPECT_EQ(options.dpi, 762);
    EXPECT_TRUE(options.keepMetadata);
    EXPECT_FALSE(options.keepLocation);
}

// Exports a 64×48 grey image through a real processor and waits for the answer.
QString exportSmall(const RVDocumentExportToImage::Options& options)
{
    RVScheduler::main().setManualClock(true);
    const auto processor = rvtest::makeLoadedProcessor(64, 48);
    // Three outcomes are told apart: no value means no answer yet, an empty string means success,
    // and other text is the error. A timeout returns "no answer", so callers that check for an
    // empty string fail then too.
    std::optional<QString> error;
    RVDocumentExportToImage::exportThroughCopy(processor, options, {}, [&](const QString& e) { error = e; });
    const QDeadlineTimer limit(20000);
    // One wait for the engine may end before the answer has arrived, so it is repeated for up to
    // 20 seconds.
    while (!error && !limit.hasExpired()) {
        rvtest::waitForEngine();
        std::this_thread::yield();
    }
    RVScheduler::main().setManualClock(false);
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
    // USHORT is libvips' unsigned 16-bit band format, so this confirms the depth in the file
    // itself.
    EXPECT_EQ(written.format(), VIPS_FORMAT_USHORT);
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{"small.tiff"});   // no full-size file left
}

TEST(ExportToImage, NoLinkBesideTheTargetIsFollowed)
{
    // Links planted at names a writer might use for its temporary file, all pointing at one victim.
    QTemporaryDir dir;
    const QString victim = dir.filePath("victim.txt");
    {
        QFile f(victim);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("keep me");
    }
    const QString target = dir.filePath("small.jpg");
    const QStringList planted{"small.jpg.full-size", "small.jpg.tmp", ".small.jpg", "small.jpg~"};
    // QFile::link() takes the target first: each planted name becomes a link to the victim.
    for (const QString& name : planted)
        ASSERT_TRUE(QFile::link(victim, dir.filePath(name)));
    RVDocumentExportToImage::Options options;
    options.path = target;
    options.size = QSize(32, 24);
    const QString error = exportSmall(options);
    ASSERT_TRUE(error.isEmpty()) << error.toStdString();

    QFile f(victim);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    // Writing through any of the links would have replaced this text.
    EXPECT_EQ(f.readAll(), "keep me");
    QStringList expected = planted;
    expected << "small.jpg" << "victim.txt";
    expected.sort();
    // Hidden is needed to see .small.jpg, and System to list a link whose target has vanished.
    // Both lists are sorted because only their contents matter.
    QStringList seen = QDir(dir.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    seen.sort();
    EXPECT_EQ(seen.join(' ').toStdString(), expected.join(' ').toStdString());   // nothing else was left
    EXPECT_EQ(vips::VImage::new_from_file(target.toUtf8().constData()).width(), 32);
}

} // namespace

namespace {

TEST_F(ExportOptions, ASizeFieldSelectsItsWholeTextWhenItGetsTheKeyboard)
{
    // Type 3, the box, is the one in these tests that uses the width field next to the height
    // field.
    RVUserDefaults::standard().setValue("kPreviousExportDimensionTypeKey", 3);
    const auto view = makeView({}, 4000, 3000);
    QLineEdit* field = view->widthField();
    ASSERT_NE(dynamic_cast<RVExportOptionsSizeTextField*>(field), nullptr);
    // Starting with a bare cursor inside the text means the selection can only come from the focus
    // event, which is sent directly because the view is never shown.
    field->setCursorPosition(1);
    QFocusEvent focus(QEvent::FocusIn, Qt::MouseFocusReason);
    QCoreApplication::sendEvent(field, &focus);
    // Runs whatever the field put off until after the focus event, before the selection is read.
    QCoreApplication::processEvents();
    EXPECT_EQ(field->selectedText(), "4000");
}

TEST(ExportHelperProperties, TheBaseHasATiffDictionaryOfItsOwnAndQuality85)
{
    // Even empty input yields a TIFF dictionary, so entries can be added to it without checking
    // that it exists.
    EXPECT_EQ(RVExportHelper::mutableImagePropertiesForProperties({}),
              (QVariantMap{{"{TIFF}", QVariantMap()}, {"kCGImageDestinationLossyCompressionQuality", 0.85}}));
    const QVariantMap given{{"{TIFF}", QVariantMap{{"Make", "Corvane"}}}, {"kCGImageDestinationLossyCompressionQuality", 0.3},
                            {"DPIWidth", 300}};
    const QVariantMap base = RVExportHelper::mutableImagePropertiesForProperties(given);
    // The given quality of 0.3 is replaced, while the TIFF entries and other keys are carried
    // over.
    EXPECT_EQ(base.value("kCGImageDestinationLossyCompressionQuality").toDouble(), 0.85);
    EXPECT_EQ(base.value("{TIFF}").toMap().value("Make").toString(), "Corvane");
    EXPECT_EQ(base.value("DPIWidth").toInt(), 300);
}

} // namespace
