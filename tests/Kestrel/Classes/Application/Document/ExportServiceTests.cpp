// The document's export renderer: the kept image serves an unchanged edit, a smaller depth is
// converted from it, and every change of the edit, of the size or of the sharpening renders anew.
#include "DocumentTestSupport.h"

#include "Application/Document/Export/RVExportService.h"
#include "RVCore/Protocols/RVImageProtocol.h"
#include "RVCore/RVCoreNotifications.h"
#include "RVFoundation/RVNotificationCenter.h"

#include <QImage>

namespace {

class ExportService : public DocumentTest {
protected:
    void SetUp() override
    {
        DocumentTest::SetUp();
        QImage picture(400, 300, QImage::Format_RGBX64);
        picture.fill(QColor(200, 40, 40));
        processor->setPicture(picture);
        document = RVCorDocument::newInstance();
        document->setImageProcessor(processor);
    }
    // A silent request on the document's own processor; the image it answers.
    RVImagePtr request(QSizeF size, std::int64_t space, std::uint64_t depth, std::uint64_t sharpen = 0)
    {
        RVImagePtr answered;
        bool called = false;
        document->exportService()->generateImageForExport(
            [&](const RVImagePtr& image, const QString&) {
                answered = image;
                called = true;
            },
            size, space, depth, sharpen, true, processor);
        RVScheduler::main().runUntilIdle();
        EXPECT_TRUE(called);
        return answered;
    }
};

TEST_F(ExportService, AnUnchangedEditIsAnsweredFromTheKeptImageAndAnyChangeRendersAgain)
{
    const QSizeF size(400, 300);
    const RVImagePtr first = request(size, 1, 16);
    ASSERT_TRUE(first);
    const int renders = processor->answeredCount();
    EXPECT_EQ(request(size, 1, 16), first);
    EXPECT_EQ(processor->answeredCount(), renders) << "no render for the same request";

    // Fewer bits: converted from the kept image, not rendered.
    const RVImagePtr eight = request(size, 1, 8);
    ASSERT_TRUE(eight);
    EXPECT_EQ(eight->depth(), 8);
    EXPECT_EQ(processor->answeredCount(), renders);

    // More bits, another colour space, another size or sharpening, an edit: rendered anew.
    const struct {
        const char* what;
        std::function<RVImagePtr()> ask;
    } changes[] = {
        {"more bits", [&] { return request(size, 1, 16); }},
        {"colour space", [&] { return request(size, 2, 16); }},
        {"size", [&] { return request(QSizeF(200, 150), 2, 16); }},
        {"sharpening", [&] { return request(QSizeF(200, 150), 2, 16, 2); }},
        {"edit", [&] {
             RVNotificationCenter::defaultCenter().post(kRVImageProcessorStateDidChange, processor.get());
             return request(QSizeF(200, 150), 2, 16, 2);
         }},
        {"turn", [&] {
             RVNotificationCenter::defaultCenter().post(kRVImageProcessorImageOrientationDidChange, processor.get());
             return request(QSizeF(200, 150), 2, 16, 2);
         }},
    };
    for (const auto& change : changes) {
        const int before = processor->answeredCount();
        EXPECT_TRUE(change.ask()) << change.what;
        EXPECT_EQ(processor->answeredCount(), before + 1) << change.what;
    }
}

TEST_F(ExportService, AnImageRenderedWhileTheEditChangedIsDeliveredButNotKept)
{
    processor->setAnswer(rvtest::ScriptedAnswer::Later);
    RVImagePtr answered;
    document->exportService()->generateImageForExport([&](const RVImagePtr& image, const QString&) { answered = image; }, QSizeF(400, 300), 1, 16, 0,
                                                      true, processor);
    RVNotificationCenter::defaultCenter().post(kRVImageProcessorStateDidChange, processor.get());
    processor->answerPending();
    RVScheduler::main().runUntilIdle();
    EXPECT_TRUE(answered);
    EXPECT_FALSE(document->exportService()->exportImage());
}

} // namespace
