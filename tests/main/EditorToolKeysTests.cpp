// The bracket keys of the painting tools as a new user meets them: in dodge and burn, Shift with a
// bracket steps the strength shown on the bar, and the softness stays where it was.
#include "EditorProcess.h"
#include "Screenshots.h"
#include "TestPaths.h"

#include <gtest/gtest.h>

namespace {

class EditorToolKeys : public EditorOnScreenTest {
protected:
    QString lastValues() const { return dodgeAndBurnValues(editor); }
};

TEST_F(EditorToolKeys, ShiftWithABracketStepsTheDodgeAndBurnStrengthNotTheSoftness)
{
    const QString photo = home.path() + QStringLiteral("/photo.jpg");
    ASSERT_TRUE(writeFlatPhoto(photo, QStringLiteral("#808080"), QSize(900, 600)));
    ASSERT_TRUE(editor.openOnScreen({photo})) << editor.log().toStdString();
    const QRect canvas = editor.leftOfPanel();
    ASSERT_FALSE(canvas.isEmpty()) << editor.log().right(3000).toStdString();
    ASSERT_TRUE(openDodgeAndBurnBar(editor)) << editor.log().right(4000).toStdString();
    ASSERT_EQ(lastValues(), QStringLiteral("size 100, strength 50%, softness 100%, dodgeButton")) << lastValues().toStdString();

    // The pointer rests on the picture, as it would while painting.
    editor.moveTo(canvas.center());
    editor.settle(0.4);
    struct Step { const char* keys; const char* values; };
    const Step steps[] = {
        {"shift+bracketright", "size 100, strength 55%, softness 100%, dodgeButton"},
        {"shift+bracketright", "size 100, strength 60%, softness 100%, dodgeButton"},
        {"shift+bracketleft", "size 100, strength 55%, softness 100%, dodgeButton"},
        {"bracketright", "size 112, strength 55%, softness 100%, dodgeButton"},   // plain: the size
    };
    for (const Step& step : steps) {
        editor.key(QString::fromLatin1(step.keys), 0.4);
        EXPECT_EQ(lastValues(), QString::fromLatin1(step.values)) << step.keys << ": " << lastValues().toStdString();
    }
    editor.screenshot(QStringLiteral("toolkeys-dodgeburn-strength.png"));

    editor.requestTermination();
    editor.waitForWindowCount(2);
    editor.waitForExit(15);
}

} // namespace
