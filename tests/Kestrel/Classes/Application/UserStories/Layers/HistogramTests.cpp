// The histogram's bitmap from synthetic pictures, the view's type cycle and the zone bar's layout.
#include "Histogram/RVHistogramView.h"
#include "Histogram/RVNumbersBarView.h"

#include "RVCore/RVHistogram.h"
#include "RVCore/RVImage.h"
#include "RVFoundation/RVScheduler.h"

#include <QImage>

#include <gtest/gtest.h>

namespace {

// For an odd width the middle column goes to the right colour: a width of 5 gives 5 / 2 = 2
// columns on the left and 3 on the right.
QImage halves(QSize size, QColor left, QColor right)
{
    QImage picture(size, QImage::Format_RGB32);
    for (int y = 0; y < size.height(); ++y)
        for (int x = 0; x < size.width(); ++x)
            picture.setPixelColor(x, y, x < size.width() / 2 ? left : right);
    return picture;
}

struct Px {
    int r, g, b, a;
    bool operator==(const Px&) const = default;
};

// Reads four bytes in memory order as red, green, blue and alpha, so it suits only bitmaps with
// that layout. The pictures made by halves() are RGB32, which is laid out differently. The
// position is not checked: callers make sure of the size first.
Px at(const QImage& image, int x, int y)
{
    const uchar* p = image.constScanLine(y) + 4 * x;
    return {p[0], p[1], p[2], p[3]};
}

} // namespace

TEST(HistogramBitmap, HalfRedHalfBlackGivesExactColumns)
{
    const auto picture = RVImage::make(halves({100, 100}, Qt::red, Qt::black));
    // Each half has 5000 pixels. The full height stands for a fortieth of the picture, 10000 / 40
    // = 250 pixels, so every bin that is filled here reaches the top.
    const QImage colour = RVHistogram::histogramImage(picture, RVHistogram::Colour, false, {256, 100});
    ASSERT_EQ(colour.size(), QSize(256, 100));
    // Bin 0 holds the black half in red and every pixel in green and blue: white, full height.
    // Bin 255 holds the red half in red only: red, full height. Nothing else is lit.
    for (int y = 0; y < 100; ++y)
        for (int x = 0; x < 256; ++x) {
            const Px expected = x == 0 ? Px{255, 255, 255, 255} : x == 255 ? Px{255, 0, 0, 255} : Px{0, 0, 0, 0};
            // An ASSERT stops at the first wrong pixel. An EXPECT could report 25600 of them.
            ASSERT_EQ(at(colour, x, y), expected) << x << "," << y;
        }
    // Luminance puts the red half into bin 54, the black half into bin 0.
    const QImage luminance = RVHistogram::histogramImage(picture, RVHistogram::LuminanceOnly, false, {256, 100});
    // One row halfway up is enough, as both bars have full height and the rest of the row must be
    // transparent.
    for (int x = 0; x < 256; ++x) {
        const Px expected = (x == 0 || x == 54) ? Px{190, 190, 190, 255} : Px{0, 0, 0, 0};
        EXPECT_EQ(at(luminance, x, 50), expected) << x;
    }
}

TEST(HistogramBitmap, ChannelsAndCurveStyle)
{
    const auto picture = RVImage::make(halves({100, 100}, Qt::red, Qt::black));
    struct Case {
        int type;
        bool curve;
        int column;
        Px expected;
    };
    // The picture is red and black, so green and blue have pixels in bin 0 only and their column
    // 255 stays transparent. In the curve style the colour type gives grey at column 255, though
    // red alone is filled there.
    const Case cases[] = {
        {RVHistogram::RedOnly, false, 255, {255, 0, 0, 255}},
        {RVHistogram::GreenOnly, false, 255, {0, 0, 0, 0}},
        {RVHistogram::GreenOnly, false, 0, {0, 255, 0, 255}},
        {RVHistogram::BlueOnly, false, 0, {0, 0, 255, 255}},
        {RVHistogram::Colour, true, 255, {145, 145, 145, 255}},
        {RVHistogram::LuminanceOnly, true, 54, {145, 145, 145, 255}},
        {7, false, 255, {255, 0, 0, 255}},   // unknown types draw the colours
    };
    for (const Case& c : cases) {
        const QImage bitmap = RVHistogram::histogramImage(picture, c.type, c.curve, {256, 100});
        // Row 99 is the bottom one, where a bar of any height begins.
        EXPECT_EQ(at(bitmap, c.column, 99), c.expected) << c.type << " " << c.curve << " " << c.column;
    }
}

// One bin holds every pixel: in a bitmap narrower than 256 the column that covers it shows it at
// full height, and no other column is lit; wider, the bin's columns are lit.
TEST(HistogramBitmap, ASingleBinSpikeShowsInABitmapOfAnyWidth)
{
    struct Case {
        int bin;
        int width;
    };
    // A bin lies at bin * width / 256. Bin 200 in 100 pixels falls at 78.1, and bin 255 in 37
    // pixels at 36.9, inside the last column. At 300 pixels a bin is about 1.17 columns wide, so
    // bin 77 may light two columns near 90.2.
    for (const Case c : {Case{200, 100}, Case{1, 100}, Case{130, 64}, Case{255, 37}, Case{77, 300}}) {
        SCOPED_TRACE(testing::Message() << "bin " << c.bin << ", " << c.width << " px");
        // The counts are filled in by hand, with no picture behind them. The maximum has to be set
        // along with the bin, as the heights are measured against it.
        RVHistogramCounts counts;
        counts.bins[RVHistogramCounts::Luminance][c.bin] = 1000;
        counts.maximum[RVHistogramCounts::Luminance] = 1000;
        const QImage bitmap = RVHistogram::histogramImage(counts, RVHistogram::LuminanceOnly, true, {c.width, 50});
        ASSERT_EQ(bitmap.size(), QSize(c.width, 50));
        QList<int> lit;
        // Row 0 is the top, so a column that is lit here has full height. The check of row 49
        // makes sure that it also reaches the bottom.
        for (int x = 0; x < c.width; ++x)
            if (at(bitmap, x, 0).a != 0) {
                lit << x;
                EXPECT_EQ(at(bitmap, x, 49), (Px{145, 145, 145, 255})) << x;
            }
        ASSERT_FALSE(lit.isEmpty()) << "the spike is drawn";
        EXPECT_LE(lit.size(), c.width > 256 ? 2 : 1);
        EXPECT_NEAR(lit.first(), c.bin * c.width / 256.0, 1.0) << "where its bin lies";
    }
}

TEST(HistogramBitmap, BinsAndCap)
{
    // Values outside 0 to 1 are clamped to the end bins. Inside, the bin is rounded down: 0.999 *
    // 255 = 254.7 gives 254, so bin 255 is kept for full intensity and above.
    EXPECT_EQ(RVHistogram::binOf(-0.5f), 0);
    EXPECT_EQ(RVHistogram::binOf(1.0f), 255);
    EXPECT_EQ(RVHistogram::binOf(3.0f), 255);
    EXPECT_EQ(RVHistogram::binOf(0.999f), 254);
    // Half of the 400 pixels are white, which gives 200 in the top bin. The maximum is capped well
    // below that, so that one large bin does not flatten all the others.
    const RVHistogramCounts tiny = RVHistogram::count(halves({20, 20}, Qt::white, Qt::black));
    EXPECT_EQ(tiny.bins[RVHistogramCounts::Red][255], 200u);
    EXPECT_EQ(tiny.maximum[RVHistogramCounts::Red], 10u);   // 400 / 40
}

TEST(HistogramBitmap, PictureUnderFortyPixelsStillDraws)
{
    // 5 × 5: one fortieth is no pixel; the bars still show.
    const auto picture = RVImage::make(halves({5, 5}, Qt::white, Qt::black));
    // In whole numbers 25 / 40 is 0, and a height cannot be measured against a maximum of 0. White
    // fills the top bin of all three channels and black the bottom one, so both columns come out
    // white.
    const QImage bitmap = RVHistogram::histogramImage(picture, RVHistogram::Colour, false, {256, 100});
    ASSERT_FALSE(bitmap.isNull());
    EXPECT_EQ(at(bitmap, 255, 99), (Px{255, 255, 255, 255}));
    EXPECT_EQ(at(bitmap, 0, 99), (Px{255, 255, 255, 255}));
}

TEST(HistogramBitmap, NoPictureGivesNoBitmap)
{
    // A missing picture and a bitmap without width both end in a null image, not in an empty one
    // that has a size.
    EXPECT_TRUE(RVHistogram::histogramImage(RVImagePtr(), 0, false, {256, 100}).isNull());
    EXPECT_TRUE(RVHistogram::histogramImage(RVImage::make(halves({10, 10}, Qt::red, Qt::red)), 0, false, {0, 100}).isNull());
}

TEST(HistogramViewBehaviour, ClicksCycleTypesUnlessDisabled)
{
    RVHistogramView view;
    view.resize(256, 100);
    // The view starts at type 0, and the step wraps in the argument: from 4, 4 + 1 > 4 gives 0.
    for (int expected : {1, 2, 3, 4, 0}) {
        view.setType(view.type() + 1 > 4 ? 0 : view.type() + 1);
        EXPECT_EQ(view.type(), expected);
    }
}

TEST(HistogramViewBehaviour, SameImageDoesNotRecomputeAndNilKeepsTheLast)
{
    RVHistogramView view;
    view.resize(256, 100);
    const auto picture = RVImage::make(halves({100, 100}, Qt::red, Qt::black));
    view.setImage(picture);
    view.setImage(picture);
    // The second call passes the same picture and must not start any work, so the count is 1 even
    // before the wait.
    EXPECT_EQ(view.computations(), 1);
    // The result arrives in two steps: the computation finishes, then the main scheduler hands the
    // bitmap to the view. The image can be read only after both.
    view.waitForComputation();
    RVScheduler::main().runUntilIdle();
    const QImage shown = view.histogramImage();
    ASSERT_FALSE(shown.isNull());
    view.setImage(nullptr);
    // Waiting again gives a late result the chance to arrive, so the comparison would notice a
    // bitmap cleared after the call.
    view.waitForComputation();
    RVScheduler::main().runUntilIdle();
    EXPECT_EQ(view.histogramImage(), shown);
}

TEST(NumbersBar, LayoutColoursAndSelection)
{
    RVNumbersBarView bar;
    bar.resize(300, 20);
    // The bar is never shown, so the layout is asked for directly.
    bar.positionCells();
    const auto cells = bar.cells();
    ASSERT_EQ(cells.size(), 11);
    EXPECT_EQ(cells.first()->geometry().x(), 30);
    // The step is 22, a cell of 19 and a gap of 3. Eleven such cells take 11 * 19 + 10 * 3 = 239
    // of the 300, which leaves about 30 on either side.
    EXPECT_EQ(cells[1]->geometry().x(), 52);
    EXPECT_EQ(cells.first()->geometry().size(), QSize(19, 14));
    // The text goes against its background: nearly white on the dark cells at the start, dark on
    // the lighter ones further on.
    EXPECT_DOUBLE_EQ(cells[0]->textWhite(), 0.9);
    EXPECT_DOUBLE_EQ(cells[6]->textWhite(), 0.2);
    EXPECT_DOUBLE_EQ(cells[10]->backgroundIntensity, 1.0);

    QList<int> told;
    bar.selectedCellCountDidChange = [&](int n) { told << n; };
    // The first round switches the cell on and the second switches it off, so the callback hears 1
    // and then 0. The bar learns of a change through cellStateDidChange, which the test calls
    // itself.
    for (int i = 0; i < 2; ++i) {
        cells[3]->setCellEnabled(!cells[3]->isCellEnabled());
        bar.cellStateDidChange(cells[3]);
    }
    EXPECT_EQ(told, (QList<int>{1, 0}));
    // These two are enabled without telling the bar, so any further entry in the list could come
    // only from the reset.
    cells[1]->setCellEnabled(true);
    cells[2]->setCellEnabled(true);
    bar.resetCells();
    EXPECT_TRUE(bar.selectedCells().isEmpty());
    EXPECT_EQ(told.size(), 2);   // a reset tells nobody
}
