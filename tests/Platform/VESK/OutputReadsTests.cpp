// Whole-image outputs of a photo read again from its file: whatever the stack reads (a clone
// layer's shifted copy, a blur wider than a strip, a transform, a lens correction) and however the
// output turns, the pixels are those of the same stack over the picture held in memory.
#include "VeskTestSupport.h"

#include "vesk/Clone.h"
#include "vesk/EffectIDs.h"
#include "vesk/Mask.h"

#include <QTemporaryDir>

#include <functional>

namespace {

using namespace vesktest;
using vips::VImage;
namespace ids = vesk::ids;

// Large enough that a row read 1800 rows away lies far outside what one pass over a JPEG keeps.
constexpr int kWidth = 3000;
constexpr int kHeight = 2400;

class OutputReads : public VeskTest {
protected:
    static void SetUpTestSuite()
    {
        VeskTest::SetUpTestSuite();
        dir = new QTemporaryDir;
        file = new QString(dir->filePath(QStringLiteral("photo.jpg")));
        // Detail in both directions, so that a shift or a turn changes every pixel.
        VImage xy = VImage::xyz(kWidth, kHeight);
        VImage x = xy.extract_band(0), y = xy.extract_band(1);
        VImage photo = VImage::bandjoin(std::vector<VImage>{(x * 0.08).sin() * 100 + 128, (y * 0.05).sin() * 100 + 128, (x + y) * (250.0 / (kWidth + kHeight))})
                           .cast(VIPS_FORMAT_UCHAR);
        photo.jpegsave(file->toUtf8().constData(), VImage::option()->set("Q", 95));
    }
    static void TearDownTestSuite()
    {
        delete file;
        delete dir;
    }
    static QTemporaryDir* dir;
    static QString* file;
};
QTemporaryDir* OutputReads::dir = nullptr;
QString* OutputReads::file = nullptr;

struct OutputCase {
    const char* name;
    std::function<vesk::Stack()> stack;
    int orientation = 1;
    double cropRotation = 0;
};

class OutputReadsCase : public OutputReads, public ::testing::WithParamInterface<OutputCase> {};

TEST_P(OutputReadsCase, EqualTheSameStackOverThePictureInMemory)
{
    auto loaded = vesk::load(*file);
    ASSERT_TRUE(loaded) << loaded.error.toStdString();
    const vesk::Source& photo = **loaded.value;
    // The same pixels, held in memory: any order of reads is served.
    auto held = vesk::sourceFromLinear(photo.linear().copy_memory());
    ASSERT_TRUE(held) << held.error.toStdString();

    vesk::OutputOptions options;
    options.orientation = GetParam().orientation;
    options.cropRotation = GetParam().cropRotation;
    if (options.cropRotation != 0)
        options.crop = QRectF(600, 500, 1800, 1400);
    const vesk::Stack stack = GetParam().stack();
    auto fromFile = vesk::renderOutput(photo, stack, options);
    ASSERT_TRUE(fromFile) << fromFile.error.toStdString();
    auto fromMemory = vesk::renderOutput(**held.value, stack, options);
    ASSERT_TRUE(fromMemory) << fromMemory.error.toStdString();
    const QImage a = vesk::toQImage(*fromFile.value), b = vesk::toQImage(*fromMemory.value);
    ASSERT_EQ(a.size(), b.size());
    EXPECT_LT(maxDifference(fromQImage(a), fromQImage(b)), 3.0);
}

vesk::Stack cloneLayer(double dy)
{
    // The whole picture painted: every row shows the row `dy` away.
    auto painted = vesk::fillMask(*vesk::makeMask(kWidth, kHeight), 255);
    vesk::Stack stack;
    stack.layers.push_back(vesk::makeCloneLayer({kWidth / 2.0, kHeight / 2.0 + dy}, {kWidth / 2.0, kHeight / 2.0}, painted));
    return stack;
}

INSTANTIATE_TEST_SUITE_P(
    Stacks, OutputReadsCase,
    ::testing::Values(
        OutputCase{"pointwise", [] { return singleEffect(ids::exposure, {{"Exposure", 0.5}}); }},
        OutputCase{"smallSharpen", [] { return singleEffect(ids::sharpen, {{"Amount", 80.0}}); }},
        OutputCase{"cloneCloseBy", [] { return cloneLayer(60); }},
        OutputCase{"cloneFromBelow", [] { return cloneLayer(1800); }},
        OutputCase{"cloneFromAbove", [] { return cloneLayer(-1800); }},
        OutputCase{"blurWiderThanAStrip", [] { return singleEffect(ids::highlightsHDR, {{"Shadows", 80.0}, {"Radius", 100.0}}); }},
        OutputCase{"transform", [] { return singleEffect(ids::transform, {{"Rotate", 12.0}, {"Vertical", 30.0}}); }},
        OutputCase{"lensDistortion", [] { return singleEffect(ids::lensCorrection, {{"Distortion", 70.0}}); }},
        OutputCase{"turnedCrop", [] { return singleEffect(ids::exposure, {{"Exposure", 0.2}}); }, 1, 0.25},
        OutputCase{"turnedQuarter", [] { return cloneLayer(900); }, 6}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
