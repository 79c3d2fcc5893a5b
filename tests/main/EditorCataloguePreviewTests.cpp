// The filter catalogue's tooltip as a user meets it: pointing at a row shows, above the filter's
// title and description, a picture of what that filter does, and each filter a picture of its own.
#include "EditorProcess.h"
#include "Screenshots.h"
#include "TestPaths.h"

#include <QImage>

#include <gtest/gtest.h>

#include <cmath>

namespace {

const QString kCatalogue = QStringLiteral("catalogue rows: ");
const QString kTooltip = QStringLiteral("catalogue tooltip: ");
const QString kRows = QStringLiteral("filter rows: ");

// How far the pixels of `box` spread: the standard deviation of their brightness.
double brightnessSpread(const QImage& shot, const QRect& box)
{
    const QRect inside = box.intersected(shot.rect());
    double sum = 0, squares = 0;
    for (int y = inside.top(); y <= inside.bottom(); ++y)
        for (int x = inside.left(); x <= inside.right(); ++x) {
            const QRgb p = shot.pixel(x, y);
            const double v = (qRed(p) + qGreen(p) + qBlue(p)) / 3.0;
            sum += v;
            squares += v * v;
        }
    const double n = std::max(1, inside.width() * inside.height());
    return std::sqrt(std::max(0.0, squares / n - (sum / n) * (sum / n)));
}

// The mean difference per channel of two pictures of one size.
double meanDifference(const QImage& a, const QImage& b)
{
    double sum = 0;
    for (int y = 0; y < std::min(a.height(), b.height()); ++y)
        for (int x = 0; x < std::min(a.width(), b.width()); ++x) {
            const QRgb p = a.pixel(x, y), q = b.pixel(x, y);
            sum += std::abs(qRed(p) - qRed(q)) + std::abs(qGreen(p) - qGreen(q)) + std::abs(qBlue(p) - qBlue(q));
        }
    return sum / (3.0 * std::max(1, a.width() * a.height()));
}

class EditorCataloguePreviews : public EditorOnScreenTest {
protected:
    // Points at the catalogue row `name`; the tooltip's screenshot cut to its picture, or a null
    // image when the tooltip shows none.
    QImage pictureFor(const QString& name, const QString& shotName)
    {
        std::optional<QRect> row;
        editor.waitUntil([&] { return bool(row = lastNamed(editor.lastLoggedBoxes(kCatalogue), name)); }, 10);
        if (!row)
            return {};
        const int tooltips = editor.logCount(kTooltip);
        editor.moveTo(row->center() + QPoint(-30, 0));
        editor.moveTo(row->center(), 1.0);
        if (!editor.waitForLogCount(kTooltip, tooltips + 1, 10))
            return {};
        const auto tooltip = lastNamed(editor.lastLoggedBoxes(kTooltip), name.toUpper());
        const auto picture = lastNamed(editor.lastLoggedBoxes(kTooltip), QStringLiteral("picture"));
        if (!tooltip || !picture || !tooltip->contains(*picture))
            return {};
        const QImage shot = QImage(editor.screenshot(shotName)).convertToFormat(QImage::Format_RGB32);
        return shot.copy(*picture);
    }
};

TEST_F(EditorCataloguePreviews, PointingAtARowShowsAPictureOfItsFilter)
{
    const QString photo = home.path() + QStringLiteral("/grey.jpg");
    ASSERT_TRUE(writeFlatPhoto(photo));
    ASSERT_TRUE(editor.openOnScreen({photo})) << editor.log().toStdString();
    const auto rows = editor.lastLoggedBoxes(kRows);
    ASSERT_FALSE(rows.isEmpty()) << editor.log().right(3000).toStdString();
    const int catalogueLines = editor.logCount(kCatalogue);
    editor.clickAt(addFiltersPoint(editor, rows.first().second), {}, 1.0);
    ASSERT_TRUE(editor.waitForLogCount(kCatalogue, catalogueLines + 1, 10)) << editor.log().right(2000).toStdString();

    const QImage exposure = pictureFor(QStringLiteral("Exposure"), QStringLiteral("catalogue-preview-exposure.png"));
    ASSERT_FALSE(exposure.isNull()) << "no picture in the Exposure tooltip: " << editor.lastLoggedLine(kTooltip).toStdString();
    const QImage contrast = pictureFor(QStringLiteral("Contrast"), QStringLiteral("catalogue-preview-contrast.png"));
    ASSERT_FALSE(contrast.isNull()) << "no picture in the Contrast tooltip: " << editor.lastLoggedLine(kTooltip).toStdString();

    // A scene, not the tooltip's flat grey: sky, sun, hills, water and sand spread far in brightness.
    EXPECT_GT(brightnessSpread(exposure, exposure.rect()), 25);
    EXPECT_GT(brightnessSpread(contrast, contrast.rect()), 25);
    // Each filter shows its own picture.
    ASSERT_EQ(exposure.size(), contrast.size());
    EXPECT_GT(meanDifference(exposure, contrast), 8);
}

} // namespace
