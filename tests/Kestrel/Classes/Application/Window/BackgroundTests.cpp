/*
 * Checks the background colour list with its remembered choice, the slot that hosts a preview
 * toolbar, the compare toolbar's two exclusive arrangements and the width of the split compare
 * label. The tests share no fixture: they build their widgets on the spot, and file work happens
 * in a temporary directory or under a ScopedHome. The compare toolbar is observed through a
 * delegate that logs its calls in order, so the tests see both what was announced and how often.
 */
#include "Backgrounds/RVBackgroundColors.h"
#include "Backgrounds/RVCompareAdditionalToolbar.h"
#include "Backgrounds/RVPreviewAdditionalToolbar.h"
#include "Backgrounds/RVSplitCompareLabel.h"

#include "RVFoundation/RVPropertyList.h"
#include "RVFoundation/RVUserDefaults.h"
#include "TestPaths.h"

#include <QDir>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

TEST(BackgroundColors, ColourTextsBecomeOpaqueColoursOrNone)
{
    struct Case {
        const char* text;
        QColor expected;
    };
    // A colour needs three numeric parts, with 255 accepted and 256 refused. Spaces around a part
    // are allowed, so " 38, 38 ,40" gives 38, 38, 40. Two parts, four parts, letters or an empty
    // text give an invalid QColor.
    const Case cases[] = {
        {"255,0,0", QColor(255, 0, 0)},
        {" 38, 38 ,40", QColor(38, 38, 40)},
        {"255,0", QColor()},
        {"1,2,3,4", QColor()},
        {"a,b,c", QColor()},
        {"256,0,0", QColor()},
        {"", QColor()},
    };
    for (const Case& c : cases) {
        const QColor color = RVBackgroundColors::colorFromText(c.text);
        // Validity is compared first because rgb() of an invalid QColor still returns a value,
        // that of black, and would not reveal a refusal.
        EXPECT_EQ(color.isValid(), c.expected.isValid()) << c.text;
        if (c.expected.isValid()) {
            EXPECT_EQ(color.rgb(), c.expected.rgb()) << c.text;
            EXPECT_EQ(color.alphaF(), 1.0) << c.text;
        }
    }
}

TEST(BackgroundColors, AListFileGivesOneEntryPerDictionaryInOrder)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("colors.plist");
    // The second entry's colour has two parts instead of three. It must stay in the list with its
    // name and an invalid colour; dropping it would shift the indices of later entries.
    ASSERT_TRUE(RVPropertyList::writeFile(
        path, QVariantList{QVariantMap{{"name", "Red"}, {"color", "255,0,0"}}, QVariantMap{{"name", "Half"}, {"color", "1,2"}}}));

    const auto items = RVBackgroundColors::readColorItems(path);
    ASSERT_EQ(items.size(), 2);
    EXPECT_EQ(items[0].name, "Red");
    EXPECT_EQ(items[0].color.rgb(), QColor(Qt::red).rgb());
    EXPECT_EQ(items[1].name, "Half");
    EXPECT_FALSE(items[1].color.isValid());

    // A missing file and a list file whose root is a dictionary both read as an empty list.
    EXPECT_TRUE(RVBackgroundColors::readColorItems(dir.filePath("missing.plist")).isEmpty());
    ASSERT_TRUE(RVPropertyList::writeFile(dir.filePath("dict.plist"), QVariantMap{{"name", "x"}}));
    EXPECT_TRUE(RVBackgroundColors::readColorItems(dir.filePath("dict.plist")).isEmpty());
}

TEST(BackgroundColors, TheRememberedChoiceStartsAtTheFirstEntryAndIsWrittenAtOnce)
{
    rvtest::ScopedHome home;
    // Reloaded after the home is set up, so that the index comes from this home's defaults and not
    // from values already in memory.
    RVUserDefaults::standard().reload();
    ASSERT_FALSE(RVBackgroundColors::colorItems().isEmpty());   // the bundle's list

    EXPECT_EQ(RVBackgroundColors::savedSelectedColorIndex(), 0);
    EXPECT_EQ(RVBackgroundColors::savedSelectedColor(), RVBackgroundColors::colorItems().first().color);

    RVBackgroundColors::saveSelectedColorIndex(2);
    // Reads the file itself instead of asking the defaults object, which shows that saving reached
    // the disk without a further call.
    const QVariantMap stored = RVPropertyList::readDictionary(RVUserDefaults::standard().filePath());
    EXPECT_EQ(stored.value(kRVSavedBackgroundColorIndexKey).toLongLong(), 2);
    EXPECT_EQ(RVBackgroundColors::savedSelectedColor(), RVBackgroundColors::colorItems()[2].color);

    // An index equal to the list's size is one past its last entry. The lookups must answer with
    // no item and an invalid colour instead of reading beyond the list.
    RVBackgroundColors::saveSelectedColorIndex(RVBackgroundColors::colorItems().size());
    EXPECT_FALSE(RVBackgroundColors::itemAtIndex(RVBackgroundColors::savedSelectedColorIndex()));
    EXPECT_FALSE(RVBackgroundColors::savedSelectedColor().isValid());
    RVUserDefaults::standard().reload();
}

TEST(PreviewAdditionalToolbar, TakesTheShownBarsHeightAndCollapsesOnHide)
{
    RVPreviewAdditionalToolbar slot;
    EXPECT_EQ(slot.height(), 0);

    QWidget bar;
    bar.resize(240, 30);
    // The slot grows from 0 to the bar's height of 30 while the bar keeps its width of 240, so the
    // bar is not stretched.
    slot.showView(&bar);
    EXPECT_EQ(slot.height(), 30);
    EXPECT_EQ(bar.parentWidget(), slot.view());
    EXPECT_EQ(bar.width(), 240);

    QWidget second;
    second.resize(100, 20);
    slot.showView(&second);   // without hide both stay
    EXPECT_EQ(bar.parentWidget(), slot.view());
    EXPECT_EQ(second.parentWidget(), slot.view());

    slot.hide();
    EXPECT_EQ(slot.height(), 0);
    EXPECT_EQ(bar.parentWidget(), nullptr);
    // Detached by hand, so that the slot holds neither bar when hide runs again.
    second.setParent(nullptr);
    slot.hide();   // empty: still collapsed
    EXPECT_EQ(slot.height(), 0);
}

struct RecordingCompareDelegate : RVCompareAdditionalToolbarDelegate {
    void curtainModeDidClick(bool on) override { calls.push_back(on ? "curtain on" : "curtain off"); }
    void verticalModeDidClick(bool on) override { calls.push_back(on ? "vertical on" : "vertical off"); }
    std::vector<std::string> calls;
};

TEST(CompareAdditionalToolbar, UpdateAnnouncesTheCurrentArrangement)
{
    struct Case {
        bool curtainPushed, verticalPushed;
        const char* announced;
    };
    // Vertical is announced when its button alone is pushed. With both or neither pushed, the
    // curtain arrangement wins.
    const Case cases[] = {
        {false, false, "curtain on"},
        {true, false, "curtain on"},
        {true, true, "curtain on"},
        {false, true, "vertical on"},
    };
    for (const Case& c : cases) {
        RVCompareAdditionalToolbar bar;
        RecordingCompareDelegate delegate;
        bar.setDelegate(&delegate);
        bar.curtainButton()->setPushed(c.curtainPushed);
        bar.verticalModeButton()->setPushed(c.verticalPushed);
        bar.update();
        ASSERT_EQ(delegate.calls.size(), 1u);
        EXPECT_EQ(delegate.calls[0], c.announced);
        // With neither button pushed beforehand, update must also push the curtain button, or the
        // bar would show something other than what it announced.
        if (std::string(c.announced) == "curtain on") {
            EXPECT_TRUE(bar.curtainButton()->pushed());
        }
    }
}

TEST(CompareAdditionalToolbar, ChoosingOneArrangementDisablesItAndFreesTheOther)
{
    RVCompareAdditionalToolbar bar;
    RecordingCompareDelegate delegate;
    bar.setDelegate(&delegate);

    // The chosen button is disabled, so a second click cannot switch its arrangement off; the way
    // out is the other button, which stays enabled and unpushed.
    bar.verticalModeButton()->click();
    EXPECT_FALSE(bar.verticalModeButton()->isEnabled());
    EXPECT_TRUE(bar.curtainButton()->isEnabled());
    EXPECT_FALSE(bar.curtainButton()->pushed());

    bar.curtainButton()->click();
    EXPECT_FALSE(bar.curtainButton()->isEnabled());
    EXPECT_TRUE(bar.verticalModeButton()->isEnabled());
    EXPECT_FALSE(bar.verticalModeButton()->pushed());
    // A switch is one call: the arrangement being left gets no "off" announcement.
    EXPECT_EQ(delegate.calls, (std::vector<std::string>{"vertical on", "curtain on"}));
}

TEST(SplitCompareLabel, IsTheTitleWidthPlus46)
{
    std::unique_ptr<RVSplitCompareLabel> label(RVSplitCompareLabel::loadFromXibWithTitle("Before"));
    // Measured with the label's own font, so the check holds whatever font the platform supplies.
    // A title 40 pixels wide would give a constraint of 86.
    const int titleWidth = label->titleField()->fontMetrics().horizontalAdvance("Before");
    EXPECT_EQ(label->widthConstraint(), titleWidth + 46);
    EXPECT_EQ(label->titleField()->text(), "Before");
    EXPECT_TRUE(label->imageView()->pixmap().isNull());
}

} // namespace
