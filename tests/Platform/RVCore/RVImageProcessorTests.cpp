// The processor's renders, loads and copies answer on the main thread exactly once, also when
// cancelled, invalidated or failing; its objects post their notifications with themselves as sender.
#include "CoreTestSupport.h"

#include "RVCore/RVCoreNotifications.h"
#include "RVCore/RVHistoryManager.h"
#include "RVCore/RVImagePrefetch.h"
#include "RVCore/Protocols/RVCloneAndStampProcessorProtocol.h"
#include "RVCore/Protocols/RVEffectParameterProtocol.h"
#include "RVCore/Protocols/RVHistoryManagerProtocol.h"
#include "RVCore/Protocols/RVImageEffectProtocol.h"
#include "RVCore/Protocols/RVImageProtocol.h"
#include "RVCore/Protocols/RVMaskProtocol.h"

#include <QColorSpace>
#include <QDir>
#include <QFile>
#include <QSet>
#include <QTemporaryDir>

#include <cmath>
#include <functional>

using namespace rvtest;

namespace {
// Collects what a render's completion delivers. The completion writes through a pointer to this
// object, so the log has to stay where it is and outlive the answer; the tests therefore call
// waitForEngine() before the log leaves scope.
struct RenderLog {
    int calls = 0;
    // Starts true and is ANDed with every answer, so one answer off the main thread keeps it false
    // for good. With no answer it is still true, hence it means something only together with
    // calls.
    bool onMain = true;
    RVRenderResult last;
    // Each call hands out a new callback onto the same counters, so one log can serve several
    // requests in a row; last then holds the latest answer.
    RVRenderCompletion completion()
    {
        return [this](const RVRenderResult& r) {
            ++calls;
            onMain = onMain && RVScheduler::main().isMainThread();
            last = r;
        };
    }
};
} // namespace

TEST(RVImageProcessor, RenderAnswersOnceOnTheMainThreadWithItsTag)
{
    auto p = makeLoadedProcessor(64, 48);
    RenderLog log;
    // The tag is set before the request and comes back in the result's info, which is how an
    // answer can be matched to its request.
    p->setRequestTag(QStringLiteral("req-1"));
    p->processImageRect(QRectF(0, 0, 64, 48), QSizeF(32, 32), true, true, log.completion());
    EXPECT_EQ(log.calls, 0);   // never inside the call
    waitForEngine();
    // Stops the test here when no answer came, because the checks below would otherwise read a
    // default-constructed result.
    ASSERT_EQ(log.calls, 1);
    EXPECT_TRUE(log.onMain);
    ASSERT_TRUE(log.last.image) << log.last.error.toStdString();
    // 64 points of width go into 32, a scale of 0.5. The target box is square and the region is
    // not, so the width is the side that limits the scale (32/64 against 32/48).
    EXPECT_EQ(log.last.image->imageWidth(), 32);
    EXPECT_EQ(log.last.info, "req-1");
    EXPECT_TRUE(log.last.compareImage);
}

// Runs one table of requests through the same sequence: ask, disturb, wait, count. Because an
// answer is not given inside the request call, the disturbance still comes before the answer is
// delivered, and the error kind tells which reason won.
TEST(RVImageProcessor, CancelledInvalidAndUnloadedRendersStillAnswerOnce)
{
    using Request = std::function<void(RVImageProcessor&, RVRenderCompletion)>;
    const Request preview = [](RVImageProcessor& p, RVRenderCompletion c) {
        p.processImageRect(QRectF(0, 0, 64, 48), QSizeF(16, 16), true, std::move(c));
    };
    const Request fullSize = [](RVImageProcessor& p, RVRenderCompletion c) {
        // Empty colour space and size leave both to the processor's defaults; 16 is the bit depth.
        p.processFullSizeImage({}, {}, 16, true, true, true, true, true, std::move(c));
    };
    const Request exportFile = [](RVImageProcessor& p, RVRenderCompletion c) {
        RVExportFileRequest request;
        // The same name is checked after the loop, so the two places have to change together.
        request.path = QDir::temp().filePath("never-written-by-a-cancelled-export.png");
        p.exportToFile(request, std::move(c));
    };
    struct Case {
        const char* name;
        Request request;
        // Called synchronously right after the request, with no wait between, so that the request
        // is still unanswered when it is cancelled or invalidated.
        std::function<void(RVImageProcessor&)> before;   // runs between the request and the wait
        bool loaded;
        // Keeps "there was nothing to render" (NoImage) apart from "the render was stopped"
        // (Cancelled); a caller can stay quiet about the second.
        RVRenderErrorKind kind;
    } cases[] = {
        {"cancelled", preview, [](RVImageProcessor& p) { p.cancelImageProcessingOperations(); }, true, RVRenderErrorKind::Cancelled},
        {"invalidated", preview, [](RVImageProcessor& p) { p.setInvalid(true); }, true, RVRenderErrorKind::Cancelled},
        {"not loaded", preview, [](RVImageProcessor&) {}, false, RVRenderErrorKind::NoImage},
        {"full size cancelled", fullSize, [](RVImageProcessor& p) { p.cancelProcessingQueue(); }, true, RVRenderErrorKind::Cancelled},
        {"full size not loaded", fullSize, [](RVImageProcessor&) {}, false, RVRenderErrorKind::NoImage},
        {"export cancelled", exportFile, [](RVImageProcessor& p) { p.cancelProcessingQueue(); }, true, RVRenderErrorKind::Cancelled},
    };
    for (const auto& c : cases) {
        // A processor from make() has no source until setSource() or a load gives it one, which is
        // the state the "not loaded" cases need.
        auto p = c.loaded ? makeLoadedProcessor() : RVImageProcessor::make();
        RenderLog log;
        c.request(*p, log.completion());
        c.before(*p);
        waitForEngine();
        // Exactly one answer is the rule: 0 would leave a caller waiting for ever, 2 would run its
        // follow-up work twice.
        EXPECT_EQ(log.calls, 1) << c.name;
        EXPECT_FALSE(log.last.image) << c.name;
        EXPECT_FALSE(log.last.error.isEmpty()) << c.name;
        EXPECT_EQ(log.last.errorKind, c.kind) << c.name;
    }
    // The answer saying Cancelled is not enough for an export; the disk must show no file either.
    EXPECT_FALSE(QFile::exists(QDir::temp().filePath("never-written-by-a-cancelled-export.png")));
}

// The full-size render of a processor over `linear`, waited for.
RVRenderResult fullSizeRender(RVImageProcessor& p, const QString& colorSpace, int depth, QSizeF size = {})
{
    // The log is local, so the wait below must finish before the function returns: the completion
    // still points at it until then.
    RenderLog log;
    p.processFullSizeImage(colorSpace, size, depth, true, true, true, true, true, log.completion());
    waitForEngine();
    // EXPECT and not ASSERT, because GoogleTest's ASSERT macros return without a value and so
    // cannot stand in a function that returns a result.
    EXPECT_EQ(log.calls, 1);
    EXPECT_TRUE(log.last.image) << log.last.error.toStdString();
    return log.last;
}

// Builds a loaded processor straight from linear pixel values, without a file or a decoder
// between, so a test knows exactly which numbers went in. The file name is a label for the source;
// nothing is written under it here.
std::shared_ptr<RVImageProcessor> processorOver(const vips::VImage& linear)
{
    startEngine();
    auto source = vesk::sourceFromLinear(linear, QStringLiteral("synthetic.tif"));
    EXPECT_TRUE(bool(source)) << source.error.toStdString();
    auto p = RVImageProcessor::make();
    p->setSource(*source.value);
    return p;
}

TEST(RVImageProcessor, AFullSizeRenderHasTheDepthAndColourSpaceAsked)
{
    // A smooth ramp 2048 px wide in red, a saturated green and blue.
    const vips::VImage x = vips::VImage::xyz(2048, 4).extract_band(0) * (0.8 / 2048) + 0.1;
    // The red band runs from 0.1 in column 0 to about 0.9 in column 2047. x * 0 + 0.6 gives a
    // constant band with the same size as the ramp, which joining the bands needs. copy_memory()
    // computes the lazy pipeline once into a buffer.
    const vips::VImage ramp = vips::VImage::bandjoin(std::vector<vips::VImage>{x, x * 0 + 0.6, x * 0 + 0.05})
                                  .cast(VIPS_FORMAT_FLOAT).copy_memory();
    auto p = processorOver(ramp);
    // An empty colour space name means sRGB, as the check on deep's colour space below confirms.
    const QImage deep = fullSizeRender(*p, {}, 16).image->CGImage();
    ASSERT_EQ(deep.size(), QSize(2048, 4));
    // An 8-bit step somewhere on the way would leave at most 256 different reds, even inside a
    // 16-bit image. Counting distinct values across 2048 columns therefore proves the depth of the
    // pixels and not just of the container.
    QSet<quint16> levels;
    // Reads the row as four 16-bit channels per pixel, which holds for a 64-bit format. The
    // pointer goes into deep's own buffer, so deep has to live as long as row is used.
    const auto* row = reinterpret_cast<const QRgba64*>(deep.constScanLine(0));
    for (int i = 0; i < deep.width(); ++i)
        levels.insert(row[i].red());
    EXPECT_GT(levels.size(), 256);

    const QImage adobe = fullSizeRender(*p, "adobergb", 16).image->CGImage();
    EXPECT_EQ(deep.colorSpace(), QColorSpace(QColorSpace::SRgb));
    EXPECT_TRUE(adobe.colorSpace().isValid());
    EXPECT_NE(adobe.colorSpace(), deep.colorSpace());
    // Counts pixels, not channel steps: the sum of the three channel differences is compared with
    // 1024 first, and the resulting 0 or 1 is added. 1024 of 65535 is about 1.6 %, well above
    // rounding noise.
    int differing = 0;
    const auto* other = reinterpret_cast<const QRgba64*>(adobe.constScanLine(0));
    for (int i = 0; i < deep.width(); ++i)
        differing += std::abs(int(row[i].red()) - int(other[i].red())) + std::abs(int(row[i].green()) - int(other[i].green()))
                         + std::abs(int(row[i].blue()) - int(other[i].blue())) > 1024;
    EXPECT_EQ(differing, deep.width());   // the same colour has other numbers in a wider space

    // 2048×4 divided by 4 on both sides is 512×1, so the requested size keeps the proportions
    // exactly.
    const QImage shallow = fullSizeRender(*p, {}, 8, QSizeF(512, 1)).image->CGImage();
    EXPECT_EQ(shallow.size(), QSize(512, 1));
    // 24 bits are three channels of 8, so the shallow picture carries no alpha channel.
    EXPECT_EQ(shallow.depth(), 24);
}

TEST(RVImageProcessor, FullSizeRendersAndExportsFollowTheUsersTurns)
{
    auto p = makeLoadedProcessor(64, 48);
    // One quarter turn swaps the sides: the 64×48 image becomes 48×64, and sizes asked for
    // afterwards refer to the turned picture.
    p->rotateFlip(1);   // right
    EXPECT_EQ(fullSizeRender(*p, {}, 8).size, QSizeF(48, 64));
    // 24×32 is half of 48×64. Sizing against the unturned 64×48 would not fit these proportions,
    // so the check fails if the turn is applied after the scaling box is worked out.
    EXPECT_EQ(fullSizeRender(*p, {}, 8, QSizeF(24, 32)).size, QSizeF(24, 32));

    // The directory is deleted with its contents when the object goes out of scope, so the
    // exported file has to be read back before the test ends.
    QTemporaryDir dir;
    RenderLog log;
    RVExportFileRequest request;
    request.path = dir.filePath("turned.png");
    request.format = "png";
    request.size = QSizeF(24, 32);
    p->exportToFile(request, log.completion());
    waitForEngine();
    ASSERT_EQ(log.calls, 1);
    // An export is judged by its error kind and by the file on disk; the result's image is not
    // looked at.
    EXPECT_EQ(log.last.errorKind, RVRenderErrorKind::None) << log.last.error.toStdString();
    const QImage written(request.path);
    EXPECT_EQ(written.size(), QSize(24, 32));
}

TEST(RVImageProcessor, ExportsWriteTheCropOnly)
{
    auto p = makeLoadedProcessor(64, 48);
    RVTCropDescription crop = RVTCropDescription::descriptionForImageSize(QSizeF(64, 48));
    // The crop covers x 8 to 40 and y 4 to 24, inside the 64×48 image. From then on the canvas is
    // the crop: its size is 32×20, and that is what an export without a size of its own writes.
    crop.setCropRect(QRectF(8, 4, 32, 20));
    p->setCropDescription(crop);
    ASSERT_EQ(p->canvasSize(), QSizeF(32, 20));
    QTemporaryDir dir;
    RenderLog log;
    RVExportFileRequest request;
    request.path = dir.filePath("cropped.png");
    request.format = "png";
    p->exportToFile(request, log.completion());
    waitForEngine();
    ASSERT_EQ(log.calls, 1);
    EXPECT_EQ(log.last.errorKind, RVRenderErrorKind::None) << log.last.error.toStdString();
    EXPECT_EQ(QImage(request.path).size(), QSize(32, 20));
    // The same request goes out again with a size: 16×10 is half of the 32×20 crop. The size
    // scales the crop, not the full image.
    request.path = dir.filePath("cropped-half.png");
    request.size = QSizeF(16, 10);
    p->exportToFile(request, log.completion());
    waitForEngine();
    EXPECT_EQ(QImage(request.path).size(), QSize(16, 10));
}

namespace {
// A w×h grey image whose left quarter is bright: a turn moves the stripe to another side.
std::shared_ptr<RVImageProcessor> makeStripedProcessor(int w, int h)
{
    startEngine();
    // Grey lies at 0.2 and the stripe at 0.9 in linear light. The stripe's width is an integer
    // division, so 64 gives 16 columns and 48 gives 12; it is inserted at the top left corner and
    // spans the full height.
    const vips::VImage grey = vips::VImage::black(w, h, vips::VImage::option()->set("bands", 3)).cast(VIPS_FORMAT_FLOAT) + 0.2;
    const vips::VImage stripe = vips::VImage::black(w / 4, h, vips::VImage::option()->set("bands", 3)).cast(VIPS_FORMAT_FLOAT) + 0.9;
    auto source = vesk::sourceFromLinear(grey.insert(stripe, 0, 0), QStringLiteral("striped.tif"));
    EXPECT_TRUE(bool(source)) << source.error.toStdString();
    auto p = RVImageProcessor::make();
    p->setSource(*source.value);
    return p;
}

// Looks at the red value of the centre pixel. Encoded as plain sRGB, linear 0.2 is about 124 and
// 0.9 about 243, so 190 separates grey from stripe with room on both sides.
bool isBright(const RVImagePtr& image)
{
    // No image counts as not bright. A test that expects grey should therefore first make sure
    // that there is an image.
    if (!image)
        return false;
    const QImage bitmap = image->CGImage();
    return qRed(bitmap.pixel(bitmap.width() / 2, bitmap.height() / 2)) > 190;
}
} // namespace

// Canvas renders ask for regions of the turned image (origin bottom left) and get them turned.
TEST(RVImageProcessor, RegionRendersFollowTheUsersTurns)
{
    struct Case {
        std::vector<int64_t> operations;   // 0 left, 1 right, 2 horizontal, 3 vertical
        QRectF stripe;                     // where the bright quarter lies in the turned 64×48 image
        QSizeF turnedSize;
    };
    // The stripe starts at x 0 to 16 over the full height. After a right turn the image is 48 wide
    // and 64 high, and the stripe lies along the top: y starts at 64 − 16 = 48. A horizontal flip
    // puts it at x = 64 − 16 = 48.
    const Case cases[] = {
        {{}, {0, 0, 16, 48}, {64, 48}},
        {{1}, {0, 48, 48, 16}, {48, 64}},      // right: the left side goes to the top
        {{0}, {0, 0, 48, 16}, {48, 64}},       // left: to the bottom
        {{2}, {48, 0, 16, 48}, {64, 48}},      // horizontal flip: to the right
        {{1, 1}, {48, 0, 16, 48}, {64, 48}},   // half turn
        {{1, 0}, {0, 0, 16, 48}, {64, 48}},    // a turn and its undoing
    };
    for (const Case& c : cases) {
        // A new processor for each case, because turns add up on the one they are made on.
        auto p = makeStripedProcessor(64, 48);
        for (int64_t op : c.operations)
            p->rotateFlip(op);
        // Names the failing case in the output; −1 stands for a case without operations, where
        // front() would have nothing to return.
        SCOPED_TRACE(testing::Message() << "operations " << c.operations.size() << " first "
                                        << (c.operations.empty() ? -1 : c.operations.front()));
        EXPECT_EQ(p->imageSize(), c.turnedSize);
        // Two logs, so that the answer for the whole image does not overwrite the answer for the
        // region.
        RenderLog inside, whole;
        // Asks for just the stripe's rectangle at one pixel per point. If the region were taken
        // from the unturned image, its centre would fall on grey in the cases that move the
        // stripe.
        p->processImageRect(c.stripe, c.stripe.size(), true, true, inside.completion());
        waitForEngine();   // a newer canvas render would supersede this one
        p->processImageRect(QRectF(QPointF(0, 0), c.turnedSize), c.turnedSize, false, true, whole.completion());
        waitForEngine();
        ASSERT_TRUE(inside.last.image) << inside.last.error.toStdString();
        EXPECT_TRUE(isBright(inside.last.image));
        EXPECT_TRUE(isBright(inside.last.compareImage)) << "the unedited picture turns too";
        // Needed before the check for grey below, since isBright() also returns false for a null
        // image.
        ASSERT_TRUE(whole.last.image);
        // The whole picture at 1:1 has its centre at (32, 24), or (24, 32) when turned; the stripe
        // reaches 16 pixels in from one side, so the centre is grey in every case.
        EXPECT_EQ(whole.last.image->CGImage().size(), c.turnedSize.toSize());
        EXPECT_FALSE(isBright(whole.last.image));   // the centre is grey
    }
}

// A crop made before a turn keeps framing the same part of the picture: here the bright stripe.
TEST(RVImageProcessor, ACropFollowsTheUsersTurns)
{
    struct Case {
        std::vector<int64_t> operations;
        QRectF crop;   // where the stripe's crop lies in the turned image (origin bottom left)
    };
    const Case cases[] = {
        {{1}, {0, 48, 48, 16}},      // right
        {{0}, {0, 0, 48, 16}},       // left
        {{2}, {48, 0, 16, 48}},      // horizontal flip
        {{3}, {0, 0, 16, 48}},       // vertical flip: the stripe spans the height, it stays
        {{1, 0}, {0, 0, 16, 48}},    // a turn and its undoing
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "first operation " << c.operations.front() << " of " << c.operations.size());
        auto p = makeStripedProcessor(64, 48);
        RVTCropDescription crop = RVTCropDescription::descriptionForImageSize(QSizeF(64, 48));
        // The crop is exactly the stripe, 16 of 64 columns, and its 1:3 aspect ratio is the same
        // shape. Wherever the crop goes, bright pixels must go with it.
        crop.setCropRect(QRectF(0, 0, 16, 48));
        crop.setAspectRatio(QSizeF(1, 3));
        crop.setRotation(0.1);
        p->setCropDescription(crop);
        // The turns come after the crop is set, which is the point of the test: rotateFlip() has
        // to rewrite the crop description it finds.
        for (int64_t op : c.operations)
            p->rotateFlip(op);
        const RVTCropDescription turned = p->cropDescription();
        EXPECT_EQ(turned.cropRect(), c.crop);
        // The description also holds the size of the image it was made for, so a quarter turn has
        // to swap that too, or the crop rectangle would be read against the wrong sides.
        EXPECT_EQ(turned.imageSize(), p->imageSize());
        EXPECT_EQ(p->canvasSize(), c.crop.size());
        // True for a single quarter turn, operation 0 or 1, which exchanges width and height and
        // so turns 1:3 into 3:1. The pair {1, 0} cancels out and flips keep the sides, so these
        // stay at 1:3.
        const bool odd = c.operations.size() == 1 && c.operations.front() < 2;
        EXPECT_EQ(turned.aspectRatio(), odd ? QSizeF(3, 1) : QSizeF(1, 3));
        // Looking at the first operation is enough because the table has no case that mixes a
        // mirror with a turn. A mixed case would need its expected angle written out.
        EXPECT_DOUBLE_EQ(turned.rotation(), c.operations.front() >= 2 ? -0.1 : 0.1) << "a mirror tilts the other way";

        QTemporaryDir dir;
        RenderLog log;
        RVExportFileRequest request;
        request.path = dir.filePath("turned-crop.png");
        request.format = "png";
        p->exportToFile(request, log.completion());
        waitForEngine();
        ASSERT_EQ(log.calls, 1);
        const QImage written(request.path);
        EXPECT_EQ(written.size(), c.crop.size().toSize());
        EXPECT_GT(qRed(written.pixel(written.width() / 2, written.height() / 2)), 190) << "still the stripe";
    }
}

// Clone and stamp: the stamp shows what lies at the source, on the working copy while painting and
// on the document once the resulting layer is added.
TEST(RVImageProcessor, CloneAndStampCopiesTheSourceToTheStampAndAppliesAsALayer)
{
    auto p = makeStripedProcessor(64, 48);   // bright where x < 16
    // Declared outside the callback and captured by reference, so that it outlives the
    // asynchronous answer and keeps the clone processor alive for the rest of the test.
    std::shared_ptr<RVCloneAndStampProcessorProtocol> clone;
    p->obtainCloneAndStampProcessor([&](std::shared_ptr<RVCloneAndStampProcessorProtocol> c) { clone = std::move(c); });
    waitForEngine();
    ASSERT_TRUE(clone);
    // Takes the protocol type so that it can render both the document and the clone's working
    // copy. The region is 8×8 around (40, 24), which is grey in the untouched picture, since the
    // stripe ends at x = 16.
    auto render = [](RVImageProcessorProtocol& processor) {
        RenderLog log;
        processor.processImageRect(QRectF(36, 20, 8, 8), QSizeF(8, 8), false, true, log.completion());
        waitForEngine();
        return log.last.image;
    };

    EXPECT_FALSE(clone->enoughChangesForApply());
    // Separates an answer that carries no layer from no answer at all; the null pointer alone
    // looks the same in both.
    bool answered = false;
    RVLayerPtr nothing;
    clone->createResultingLayerWithCompletion([&](RVLayerPtr layer) { answered = true; nothing = layer; });
    waitForEngine();
    EXPECT_TRUE(answered);
    EXPECT_FALSE(nothing) << "nothing painted, nothing to apply";

    // A source beyond the image is kept at its edge: the offset never leaves the image.
    for (const QPointF wild : {QPointF(1e12, -1e12), QPointF(-5, 1e300)}) {
        clone->setClonePoint(wild);
        // The tiny margin of 1e-9 allows for rounding at the right and upper edge; a point on the
        // edge itself counts as inside.
        EXPECT_TRUE(QRectF(0, 0, 64, 48).adjusted(0, 0, 1e-9, 1e-9).contains(clone->clonePoint()));
    }
    // The last wild point was (−5, 1e300), which is clamped to (0, 48), so that is the point a NaN
    // has to leave in place.
    clone->setClonePoint(QPointF(std::nan(""), 3));
    EXPECT_EQ(clone->clonePoint(), QPointF(0, 48)) << "not a number: the point stays";

    // The source is the middle of the stripe. The stroke starts at (40, 24), 32 points to the
    // right, so (41, 24) takes its colour from (9, 24). With radius 8 the source disc around x = 8
    // spans 0 to 16 and just stays within the stripe.
    clone->setClonePoint(QPointF(8, 24));
    clone->setBrushRadius(8);
    clone->beginStroke(QPointF(40, 24), 1);
    clone->drawToPoint(QPointF(41, 24), 1);
    clone->endStroke();
    EXPECT_TRUE(clone->enoughChangesForApply());
    // The clone works on a processor of its own, reached through processor(). Rendering both shows
    // that the stroke is visible there and has not leaked into the document.
    EXPECT_TRUE(isBright(render(*clone->processor()))) << "the stamp shows the source";
    EXPECT_FALSE(isBright(render(*p))) << "the document is untouched while painting";

    RVLayerPtr result;
    clone->createResultingLayerWithCompletion([&](RVLayerPtr layer) { result = std::move(layer); });
    waitForEngine();
    ASSERT_TRUE(result);
    EXPECT_EQ(result->name(), QStringLiteral("Clone & Stamp"));
    // Creating the layer hands it over to the caller; inserting it is the step that changes the
    // document. Index 1 is directly above the initial layer.
    p->insertLayer(result, 1);
    EXPECT_TRUE(isBright(render(*p)));
}

// The stroke takes the brush's opacity and softness: half opacity stamps half the source, a soft
// edge fades where a hard one still stamps in full.
TEST(RVImageProcessor, CloneAndStampStrokesTakeTheBrushOpacityAndSoftness)
{
    // One row per brush setting. The bounds are half open, low included and high excluded, so 256
    // means no upper limit for an 8-bit channel.
    struct Case {
        const char* name;
        double opacity, softness;
        // (40, 24) lies on the stroke itself. (40, 30) is 6 points away from it, 2 inside the rim
        // of a brush with radius 8, where softness makes a difference and opacity alone does not.
        QPointF probe;   // the stroke runs along y = 24 from x = 40 to 41 with radius 8
        // Half opacity mixes 0.2 and 0.9 to 0.55 in linear light, about 196 in sRGB, while mixing
        // the encoded values would give about 184. Both fall into 135 to 227, above plain grey
        // (about 124) and below a full stamp (about 243).
        int low, high;   // the red channel rendered there, grey 0.2 and stripe 0.9 in linear light
    } cases[] = {
        {"full opacity, hard", 100, 0, QPointF(40, 24), 230, 256},
        {"half opacity", 50, 0, QPointF(40, 24), 135, 228},
        {"hard edge near the rim", 100, 0, QPointF(40, 30), 230, 256},
        {"soft edge near the rim", 100, 100, QPointF(40, 30), 0, 228},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto p = makeStripedProcessor(64, 48);
        std::shared_ptr<RVCloneAndStampProcessorProtocol> clone;
        p->obtainCloneAndStampProcessor([&](std::shared_ptr<RVCloneAndStampProcessorProtocol> cl) { clone = std::move(cl); });
        waitForEngine();
        ASSERT_TRUE(clone);
        clone->setClonePoint(QPointF(8, 24));
        clone->setBrushRadius(8);
        // Opacity and softness run from 0 to 100 here. They are set before beginStroke(), so the
        // whole stroke is painted with them.
        clone->setOpacity(c.opacity);
        clone->setSoftness(c.softness);
        clone->beginStroke(QPointF(40, 24), 1);
        clone->drawToPoint(QPointF(41, 24), 1);
        clone->endStroke();
        RenderLog log;
        // A region of 2×2 points drawn into 2×2 pixels, with the probe at its centre. Rows count
        // from the top while regions count from the bottom, so pixel (1, 1) read below covers x 40
        // to 41 and, for the probe at y = 24, y 23 to 24.
        clone->processor()->processImageRect(QRectF(c.probe.x() - 1, c.probe.y() - 1, 2, 2), QSizeF(2, 2), false, true,
                                             log.completion());
        waitForEngine();
        ASSERT_TRUE(log.last.image);
        const int red = qRed(log.last.image->CGImage().pixel(1, 1));
        EXPECT_GE(red, c.low);
        EXPECT_LT(red, c.high);
    }
}

// A square image keeps its size when turned; the unedited low-resolution picture must not stay as it was.
TEST(RVImageProcessor, TheUneditedLowResolutionPictureTurnsWithASquareImage)
{
    // With equal sides a quarter turn leaves the size at 48×48, so a cached picture that is
    // renewed only when the size changes would go stale unnoticed. The stripe is 48 / 4 = 12
    // columns wide.
    auto p = makeStripedProcessor(48, 48);
    const QImage before = p->originalCroppedLowResImage()->CGImage();
    EXPECT_GT(qRed(before.pixel(2, before.height() / 2)), 190);   // bright on the left
    p->rotateFlip(1);
    // Fetched again after the turn; the earlier QImage is a separate picture and keeps its old
    // content.
    const QImage after = p->originalCroppedLowResImage()->CGImage();
    EXPECT_GT(qRed(after.pixel(after.width() / 2, 2)), 190);      // bright on top
    // The lower left corner was part of the stripe before the turn and must be grey now. Without
    // this check a picture bright on both the left and the top would pass.
    EXPECT_LT(qRed(after.pixel(2, after.height() - 3)), 190);
}

TEST(RVImageProcessor, AnUnreadableFileEndsTheLoadWithAnErrorOnce)
{
    startEngine();
    QTemporaryDir dir;
    const QString path = dir.filePath("notes.jpg");
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    // The name ends in .jpg but the content is plain text, so the failure has to come from
    // decoding and not from a file that is absent.
    f.write("not a picture");
    f.close();
    auto p = RVImageProcessor::make();
    int calls = 0;
    // Starts at the opposite of the expected result, so a completion that does not run cannot pass
    // for a reported failure.
    bool ok = true;
    p->loadImageFromURLs({QUrl::fromLocalFile(path)}, false, [&](bool success, RVImagePtr, QString error) {
        ++calls;
        ok = success;
        EXPECT_FALSE(error.isEmpty());
    });
    waitForEngine();
    EXPECT_EQ(calls, 1);
    EXPECT_FALSE(ok);
    EXPECT_FALSE(p->isLoaded());
}

// Stopping the processing queue (a document closing, the editor quitting) stops a running load;
// cancelling renders leaves it alone.
TEST(RVImageProcessor, StoppingTheQueueCancelsTheLoadButCancellingRendersDoesNot)
{
    startEngine();
    QTemporaryDir dir;
    const QString path = dir.filePath("photo.png");
    // libvips pipelines are lazy; pngsave() runs this one and writes the file the loads below
    // read.
    vips::VImage::black(64, 48, vips::VImage::option()->set("bands", 3)).pngsave(path.toUtf8().constData());
    struct Case {
        const char* name;
        std::function<void(RVImageProcessor&)> cancel;
        bool loads;
    } cases[] = {
        {"queue stopped", [](RVImageProcessor& p) { p.cancelProcessingQueue(); }, false},
        {"renders cancelled", [](RVImageProcessor& p) { p.cancelImageProcessingOperations(); }, true},
    };
    for (const auto& c : cases) {
        auto p = RVImageProcessor::make();
        int calls = 0;
        bool ok = false;
        QString error;
        p->loadImageFromURLs({QUrl::fromLocalFile(path)}, false, [&](bool success, RVImagePtr, QString e) {
            ++calls;
            ok = success;
            error = e;
        });
        // Comes right after the load is requested and before the wait, so the load has not been
        // answered yet. Which of the two calls is used decides whether it may still finish.
        c.cancel(*p);
        waitForEngine();
        EXPECT_EQ(calls, 1) << c.name;
        EXPECT_EQ(ok, c.loads) << c.name;
        EXPECT_EQ(p->isLoaded(), c.loads) << c.name;
        // A stopped load still answers, with the fixed text "cancelled", so a caller can tell it
        // from a file that could not be read; a successful load answers with an empty error.
        EXPECT_EQ(error, c.loads ? QString() : QStringLiteral("cancelled")) << c.name;
    }
}

// A photo decoded ahead (while a window is built) serves the load of the same file with the same
// options, even after the file is gone; a load with other options decodes again. Asking again for
// the decode under way keeps it (the open request and the document both ask).
TEST(RVImageProcessor, ALoadTakesTheDecodeStartedAheadOfItForTheSameFileOnly)
{
    startEngine();
    QTemporaryDir dir;
    const QString path = dir.filePath("photo.png");
    // The load below uses the same options in every case. What varies is how the decode ahead was
    // started: with matching options or not, and once or twice.
    struct Case {
        const char* name;
        bool fastRawAhead;
        bool askedAgain;
        bool loads;
    } cases[] = {{"same options", true, false, true}, {"other options", false, false, false},
                 {"asked again after the file went", true, true, true}};
    for (const auto& c : cases) {
        // Written anew for each case because the case before has removed it.
        vips::VImage::black(64, 48, vips::VImage::option()->set("bands", 3)).pngsave(path.toUtf8().constData());
        RVImagePrefetch::start(path, {}, c.fastRawAhead, int(RVImageProcessor::kLowResSide));
        // The decode ahead must have finished reading before the file is deleted; without this
        // wait the removal could overtake it.
        waitForEngine();
        // With the file gone, a load can succeed only with the picture already decoded. That makes
        // the success of the load the proof of where its pixels came from.
        ASSERT_TRUE(QFile::remove(path));
        // The second start finds no file. If it replaced the first decode instead of keeping it,
        // the load would have nothing to take and would fail.
        if (c.askedAgain)
            RVImagePrefetch::start(path, {}, c.fastRawAhead, int(RVImageProcessor::kLowResSide));
        auto p = RVImageProcessor::make();
        // Begins as the wrong answer for the case at hand, so a completion that does not run fails
        // the check below.
        bool ok = !c.loads;
        RVImagePtr initial;
        p->loadImageFromURLs({QUrl::fromLocalFile(path)}, {}, true, true, [&](bool success, RVImagePtr image, QString) {
            ok = success;
            initial = image;
        });
        waitForEngine();
        EXPECT_EQ(ok, c.loads) << c.name;
        EXPECT_EQ(bool(initial), c.loads) << c.name;
    }
}

TEST(RVImageProcessor, EngineObjectsPostWithThemselvesAsSender)
{
    auto p = makeLoadedProcessor();
    auto layer = p->activeLayer();
    auto filter = p->effectsProvider().makeAdjustmentLayerWithIdentifier("ExposureAdjustmentLayer", layer.get());
    // Created after the filter but before it is added, so posts from the setup are not counted
    // while those from addLayer() on are.
    NotificationRecorder rec({RVLayerDidChangeSublayersNotification, kRVEffectParameterDidChange, kRVImageLayerBlendModeDidChange,
                              kRVImageProcessorActiveLayerDidChange, kRVLayerMaskDidChangeNotification,
                              kRVImageProcessorLayersListDidChange});
    layer->addLayer(filter);
    auto effect = filter->effects().first();
    auto exposure = effect->parameterWithIdentifier("Exposure");
    exposure->setValue(0.5);
    filter->setBlendMode(RVBlendModeType::Screen);
    filter->mask()->fill(255);
    // Creating a layer and making it active are two calls, yet the counts below allow one
    // layers-list notice and one active-layer notice for both together.
    auto second = p->createLayerAtIndex(1);
    p->setActiveLayer(second);

    EXPECT_EQ(rec.count(RVLayerDidChangeSublayersNotification, layer.get()), 1);
    EXPECT_EQ(rec.count(kRVImageLayerBlendModeDidChange, filter.get()), 1);
    EXPECT_EQ(rec.count(kRVLayerMaskDidChangeNotification, filter->mask().get()), 1);
    // Senders are compared as plain addresses. The processor posts as its protocol base, whose
    // address can differ from that of the whole object, so the cast has to come before the
    // comparison.
    EXPECT_EQ(rec.count(kRVImageProcessorLayersListDidChange, static_cast<RVImageProcessorProtocol*>(p.get())), 1);
    EXPECT_EQ(rec.count(kRVImageProcessorActiveLayerDidChange, static_cast<RVImageProcessorProtocol*>(p.get())), 1);
    ASSERT_EQ(rec.count(kRVEffectParameterDidChange, effect.get()), 1);
    for (const auto& post : rec.posted) {
        if (post.name == kRVEffectParameterDidChange) {
            // The sender is the effect, so the changed parameter has to travel in the user info;
            // it must be the very object that was set, not one that equals it.
            EXPECT_EQ(post.userInfo.value(kRVChangedParameterUserInfoKey).value<RVEffectParameterPtr>(), exposure);
        }
    }

    // An export copy stays silent.
    auto copy = makeLoadedProcessor();
    // Switched off on the processor, yet the change below is made on its layer: the layer has to
    // ask its processor before it posts.
    copy->setNotify(false);
    NotificationRecorder silent({kRVImageLayerAmountDidChange});
    copy->activeLayer()->setAmount(0.5);
    EXPECT_EQ(silent.count(kRVImageLayerAmountDidChange), 0);
}

// The preview renders on the processor's state notice alone: every change of what a render shows
// posts it at once, with the mask key for a mask's changes (the preview's stroke and erase rules).
TEST(RVImageProcessor, EveryChangeOfThePictureTellsThePreviewThroughTheStateNotice)
{
    auto p = makeLoadedProcessor();
    // Converted to the protocol base first and then to a bare address, because that is the address
    // the notice is posted under.
    const void* sender = static_cast<const RVImageProcessorProtocol*>(p.get());
    auto base = p->activeLayer();
    auto filter = p->effectsProvider().makeAdjustmentLayerWithIdentifier("ExposureAdjustmentLayer", base.get());
    base->addLayer(filter);
    auto above = p->createLayerAtIndex(1);
    // Two layers above the initial one, at indexes 1 and 2, so that moving this one to 1 really
    // changes the order.
    auto second = p->createLayerAtIndex(2);
    // Half filled beforehand, so that filling with 255 in the first case is a real change of the
    // mask.
    filter->mask()->fill(128);
    struct Case {
        const char* change;
        std::function<void()> make;
        bool maskKey;
    };
    // The cases share one processor and run in order, each starting from what the previous ones
    // left: the mask is switched off before it is switched on, and the undo has to come before the
    // redo. Reordering them can turn a change into no change.
    const Case cases[] = {
        {"mask filled", [&] { filter->mask()->fill(255); }, true},
        {"mask inverted", [&] { filter->mask()->invert(); }, true},
        {"mask switched off", [&] { filter->mask()->setEnabled(false); }, true},
        {"mask switched on", [&] { filter->mask()->setEnabled(true); }, true},
        {"mask density", [&] { filter->mask()->setDensity(40); }, true},
        {"mask cleared", [&] { filter->mask()->clear(); }, true},
        {"a mask applied", [&] { filter->applyMask(vesk::makeMask(64, 48, 10), {}); }, true},
        {"layers reordered", [&] { p->moveLayer(second, 1); }, false},
        {"mask overlay shown", [&] { p->setShowMask(true); }, false},
        {"asked to show again", [&] { p->setNeedsDisplay(); }, false},
        {"a step undone", [&] { p->historyManager()->undo(); }, false},
        {"the step redone", [&] { p->historyManager()->redo(); }, false},
        {"a parameter", [&] { filter->effects().first()->parameterWithIdentifier("Exposure")->setValue(0.5); }, false},
    };
    for (const Case& c : cases) {
        // A new recorder for each case, set up before the change is made, so that the first post
        // it holds belongs to this change. The count is a minimum: one change may post several
        // times.
        NotificationRecorder rec({kRVImageProcessorStateDidChange});
        c.make();
        ASSERT_GE(rec.count(kRVImageProcessorStateDidChange, sender), 1) << c.change;
        const QVariantMap info = rec.posted.front().userInfo;
        EXPECT_FALSE(info.value("kRVChangeTypeStateInfoKey").toString().isEmpty()) << c.change;
        // The name of the mask notification doubles as a key in the user info. It has to be
        // present for mask changes and absent for others, because the receiver picks its way of
        // redrawing by it.
        EXPECT_EQ(info.contains(kRVLayerMaskDidChangeNotification), c.maskKey) << c.change;
    }
    (void)above;
}

TEST(RVImageProcessor, ACopySharesTheSourceAndOwnsItsLayers)
{
    auto p = makeLoadedProcessor();
    auto layer = p->activeLayer();
    auto filter = p->effectsProvider().makeAdjustmentLayerWithIdentifier("ExposureAdjustmentLayer", layer.get());
    layer->addLayer(filter);
    filter->effects().first()->parameterWithIdentifier("Exposure")->setValue(1);
    RVImageProcessorPtr copy;
    int calls = 0;
    p->obtainSyncronizedCopyForExport([&](RVImageProcessorPtr c) { ++calls; copy = c; });
    waitForEngine();
    ASSERT_EQ(calls, 1);
    ASSERT_TRUE(copy);
    // The pointers have the protocol type, and the concrete class is needed to reach source().
    // Comparing the two shows that the copy shares the decoded picture instead of duplicating it.
    EXPECT_EQ(std::dynamic_pointer_cast<RVImageProcessor>(copy)->source(), p->source());
    EXPECT_FALSE(copy->notify());
    auto copied = copy->activeLayer()->subLayers().first();
    EXPECT_DOUBLE_EQ(copied->effects().first()->parameterWithIdentifier("Exposure")->value(), 1);
    // Written to the copy and then read from the original: 1 must still stand there, which proves
    // that the layers were copied and not shared.
    copied->effects().first()->parameterWithIdentifier("Exposure")->setValue(-1);
    EXPECT_DOUBLE_EQ(filter->effects().first()->parameterWithIdentifier("Exposure")->value(), 1);
    EXPECT_EQ(copy->historyManager()->levelsOfHistory() >= 1, true);
    EXPECT_NE(copy->historyManager(), p->historyManager());
}

TEST(RVImageProcessor, ASynchronizedCopyRendersTheEditAsItIsNow)
{
    auto p = makeLoadedProcessor();
    auto layer = p->activeLayer();
    auto filter = p->effectsProvider().makeAdjustmentLayerWithIdentifier("ExposureAdjustmentLayer", layer.get());
    layer->addLayer(filter);
    RVImageProcessorPtr copy;
    p->obtainSyncronizedCopy([&](RVImageProcessorPtr c) { copy = c; });
    waitForEngine();
    ASSERT_TRUE(copy);
    // Mean grey of a pixel near the middle of a 16×12 render, or −1 without an image, a value no
    // pixel can have.
    auto brightness = [](const RVImageProcessorPtr& processor) {
        RenderLog log;
        processor->processImageRect(QRectF(0, 0, 64, 48), QSizeF(16, 12), true, log.completion());
        waitForEngine();
        return log.last.image ? qGray(log.last.image->CGImage().pixel(8, 6)) : -1;
    };
    const int before = brightness(copy);
    // The original is changed after the copy was made, and the copy is not told. Its next render
    // has to pick up the new exposure by itself.
    filter->effects().first()->parameterWithIdentifier("Exposure")->setValue(1);
    // Set up after the original's own change, so that it records just what the copy posts while it
    // catches up.
    NotificationRecorder quiet({kRVEffectParameterDidChange});
    const int after = brightness(copy);
    EXPECT_GT(after, before + 10);
    EXPECT_EQ(after, brightness(p));
    EXPECT_EQ(quiet.count(kRVEffectParameterDidChange), 0) << "following the original posts nothing";
}

// A file the edit keeps in its own cache (a LUT) is read by its copies too: the export's, the
// synchronized one, and a copy made after the original was closed.
TEST(RVImageProcessor, CopiesReadTheFilesTheEditKeepsInItsCache)
{
    QTemporaryDir dir;
    // A cube with side 2 has 2 × 2 × 2 = 8 rows with red running fastest, hence r in the innermost
    // loop although it does not appear in the row. Green and blue map to themselves and red to 1:
    // the first two rows are both "1 0 0".
    QString cube = "LUT_3D_SIZE 2\n";
    for (int b = 0; b < 2; ++b)
        for (int g = 0; g < 2; ++g)
            for (int r = 0; r < 2; ++r)
                cube += QString("1 %1 %2\n").arg(g).arg(b);   // red full everywhere
    const QString lutFile = dir.filePath("full-red.cube");
    QFile f(lutFile);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(cube.toUtf8());
    f.close();

    auto p = makeLoadedProcessor();
    const auto layer = p->activeLayer();
    auto lut = p->effectsProvider().makeAdjustmentLayerWithIdentifier("LUTMappingAdjustmentLayer", layer.get());
    ASSERT_TRUE(lut);
    layer->addLayer(lut);
    // Brings the file into the edit's own cache and returns the path to refer to it by; the
    // parameter below is given that path and not the original one.
    const QString cached = p->historyManager()->updateCacheTextureWithPath(lutFile);
    ASSERT_FALSE(cached.isEmpty());
    lut->effects().first()->parameterWithIdentifier("Texture")->setOptionalData(
        QVariantMap{{"RVParameterOptionalDataPathKey", cached}, {"RVParameterOptionalDataOrigFileNameKey", "full-red.cube"}},
        kRVOptionalDataTypeFileInfo);
    // The user's file is removed before the first render, so the renders below have to read the
    // cached one.
    QFile::remove(lutFile);
    auto red = [](const RVImageProcessorPtr& processor) {
        RenderLog log;
        processor->processImageRect(QRectF(0, 0, 64, 48), QSizeF(16, 12), true, log.completion());
        waitForEngine();
        return log.last.image ? qRed(log.last.image->CGImage().pixel(8, 6)) : -1;
    };
    const int edited = red(p);
    // Guards the comparisons that follow: without a visible LUT, copies that had lost it would
    // give the same red as the original.
    ASSERT_GT(edited, 240) << "the LUT makes the grey red";

    RVImageProcessorPtr forExport, synchronized;
    p->obtainSyncronizedCopyForExport([&](RVImageProcessorPtr c) { forExport = c; });
    p->obtainSyncronizedCopy([&](RVImageProcessorPtr c) { synchronized = c; });
    waitForEngine();
    ASSERT_TRUE(forExport && synchronized);
    EXPECT_EQ(red(forExport), edited);
    EXPECT_EQ(red(synchronized), edited);
    // Drops the test's reference to the original while the export copy is still in use, so the
    // copy must be able to reach the cached file without it.
    p.reset();   // the document closed while its export still renders
    EXPECT_EQ(red(forExport), edited);
}

TEST(RVImageProcessor, ALookIsOneStepAndKeepsTheDevelopFilter)
{
    auto p = makeLoadedProcessor();
    auto layer = p->activeLayer();
    auto develop = layer->developLayer();
    ASSERT_TRUE(develop);
    RVLayerList look;
    for (const char* id : {"ContrastAdjustmentLayer", "SaturationAdjustmentLayer"})
        look << p->effectsProvider().makeAdjustmentLayerWithIdentifier(id, layer.get());
    look[0]->effects().first()->parameterWithIdentifier("Contrast")->setValue(30);
    // Registered once, before the look is applied, so that one undo goes back to the state without
    // it. Both filters and the preset's identifier change under this single step.
    p->historyManager()->registerHistoryWithActionName("Look");
    p->applyPresetWithLayers(look, "look-uuid", layer);
    EXPECT_EQ(p->historyManager()->levelsOfHistory(), 2);
    // The two filters of the look and the develop filter, which must stay the last of the three.
    ASSERT_EQ(layer->subLayers().size(), 3);
    EXPECT_EQ(layer->subLayers().last(), develop);
    EXPECT_EQ(layer->presetUUID(), "look-uuid");
    p->historyManager()->undo();
    // The develop filter alone is left, and the preset identifier goes back to empty together with
    // the filters.
    EXPECT_EQ(layer->subLayers().size(), 1);
    EXPECT_TRUE(layer->presetUUID().isEmpty());
}

TEST(RVImageProcessor, TheInitialLayerCannotBeRemovedOrMoved)
{
    auto p = makeLoadedProcessor();
    auto initial = p->initialLayer();
    auto second = p->createLayerAtIndex(0);   // asked for the bottom, lands above the initial layer
    ASSERT_TRUE(second);
    EXPECT_EQ(p->layers().indexOf(second), 1);
    // Neither call may have an effect: the initial layer is not removable, and moving another
    // layer to index 0 would push it off the bottom.
    p->removeLayer(initial);
    p->moveLayer(second, 0);
    EXPECT_EQ(p->initialLayer(), initial);
    p->setActiveLayer(second);
    // The layer removed is the active one, so the active role has to pass to one that remains,
    // here the initial layer.
    p->removeLayer(second);
    EXPECT_EQ(p->activeLayer(), initial);
    EXPECT_EQ(p->layers().size(), 1);
}

TEST(RVImageProcessor, MaskPreviewAnswersOnce)
{
    auto p = makeLoadedProcessor(40, 20);
    auto layer = p->activeLayer();
    layer->mask()->fill(0);
    int calls = 0;
    RVImagePtr image;
    // 20×10 is half of the 40×20 image, so the preview is asked for in the image's own
    // proportions.
    p->obtainMaskPreview(layer, QSizeF(20, 10), [&](RVImagePtr i) { ++calls; image = i; });
    waitForEngine();
    ASSERT_EQ(calls, 1);
    ASSERT_TRUE(image);
    EXPECT_TRUE(image->isMask() || image->imageWidth() > 0);
}

TEST(RVImageProcessor, ARasterizedCopyStartsFromTheFlattenedResult)
{
    auto p = makeLoadedProcessor(32, 24);
    auto layer = p->activeLayer();
    auto filter = p->effectsProvider().makeAdjustmentLayerWithIdentifier("ExposureAdjustmentLayer", layer.get());
    layer->addLayer(filter);
    filter->effects().first()->parameterWithIdentifier("Exposure")->setValue(1);
    int calls = 0;
    RVImageProcessorPtr flat;
    p->obtainProcessorWithRasterizedImage([&](RVImageProcessorPtr c) { ++calls; flat = c; });
    waitForEngine();
    ASSERT_EQ(calls, 1);
    ASSERT_TRUE(flat);
    EXPECT_EQ(flat->imageSize(), QSizeF(32, 24));
    // The edit has been rendered into the pixels, so the copy starts with one layer. Carrying the
    // exposure filter along as well would apply it twice.
    EXPECT_EQ(flat->layers().size(), 1);
    EXPECT_TRUE(flat->activeLayer()->developLayer()->subLayers().size() <= 1);   // no filters of the original
    // In contrast to the export and synchronized copies, this one has a source of its own, made
    // from the flattened picture.
    EXPECT_NE(std::dynamic_pointer_cast<RVImageProcessor>(flat)->source(), p->source());
}

// The edited layer is the one a mask tool paints: none until a tool chooses one, and a restore (undo,
// redo) goes on with the tool's work rather than starting or ending it.
TEST(RVImageProcessor, OnlyAToolChoosesTheEditedLayerAndARestoreKeepsItsWorkGoing)
{
    auto p = makeLoadedProcessor(32, 24);
    EXPECT_EQ(p->editedLayer(), nullptr) << "a loaded image has no edited layer";
    const RVLayerPtr image = p->activeLayer();
    // Taken before the second layer exists: a state with the image layer active and no edited
    // layer named.
    const QVariantMap alone = p->serializeState();
    const RVLayerPtr added = p->createLayerAtIndex(1);
    ASSERT_TRUE(added);
    auto filter = p->effectsProvider().makeAdjustmentLayerWithIdentifier("ExposureAdjustmentLayer", added.get());
    added->addLayer(filter);
    p->setActiveLayer(added);
    p->setEditedLayer(filter);
    // Taken with the filter as edited layer, so this state names it. The restores below differ in
    // whether an edited layer is set at the time, not just in which state they use.
    const QVariantMap onFilter = p->serializeState();

    p->setEditedLayer(nullptr);
    p->restoreState(onFilter);
    EXPECT_EQ(p->editedLayer(), nullptr) << "no tool paints: a restore does not start one";

    // Which layer is set does not matter here, just that one is: it marks a tool as working, and
    // the restore then moves the tool to the filter that the state names.
    p->setEditedLayer(added);
    p->restoreState(onFilter);
    ASSERT_TRUE(p->editedLayer());
    // Compared by UUID, since a restore is free to build new layer objects; the pointer taken
    // before may no longer be the one in the document.
    EXPECT_EQ(p->editedLayer()->layerUUID(), filter->layerUUID()) << "the filter's mask the state names";
    // Removes the added layer together with the filter being painted, so the tool cannot stay
    // where it was and falls back to the active layer.
    p->restoreState(alone);
    EXPECT_EQ(p->activeLayer(), image);
    EXPECT_EQ(p->editedLayer(), image) << "the state names none: the tool paints the restored active layer";

    // An edited layer is still set at this point, the image layer, so this restore moves the tool
    // back to the filter before the copy is taken.
    p->restoreState(onFilter);
    RVImageProcessorPtr copy;
    p->obtainSyncronizedCopy([&](RVImageProcessorPtr c) { copy = std::move(c); });
    waitForEngine();
    ASSERT_TRUE(copy);
    ASSERT_TRUE(copy->editedLayer());
    EXPECT_EQ(copy->editedLayer()->layerUUID(), filter->layerUUID()) << "a copy shows the same mask";
}

// The copy is shown and painted in place of the document: it keeps the user's turn and the crop.
TEST(RVImageProcessor, ARasterizedCopyKeepsTheTurnAndTheCrop)
{
    auto p = makeLoadedProcessor(32, 24);
    p->rotateFlip(1);
    // Made after the turn and from the turned size, 24×32. The crop spans x 4 to 16 and y 6 to 16,
    // which fits inside it.
    RVTCropDescription crop = RVTCropDescription::descriptionForImageSize(p->imageSize());
    crop.setCropRect(QRectF(4, 6, 12, 10));
    crop.setRotation(0.12);
    p->setCropDescription(crop);
    RVImageProcessorPtr flat;
    p->obtainProcessorWithRasterizedImage([&](RVImageProcessorPtr c) { flat = c; });
    waitForEngine();
    ASSERT_TRUE(flat);
    EXPECT_EQ(flat->userOrientation(), p->userOrientation());
    // The turn is carried along but not applied a second time: a copy flattened with the turn and
    // then turned again would come out at 32×24.
    EXPECT_EQ(flat->imageSize(), QSizeF(24, 32));
    // The crop stays a description and is not cut into the pixels, which is why the image is still
    // 24×32 while the canvas is 12×10.
    EXPECT_EQ(flat->cropDescription(), p->cropDescription());
    EXPECT_EQ(flat->canvasSize(), QSizeF(12, 10));
}

TEST(RVImageProcessor, ANewerPreviewSupersedesAnOlderOne)
{
    auto p = makeLoadedProcessor(64, 48);
    RenderLog older, newer, lowRes;
    // Three requests without a wait between them. The first and the third are the same kind, so
    // the third replaces the first; the low-resolution one in the middle belongs to another kind
    // and must come through.
    p->processImageRect(QRectF(0, 0, 64, 48), QSizeF(32, 32), true, older.completion());
    p->processLowResImageRect(QRectF(0, 0, 64, 48), QSizeF(16, 16), lowRes.completion());   // another kind
    p->processImageRect(QRectF(0, 0, 32, 24), QSizeF(32, 32), true, newer.completion());
    waitForEngine();
    // Being superseded does not excuse a request from answering: each of the three has to answer
    // once.
    ASSERT_EQ(older.calls, 1);
    ASSERT_EQ(newer.calls, 1);
    ASSERT_EQ(lowRes.calls, 1);
    // The older one may have finished before the newer arrived; when it did not, it answers cancelled.
    EXPECT_TRUE(older.last.image || older.last.cancelled());
    EXPECT_TRUE(newer.last.image);
    EXPECT_TRUE(lowRes.last.image);
}

TEST(RVImageProcessor, PreviewsPaintTheClippingTheirFlagsAskForButTheOriginalStaysPlain)
{
    // Left half past white, right half black.
    startEngine();
    using vips::VImage;
    // Linear 2.0 is twice the value of white, so it clips; the right half stays at 0. Joined side
    // by side they give a picture of 64×16 with the border at x = 32.
    const VImage left = VImage::black(32, 16, VImage::option()->set("bands", 3)).cast(VIPS_FORMAT_FLOAT) + 2.0;
    const VImage right = VImage::black(32, 16, VImage::option()->set("bands", 3)).cast(VIPS_FORMAT_FLOAT);
    auto source = vesk::sourceFromLinear(left.join(right, VIPS_DIRECTION_HORIZONTAL), QStringLiteral("clipped.tif"));
    ASSERT_TRUE(bool(source)) << source.error.toStdString();
    auto p = RVImageProcessor::make();
    p->setSource(*source.value);

    struct Case {
        bool hot, cold;
        QColor white, black;
    };
    // Each flag paints its own end of the range: hot turns clipped white to red, cold turns black
    // to blue. The four combinations show that neither depends on the other.
    const Case cases[] = {
        {false, false, Qt::white, Qt::black},
        {true, false, QColor(255, 0, 0), Qt::black},
        {false, true, Qt::white, QColor(0, 0, 255)},
        {true, true, QColor(255, 0, 0), QColor(0, 0, 255)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "hot " << c.hot << ", cold " << c.cold);
        // Both flags are set in each round, because the processor is shared and would keep the
        // values of the round before.
        p->setShowHotPixels(c.hot);
        p->setShowColdPixels(c.cold);
        RenderLog log;
        p->processImageRect(QRectF(0, 0, 64, 16), QSizeF(64, 16), true, true, log.completion());
        waitForEngine();
        ASSERT_TRUE(log.last.image) << log.last.error.toStdString();
        const QImage picture = log.last.image->CGImage();
        // The samples at x = 8 and x = 56 are 24 pixels from the border at 32, and the render is
        // 1:1, so the exact colours can be compared without blending between the halves.
        EXPECT_EQ(picture.pixelColor(8, 8), c.white);
        EXPECT_EQ(picture.pixelColor(56, 8), c.black);
        ASSERT_TRUE(log.last.compareImage);
        const QImage original = log.last.compareImage->CGImage();
        // The comparison picture is expected plain whatever the flags say, hence constants here
        // and not the values of the case.
        EXPECT_EQ(original.pixelColor(8, 8), QColor(Qt::white));
        EXPECT_EQ(original.pixelColor(56, 8), QColor(Qt::black));
    }
}

// Under a turned crop the canvas's regions are pictures of the turned crop, as the export writes it,
// whichever way the user turned or flipped the image.
TEST(RVImageProcessor, RegionsOfATurnedCropAreThePicturesOfTheExport)
{
    startEngine();
    // A bright upright stripe: the turn tilts it, so an upright region would differ plainly.
    const vips::VImage grey = vips::VImage::black(96, 64, vips::VImage::option()->set("bands", 3)).cast(VIPS_FORMAT_FLOAT) + 0.1;
    // 12 columns from x = 42 to 54, centred on 48, the middle of the 96 columns, so the stripe
    // runs through the middle of the crop.
    const vips::VImage stripe = vips::VImage::black(12, 64, vips::VImage::option()->set("bands", 3)).cast(VIPS_FORMAT_FLOAT) + 0.9;
    auto source = vesk::sourceFromLinear(grey.insert(stripe, 42, 0), QStringLiteral("stripe.tif"));
    ASSERT_TRUE(bool(source)) << source.error.toStdString();

    struct Orientation {
        const char* name;
        std::vector<int64_t> operations;   // rotateFlip: 0 left, 1 right, 2 horizontal, 3 vertical
    };
    const Orientation orientations[] = {
        {"upright", {}}, {"mirrored", {2}}, {"turned right", {1}}, {"turned left and flipped", {0, 3}},
    };
    // Parts of the crop, as fractions of it with the origin at the bottom left, and the same part of
    // the written picture with the origin at the top left.
    struct Part {
        const char* name;
        QRectF ofCrop;
    };
    const Part parts[] = {
        {"the whole crop", {0, 0, 1, 1}},
        {"its top left quarter", {0, 0.5, 0.5, 0.5}},
        {"its bottom right quarter", {0.5, 0, 0.5, 0.5}},
    };
    for (const Orientation& o : orientations) {
        SCOPED_TRACE(o.name);
        auto p = RVImageProcessor::make();
        p->setSource(*source.value);
        for (int64_t operation : o.operations)
            p->rotateFlip(operation);
        const QSizeF image = p->imageSize();
        RVTCropDescription crop = RVTCropDescription::descriptionForImageSize(image);
        // The middle half of the image in both directions: (24, 16) with 48×32 when upright, (16,
        // 24) with 32×48 after a quarter turn.
        const QRectF cropRect(image.width() / 4, image.height() / 4, image.width() / 2, image.height() / 2);
        crop.setCropRect(cropRect);
        crop.setRotation(0.3);
        p->setCropDescription(crop);

        // The export is made once per orientation and serves as the reference for the three
        // regions below.
        QTemporaryDir dir;
        RenderLog exported;
        RVExportFileRequest request;
        request.path = dir.filePath("turned.png");
        request.format = "png";
        p->exportToFile(request, exported.completion());
        waitForEngine();
        // Both pictures are brought to the same pixel format, so that a difference between them
        // lies in the content.
        const QImage written = QImage(request.path).convertToFormat(QImage::Format_RGB888);
        ASSERT_EQ(written.size(), cropRect.size().toSize()) << exported.last.error.toStdString();

        for (const Part& part : parts) {
            SCOPED_TRACE(part.name);
            // Turns fractions of the crop into image coordinates. For the upright crop the top
            // left quarter {0, 0.5, 0.5, 0.5} becomes x = 24, y = 16 + 16 = 32, with 24×16.
            const QRectF region(cropRect.x() + part.ofCrop.x() * cropRect.width(), cropRect.y() + part.ofCrop.y() * cropRect.height(),
                                part.ofCrop.width() * cropRect.width(), part.ofCrop.height() * cropRect.height());
            // The same part with the origin at the top left: y is the distance from the crop's
            // upper edge, which QRectF calls bottom() because its y grows. The upright top left
            // quarter gives 48 − 48 = 0, the bottom right one 48 − 32 = 16.
            const QRect inExport(int(region.x() - cropRect.x()), int(cropRect.bottom() - region.bottom()), int(region.width()),
                                 int(region.height()));
            RenderLog canvas;
            // Rendered at one pixel per point, the scale at which the export was written, so the
            // pixels can be compared one to one.
            p->processImageRect(region, region.size(), false, true, canvas.completion());
            waitForEngine();
            ASSERT_TRUE(canvas.last.image) << canvas.last.error.toStdString();
            const QImage shown = canvas.last.image->CGImage().convertToFormat(QImage::Format_RGB888);
            ASSERT_EQ(shown.size(), inExport.size());
            const QImage expected = written.copy(inExport);
            // The engine resamples both alike: only the stripe's edges may sit half a pixel apart.
            int far = 0;
            // Leaves out the outermost row and column on every side, where resampling at the
            // region's border sees other neighbours than in the full crop. Grey (about 89) and
            // stripe (about 243) lie some 154 apart in sRGB, so a difference above 100 means one
            // in place of the other and not a blended edge.
            for (int y = 1; y < shown.height() - 1; ++y)
                for (int x = 1; x < shown.width() - 1; ++x)
                    far += std::abs(qRed(shown.pixel(x, y)) - qRed(expected.pixel(x, y))) > 100 ? 1 : 0;
            // Allows one pixel in 40 to differ: fewer than 38 of the 1536 in the whole upright
            // crop, fewer than 9 of the 384 in a quarter.
            EXPECT_LT(far, shown.width() * shown.height() / 40);
        }
    }
}
