/*
 * Covers exporting a document to an image through a synchronized copy of its processor, and
 * choosing the name suggested for the exported file. The export test gives the code a mock
 * original that answers at once with a mock copy, then scripts the calls the copy must receive, in
 * order. The write is made to fail, so cleanup and error reporting are exercised together. The
 * name test runs a small table of layer name, original path and one flag.
 */
#include "Application/DocumentActions/RVDocumentExportToImage.h"

#include "RVCoreMocks.h"

#include "RVFoundation/RVScheduler.h"

#include <gtest/gtest.h>

namespace {

using testing::_;
using testing::NiceMock;
using testing::Return;

TEST(ExportToImage, TheSharpenLayerLivesOnlyInTheCopyAboveItsActiveLayer)
{
    // The main scheduler is shared by the whole process, so the manual clock has to be switched
    // off again at the end or later tests would inherit it.
    RVScheduler::main().setManualClock(true);
    auto original = std::make_shared<NiceMock<rvtest::MockImageProcessor>>();
    auto copy = std::make_shared<NiceMock<rvtest::MockImageProcessor>>();
    const RVLayerList layers{std::make_shared<NiceMock<rvtest::MockLayer>>(),
                             std::make_shared<NiceMock<rvtest::MockLayer>>(),
                             std::make_shared<NiceMock<rvtest::MockLayer>>()};
    const RVLayerPtr sharpen = std::make_shared<NiceMock<rvtest::MockLayer>>();
    // The completion runs inside the call itself, so the copy is handed over before
    // obtainSyncronizedCopyForExport() returns.
    ON_CALL(*original, obtainSyncronizedCopyForExport(_)).WillByDefault([copy](RVProcessorCompletion c) { c(copy); });
    ON_CALL(*copy, layers()).WillByDefault(Return(layers));
    ON_CALL(*copy, activeLayer()).WillByDefault(Return(layers[1]));

    EXPECT_CALL(*original, createSharpenLayerWithLevel(_, _)).Times(0);
    EXPECT_CALL(*original, removeLayer(_)).Times(0);
    {
        testing::InSequence order;
        EXPECT_CALL(*copy, setNotify(false));
        // The active layer is layers[1], so the new layer goes in at index 1 + 1 = 2, directly
        // above it and still below layers[2].
        EXPECT_CALL(*copy, createSharpenLayerWithLevel(2.0, 2)).WillOnce(Return(sharpen));
        EXPECT_CALL(*copy, setActiveLayer(sharpen));
        EXPECT_CALL(*copy, setExportMode(true));
        // The failure arrives through the completion's result. The two expectations after this one
        // still have to be met, so removing the layer and restoring notifications must not depend
        // on a successful write.
        EXPECT_CALL(*copy, exportToFile(_, _)).WillOnce([](const RVExportFileRequest&, RVRenderCompletion c) {
            RVRenderResult failed;
            failed.error = "disk full";
            failed.errorKind = RVRenderErrorKind::Failed;
            c(failed);
        });
        EXPECT_CALL(*copy, removeLayer(sharpen));
        EXPECT_CALL(*copy, setNotify(true));
    }
    int historyPauses = 0;
    QStringList errors;
    RVDocumentExportToImage::Options options;
    options.path = "/tmp/never-written.jpg";
    options.sharpenLevel = 2.0;
    RVDocumentExportToImage::exportThroughCopy(
        original, options,
        [&](const std::function<void()>& block) {
            // The wrapper must run the block it is given, because the sharpen layer is added and
            // removed inside it.
            ++historyPauses;
            block();
        },
        [&](const QString& error) { errors << error; });
    RVScheduler::main().runUntilIdle();
    RVScheduler::main().setManualClock(false);

    EXPECT_EQ(historyPauses, 2);   // adding and removing the sharpen layer record no history
    EXPECT_EQ(errors, QStringList{"disk full"});
}

struct NameCase {
    bool winCompatible;
    const char* layerName;
    const char* originalPath;
    const char* name;
};

class ExportName : public testing::TestWithParam<NameCase> {};

TEST_P(ExportName, ComesFromTheBaseLayerTheOriginalOrUntitled)
{
    // With the flag set, the layer name "base.tif" gives "base", and an empty layer name falls
    // back to the path, giving "photo". With it clear, the layer name is ignored.
    const NameCase& c = GetParam();
    EXPECT_EQ(RVDocumentExportToImage::suggestedName(c.winCompatible, c.layerName, c.originalPath), c.name);
}

INSTANTIATE_TEST_SUITE_P(, ExportName,
                         testing::Values(NameCase{true, "base.tif", "/p/photo.jpg", "base"},
                                         NameCase{true, "", "/p/photo.jpg", "photo"},
                                         NameCase{false, "base.tif", "/p/photo.jpg", "photo"},
                                         NameCase{false, "", "", "Untitled"}));

} // namespace
