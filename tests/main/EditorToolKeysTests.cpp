// The bracket keys of the painting tools as a new user meets them: in dodge and burn, Shift with a
// bracket steps the strength shown on the bar, and the softness stays where it was.
#include "EditorProcess.h"
#include "Screenshots.h"
#include "TestPaths.h"

#include <QProcess>

#include <gtest/gtest.h>

namespace {

const QString kShown = QStringLiteral("full preview shown");
const QString kCatalogue = QStringLiteral("catalogue rows: ");
const QString kRows = QStringLiteral("filter rows: ");
const QString kControls = QStringLiteral("toning controls: ");
const QString kBar = QStringLiteral("dodge and burn bar: ");
const QString kValues = QStringLiteral("dodge and burn values: ");

class EditorToolKeys : public testing::Test {
protected:
    void SetUp() override
    {
        if (!hasDisplay())
            GTEST_SKIP() << "no display (the _X11 run has one)";
    }
    void key(const QString& name)
    {
        editor.xdotool({QStringLiteral("key"), name});
        editor.settle(0.4);
    }
    QString lastValues() const { return editor.lastLoggedLine(kValues).trimmed(); }

    rvtest::ScopedHome home;
    EditorProcess editor;
};

TEST_F(EditorToolKeys, ShiftWithABracketStepsTheDodgeAndBurnStrengthNotTheSoftness)
{
    const QString photo = home.path() + QStringLiteral("/photo.jpg");
    ASSERT_EQ(QProcess::execute(QStringLiteral("convert"), {QStringLiteral("-size"), QStringLiteral("900x600"),
                                                            QStringLiteral("xc:#808080"), photo}),
              0);
    editor.start({photo}, QStringLiteral("xcb"), QStringLiteral("debug"));
    ASSERT_TRUE(editor.waitForLog(kShown, 60)) << editor.log().toStdString();
    ASSERT_TRUE(editor.waitForWindowCount(1));
    editor.settle(1.5);
    const QRect frame = editor.windowGeometry(editor.visibleWindows().value(0));

    // Dodge & Burn from the catalogue, then its Paint button.
    const auto filterRows = editor.lastLoggedBoxes(kRows);
    ASSERT_FALSE(filterRows.isEmpty()) << editor.log().right(3000).toStdString();
    const QRect first = filterRows.first().second;
    const int catalogueLines = editor.logCount(kCatalogue);
    editor.clickAt(addFiltersPoint(editor, first));
    ASSERT_TRUE(editor.waitForLogCount(kCatalogue, catalogueLines + 1, 10));
    editor.xdotool({QStringLiteral("type"), QStringLiteral("--delay"), QStringLiteral("60"), QStringLiteral("dodge")});
    editor.settle(0.5);
    std::optional<QRect> row;
    for (int i = 0; i < 40 && !row; ++i, editor.settle(0.25))
        row = lastNamed(editor.lastLoggedBoxes(kCatalogue), QStringLiteral("Dodge & Burn"));
    ASSERT_TRUE(row) << editor.log().right(3000).toStdString();
    const int rows = editor.logCount(kRows);
    editor.clickAt(row->center());
    ASSERT_TRUE(editor.waitForLogCount(kRows, rows + 1, 15));
    key(QStringLiteral("Escape"));
    editor.settle(1.0);
    const int logged = editor.logCount(kControls);
    editor.moveTo(QPoint(first.center().x(), frame.y() + frame.height() * 6 / 10));
    for (int i = 0; i < 25; ++i)
        editor.xdotool({QStringLiteral("click"), QStringLiteral("5")});
    editor.waitForLogCount(kControls, logged + 1, 10);
    editor.settle(1.0);
    const auto paint = lastNamed(editor.lastLoggedBoxes(kControls), QStringLiteral("DodgeBurn/operation"));
    ASSERT_TRUE(paint) << editor.log().right(4000).toStdString();
    const int bars = editor.logCount(kBar);
    editor.clickAt(paint->center());
    ASSERT_TRUE(editor.waitForLogCount(kBar, bars + 1, 10)) << editor.log().right(3000).toStdString();
    editor.settle(1.0);
    ASSERT_EQ(lastValues(), QStringLiteral("size 100, strength 50%, softness 100%, dodgeButton")) << lastValues().toStdString();

    // The pointer rests on the picture, as it would while painting.
    editor.moveTo(QPoint(frame.x() + (first.left() - frame.x()) / 2, frame.y() + frame.height() / 2));
    editor.settle(0.4);
    struct Step { const char* keys; const char* values; };
    const Step steps[] = {
        {"shift+bracketright", "size 100, strength 55%, softness 100%, dodgeButton"},
        {"shift+bracketright", "size 100, strength 60%, softness 100%, dodgeButton"},
        {"shift+bracketleft", "size 100, strength 55%, softness 100%, dodgeButton"},
        {"bracketright", "size 112, strength 55%, softness 100%, dodgeButton"},   // plain: the size
    };
    for (const Step& step : steps) {
        key(QString::fromLatin1(step.keys));
        EXPECT_EQ(lastValues(), QString::fromLatin1(step.values)) << step.keys << ": " << lastValues().toStdString();
    }
    editor.screenshot(QStringLiteral("toolkeys-dodgeburn-strength.png"));

    editor.requestTermination();
    editor.waitForWindowCount(2);
    editor.waitForExit(15);
}

} // namespace
