// The editor started on a photo: its start-up steps come in order, the photo is on the canvas and
// its looks strip is built once, whole;
// the panels it makes only when they are first wanted (the filter catalogue, the filter rows beyond
// those the photo opens with) are whole when they first show, and no panel of the window is left
// without its controller.
#include "EditorProcess.h"

#include <QImage>

#include <gtest/gtest.h>

namespace {

class EditorStartup : public EditorOnScreenTest {};

TEST_F(EditorStartup, PanelsMadeOnFirstUseShowWholeAndEveryPanelHasItsController)
{
    const QString photo = home.path() + QStringLiteral("/meadow.jpg");
    ASSERT_TRUE(writeMeadowPhoto(photo));
    ASSERT_TRUE(editor.openOnScreen({photo})) << editor.log().right(4000).toStdString();
    // The steps come in their order, and the canvas shows the photo: blue above, yellow below.
    const QString log = editor.log();
    const qsizetype answered = log.indexOf(QStringLiteral("start-up: first load answered"));
    const qsizetype shownFirst = log.indexOf(QStringLiteral("start-up: first picture shown"));
    const qsizetype painted = log.indexOf(QStringLiteral("start-up: first picture painted"));
    EXPECT_TRUE(answered >= 0 && answered < shownFirst && shownFirst < painted) << log.right(4000).toStdString();
    // The looks strip is built once, when the photo has loaded, with its looks.
    EXPECT_TRUE(log.contains(QStringLiteral("look group 4 shown with 4 looks"))) << log.right(4000).toStdString();
    EXPECT_EQ(log.count(QStringLiteral("look group ")), 1) << log.right(4000).toStdString();
    const QImage atStart(editor.screenshot(QStringLiteral("startup-photo.png")));
    const QRect canvas = editor.canvasArea();
    ASSERT_TRUE(atStart.rect().contains(canvas));
    bool blueAbove = false, yellowBelow = false;
    for (int y = canvas.top(); y <= canvas.bottom(); ++y) {
        const QRgb p = atStart.pixel(canvas.center().x(), y);
        const bool upper = y < canvas.center().y();
        blueAbove = blueAbove || (upper && qBlue(p) > qRed(p) + 60);
        yellowBelow = yellowBelow || (!upper && qRed(p) > 180 && qGreen(p) > 150 && qBlue(p) < 120);
    }
    EXPECT_TRUE(blueAbove && yellowBelow) << "the photo is not on the canvas";
    EXPECT_FALSE(editor.log().contains(QStringLiteral("no controller is bound"))) << editor.log().right(4000).toStdString();
    const QString filterRows = QStringLiteral("filter rows: ");
    const auto opened = editor.lastLoggedBoxes(filterRows);
    ASSERT_FALSE(opened.isEmpty()) << editor.log().right(3000).toStdString();
    for (const auto& [name, box] : opened)
        EXPECT_GT(box.height(), 0) << name.toStdString();

    // The catalogue's first show: its search field and the filters it offers, drawn.
    const QString catalogue = QStringLiteral("catalogue rows: ");
    ASSERT_EQ(editor.logCount(catalogue), 0) << "the catalogue is made only when first shown";
    editor.clickAt(addFiltersPoint(editor, opened.first().second));
    ASSERT_TRUE(editor.waitForLogCount(catalogue, 1, 10)) << editor.log().right(3000).toStdString();
    editor.settle(0.5);
    const auto offered = editor.lastLoggedBoxes(catalogue);
    ASSERT_GT(offered.size(), 10) << editor.lastLoggedLine(catalogue).toStdString();
    const QImage shown(editor.screenshot(QStringLiteral("startup-catalogue.png")));
    const QRect rowBox = offered.value(1).second;
    ASSERT_FALSE(shown.isNull());
    ASSERT_TRUE(shown.rect().contains(rowBox)) << offered.value(1).first.toStdString();
    // Its name is drawn in the row: the row is not one flat colour.
    QRgb first = shown.pixel(rowBox.topLeft() + QPoint(2, rowBox.height() / 2));
    bool drawn = false;
    for (int x = rowBox.left(); x < rowBox.right() && !drawn; ++x)
        drawn = shown.pixel(x, rowBox.center().y()) != first;
    EXPECT_TRUE(drawn) << "the catalogue row " << offered.value(1).first.toStdString() << " is blank";
    editor.key(QStringLiteral("Escape"));

    // A filter beyond those the photo opened with gets a row of its own, with its editor.
    ASSERT_TRUE(editor.addFilter(QStringLiteral("curves"), QStringLiteral("Curves"))) << editor.log().right(3000).toStdString();
    const auto grown = editor.lastLoggedBoxes(filterRows);
    EXPECT_EQ(grown.size(), opened.size() + 1) << editor.lastLoggedLine(filterRows).toStdString();
    const auto curvesRow = lastNamed(grown, QStringLiteral("Curves"));
    ASSERT_TRUE(curvesRow) << editor.lastLoggedLine(filterRows).toStdString();
    EXPECT_GT(curvesRow->height(), 0);
    ASSERT_TRUE(editor.waitUntil([&] { return bool(lastNamed(editor.lastLoggedBoxes(QStringLiteral("curves editor: ")),
                                                             QStringLiteral("curve view"))); },
                                 10))
        << editor.log().right(3000).toStdString();
    EXPECT_FALSE(lastNamed(editor.lastLoggedBoxes(QStringLiteral("curves editor: ")), QStringLiteral("curve view"))->isEmpty());
    editor.screenshot(QStringLiteral("startup-filters-added.png"));
    EXPECT_TRUE(editor.isRunning());
}

} // namespace
