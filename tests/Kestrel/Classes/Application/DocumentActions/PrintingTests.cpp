/*
 * Checks the margin worked out from a paper and its printable area, and the drawing of an image
 * onto a printer. The drawing test writes a real PDF into a scoped home folder, then compares the
 * returned rectangle with the page layout and counts the pages in the file's bytes. An empty
 * rectangle is the sign of failure, with the reason in the error text.
 */
#include "Application/DocumentActions/RVDocumentPrinting.h"

#include "TestPaths.h"

#include <QDir>
#include <QFile>
#include <QPageSize>
#include <QPrinter>
#include <QRegularExpression>

#include <gtest/gtest.h>

namespace {

struct MarginCase {
    QSizeF paper;
    QRectF imageable;   // origin at the bottom left
    double margin;
};

class PrintMargins : public testing::TestWithParam<MarginCase> {};

TEST_P(PrintMargins, TheWidestUnprintableBorderGoesOnAllFourSides)
{
    EXPECT_DOUBLE_EQ(RVDocumentPrinting::marginForPaper(GetParam().paper, GetParam().imageable), GetParam().margin);
}

// In the third row the right border is 595 - 10 - 500 = 85, while the left, bottom and top ones
// are 10, so 85 is used on all sides. In the first row 18 at the sides loses to 24 at top and
// bottom.
INSTANTIATE_TEST_SUITE_P(, PrintMargins,
                         testing::Values(MarginCase{{612, 792}, {18, 24, 576, 744}, 24},
                                         MarginCase{{612, 792}, {0, 0, 612, 792}, 0},
                                         MarginCase{{595, 842}, {10, 10, 500, 822}, 85}));

TEST(Printing, APdfGetsOnePageWithTheImageInsideTheMargins)
{
    rvtest::ScopedHome home;
    const QString pdf = QDir(home.path()).filePath("print.pdf");
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(pdf);
    printer.setPageSize(QPageSize(QPageSize::Letter));

    QImage image(3000, 2000, QImage::Format_RGB32);   // larger than the page: it must fit
    image.fill(Qt::red);
    QString error;
    const QRectF drawn = RVDocumentPrinting::printImage(image, printer, &error);
    ASSERT_FALSE(drawn.isEmpty()) << error.toStdString();

    const QRectF paint = printer.pageLayout().paintRect(QPageLayout::Point);
    EXPECT_TRUE(paint.adjusted(-0.01, -0.01, 0.01, 0.01).contains(drawn));
    // 3000 / 2000 = 1.5, so the image was scaled without being stretched.
    EXPECT_NEAR(drawn.width() / drawn.height(), 1.5, 0.01);
    EXPECT_NEAR(drawn.center().x(), paint.center().x(), 0.5);
    EXPECT_NEAR(drawn.center().y(), paint.center().y(), 0.5);

    QFile file(pdf);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QString content = QString::fromLatin1(file.readAll());
    // The last part of the pattern keeps the page tree's /Pages entry out of the count.
    EXPECT_EQ(content.count(QRegularExpression("/Type\\s*/Page[^s]")), 1);
}

TEST(Printing, NoImageIsAPrintError)
{
    QPrinter printer;
    QString error;
    EXPECT_TRUE(RVDocumentPrinting::printImage(QImage(), printer, &error).isEmpty());
    EXPECT_EQ(error, "Print error");
}

} // namespace
