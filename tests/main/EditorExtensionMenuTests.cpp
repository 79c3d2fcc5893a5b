// The editor inside the photo library host, as the harness plays the host: a filter's super menu
// opens with one view of the menu's colour behind its popover, opened once or twice.
#include "EditorProcess.h"
#include "TestPaths.h"

#include <QImage>
#include <QRegularExpression>

#include <gtest/gtest.h>

#include <optional>

namespace {

const QString kBackground = QStringLiteral("extension menu background: ");

class EditorExtensionMenu : public testing::Test {
protected:
    void SetUp() override
    {
        if (!hasDisplay())
            GTEST_SKIP() << "no display (the _X11 run has one)";
    }

    QString path(const QString& name) const { return home.path() + QLatin1Char('/') + name; }

    // The centre of the last box the editor logged for `name` that lies on the 1600×1000 screen (a
    // panel logs the boxes of its rows scrolled out of sight too).
    static std::optional<QPoint> onScreen(const EditorProcess& editor, const QString& name)
    {
        const QRegularExpression entry(QStringLiteral(R"(%1 \[(-?\d+),(-?\d+) (\d+)x(\d+)\])").arg(QRegularExpression::escape(name)));
        std::optional<QPoint> found;
        for (auto it = entry.globalMatch(editor.log()); it.hasNext();) {
            const auto m = it.next();
            const QRect box(m.captured(1).toInt(), m.captured(2).toInt(), m.captured(3).toInt(), m.captured(4).toInt());
            if (QRect(0, 0, 1600, 1000).contains(box))
                found = box.center();
        }
        return found;
    }

    rvtest::ScopedHome home;
};

TEST_F(EditorExtensionMenu, TheWhiteBalancePresetMenuOpensWithOneBackgroundBehindItsPopoverEachTime)
{
    const QString photo = path(QStringLiteral("menu.jpg"));
    ASSERT_TRUE(writeFlatPhoto(photo, QStringLiteral("#4070a0"), QSize(900, 600)));
    EditorProcess harness;
    harness.startProgram(QStringLiteral("sidelume-harness"), {QStringLiteral("--input"), photo, QStringLiteral("--out"), path(QStringLiteral("o"))},
                         QStringLiteral("xcb"), QStringLiteral("debug"));
    ASSERT_TRUE(harness.waitForLog(QStringLiteral("harness: loaded"), 60)) << harness.log().toStdString();
    ASSERT_TRUE(harness.waitForLog(QStringLiteral("toning controls: White Balance/preset"), 20)) << harness.log().toStdString();
    harness.settle(1.0);
    const std::optional<QPoint> preset = onScreen(harness, QStringLiteral("White Balance/preset"));
    ASSERT_TRUE(preset) << harness.log().toStdString();

    for (int opened = 1; opened <= 2; ++opened) {
        harness.clickAt(*preset, {}, 0.2);
        ASSERT_TRUE(harness.waitForLogCount(kBackground, opened, 10)) << "opened " << opened << harness.log().toStdString();
        harness.settle(0.8);
        const QImage shot(harness.screenshot(QStringLiteral("extension-white-balance-menu-%1.png").arg(opened)));
        const auto boxes = harness.lastLoggedBoxes(kBackground);
        EXPECT_EQ(namesOf(boxes).count(QStringLiteral("backgroundPopoverView")), 1) << "opened " << opened;
        const auto background = lastNamed(boxes, QStringLiteral("backgroundPopoverView"));
        const auto popover = lastNamed(boxes, QStringLiteral("popover"));
        ASSERT_TRUE(background && popover) << harness.lastLoggedLine(kBackground).toStdString();
        EXPECT_EQ(*background, *popover) << "the background covers the popover's frame";
        EXPECT_GT(background->width(), 40);
        EXPECT_GT(background->height(), 40) << "the menu lists the white balance presets";
        ASSERT_FALSE(shot.isNull());
        // A click on the picture, away from the menu, closes it as a user leaves a menu.
        harness.clickAt(QPoint(300, 400), {}, 0.6);
    }
    harness.terminate(5);
}

} // namespace
