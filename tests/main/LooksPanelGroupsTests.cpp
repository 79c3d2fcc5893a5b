// The looks panel's group picker and group button tried as a new user would: a group picture
// grows while the pointer is over it, a sideways swipe over the picker scrolls the strip of looks
// behind it, and a look pack's group button carries a delete badge that asks before it removes
// the pack. The editor's debug lines say where each control is; each step keeps a screenshot.
#include "EditorProcess.h"
#include "Screenshots.h"
#include "TestPaths.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QRegularExpression>

#include <gtest/gtest.h>

namespace {

class LooksPanelGroupsOnScreen : public HarbourOnScreenTest {
protected:
    // Opens the group picker and answers the box of the cell of group `name`.
    static std::optional<QRect> openPickerAt(EditorProcess& editor, const QRect& groupButton, const QString& name)
    {
        const int shown = editor.logCount(QStringLiteral("look groups: "));
        editor.clickAt(groupButton.center(), {}, 2);
        if (!editor.waitForLogCount(QStringLiteral("look groups: "), shown + 1, 10))
            return std::nullopt;
        return lastNamed(editor.lastLoggedBoxes(QStringLiteral("look groups: ")), QStringLiteral("group ") + name);
    }
    // The number at the end of the last log line that holds `prefix`; -1 when there is none.
    static int lastNumber(const EditorProcess& editor, const QString& prefix)
    {
        bool ok = false;
        const int n = editor.lastLoggedLine(prefix).section(QLatin1Char(' '), 0, 0).toInt(&ok);
        return ok ? n : -1;
    }
};

TEST_F(LooksPanelGroupsOnScreen, APictureGrowsUnderThePointerAndASidewaysSwipeOverThePickerScrollsTheStrip)
{
    start();
    const auto groupButton = editor.waitForBox(QStringLiteral("looks panel: "), QStringLiteral("groupButton"));
    ASSERT_TRUE(groupButton) << editor.log().toStdString();
    // All looks: a strip far wider than the window.
    const auto all = openPickerAt(editor, *groupButton, QStringLiteral("All Looks"));
    ASSERT_TRUE(all) << editor.log().toStdString();
    editor.clickAt(all->center(), {}, 1);
    ASSERT_TRUE(editor.waitForLog(QStringLiteral("look group 0 shown with"), 10)) << editor.log().toStdString();
    editor.settle(2);

    const auto film = openPickerAt(editor, *groupButton, QStringLiteral("Film"));
    const auto portrait = lastNamed(editor.lastLoggedBoxes(QStringLiteral("look groups: ")), QStringLiteral("group Portrait"));
    ASSERT_TRUE(film && portrait) << editor.log().toStdString();
    const QString filmHeight = QStringLiteral("look group cell Film image height ");
    editor.moveTo(film->center(), 0.5);
    ASSERT_TRUE(editor.waitForLog(filmHeight, 5)) << editor.log().toStdString();
    const int grown = lastNumber(editor, filmHeight);
    editor.screenshot(QStringLiteral("looks-groups-picture-grown.png"));
    editor.moveTo(portrait->center(), 0.5);
    ASSERT_TRUE(editor.waitUntil([&] { return lastNumber(editor, filmHeight) != grown; }, 5)) << editor.log().toStdString();
    const int resting = lastNumber(editor, filmHeight);
    EXPECT_GT(grown, resting) << "the picture grows under the pointer and shrinks back when it leaves";
    EXPECT_GT(resting, 0);

    // Sideways over the picker (buttons 6 and 7 are the horizontal wheel): the strip behind moves.
    const QString scrolled = QStringLiteral("looks strip scrolled to ");
    const int before = editor.logCount(scrolled);
    editor.xdotool({QStringLiteral("click"), QStringLiteral("--repeat"), QStringLiteral("6"), QStringLiteral("--delay"),
                    QStringLiteral("60"), QStringLiteral("7")});
    ASSERT_TRUE(editor.waitForLogCount(scrolled, before + 1, 5)) << editor.log().toStdString();
    editor.settle(0.5);
    const int offset = lastNumber(editor, scrolled);
    EXPECT_GT(offset, 0);
    editor.screenshot(QStringLiteral("looks-groups-strip-scrolled.png"));
    // Downwards over the picker: the strip stays where it is.
    editor.xdotool({QStringLiteral("click"), QStringLiteral("--repeat"), QStringLiteral("3"), QStringLiteral("--delay"),
                    QStringLiteral("60"), QStringLiteral("5")});
    editor.settle(0.8);
    EXPECT_EQ(lastNumber(editor, scrolled), offset);
    editor.terminate(3);
}

TEST_F(LooksPanelGroupsOnScreen, ALookPacksGroupButtonCarriesADeleteBadgeThatAsksBeforeRemovingThePack)
{
    // A look pack "Travel" with one look, in the editor's container as the pack import leaves it.
    const QString pack = qEnvironmentVariable("RV_CONTAINER_ROOT") + QStringLiteral("/group.com.corvane.varion/Looks/Packs/Travel");
    ASSERT_TRUE(QDir().mkpath(pack));
    QFile source(qEnvironmentVariable("RV_BUNDLE_DIR") + QStringLiteral("/Resources/Presets/Film/Faded Film.crvlook"));
    ASSERT_TRUE(source.open(QIODevice::ReadOnly)) << source.fileName().toStdString();
    QString look = QString::fromUtf8(source.readAll());
    look.replace(QStringLiteral("<string>Faded Film</string>"), QStringLiteral("<string>Harbour Light</string>"));
    look.replace(QRegularExpression(QStringLiteral("<key>UUID</key>\\s*<string>[^<]*</string>")),
                 QStringLiteral("<key>UUID</key>\n\t<string>5B0C6A0E-2D2B-4E55-9C39-3A51D3C7A001</string>"));
    QFile copy(pack + QStringLiteral("/Harbour Light.crvlook"));
    ASSERT_TRUE(copy.open(QIODevice::WriteOnly));
    copy.write(look.toUtf8());
    copy.close();

    start();
    const auto groupButton = editor.waitForBox(QStringLiteral("looks panel: "), QStringLiteral("groupButton"));
    ASSERT_TRUE(groupButton) << editor.log().toStdString();
    const QString badgeShown = QStringLiteral("group button delete badge shown");
    // An application group's button has no badge.
    editor.moveTo(groupButton->center(), 0.8);
    EXPECT_EQ(editor.logCount(badgeShown), 0);

    const auto travel = openPickerAt(editor, *groupButton, QStringLiteral("Travel"));
    ASSERT_TRUE(travel) << editor.log().toStdString();
    editor.clickAt(travel->center(), {}, 1);
    // After the application's five groups: 4 + 5.
    ASSERT_TRUE(editor.waitForLog(QStringLiteral("look group 9 shown with 1 looks"), 10)) << editor.log().toStdString();
    editor.moveTo(groupButton->center() + QPoint(0, 40), 0.3);
    editor.moveTo(groupButton->center(), 0.8);
    ASSERT_TRUE(editor.waitForLog(badgeShown, 5)) << editor.log().toStdString();
    editor.screenshot(QStringLiteral("looks-groups-pack-badge.png"));

    // The badge: 11 points square, 4 in from the button's top-right corner.
    const QPoint badge(groupButton->right() - 4 - 5, groupButton->top() + 4 + 5);
    const QString asked = QStringLiteral("looks: asking to remove the group Travel");
    editor.clickAt(badge, {}, 1);
    ASSERT_TRUE(editor.waitForLog(asked, 5)) << editor.log().toStdString();
    editor.screenshot(QStringLiteral("looks-groups-pack-remove-asked.png"));
    editor.key(QStringLiteral("Escape"), 1);
    EXPECT_TRUE(QDir(pack).exists()) << "cancelled: the pack stays";

    editor.moveTo(groupButton->center() + QPoint(0, 40), 0.3);
    editor.moveTo(groupButton->center(), 0.8);
    editor.clickAt(badge, {}, 1);
    ASSERT_TRUE(editor.waitForLogCount(asked, 2, 5)) << editor.log().toStdString();
    editor.key(QStringLiteral("Return"), 1);
    EXPECT_TRUE(editor.waitUntil([&] { return !QDir(pack).exists(); }, 5)) << "Yes removes the pack";
    editor.settle(1);
    editor.screenshot(QStringLiteral("looks-groups-pack-removed.png"));
    editor.terminate(3);
}

} // namespace
