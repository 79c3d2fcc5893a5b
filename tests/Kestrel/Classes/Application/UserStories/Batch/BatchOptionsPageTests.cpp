// The batch options page without a screen: the rules of its fields, which record counts as
// unchanged, the settings request, the naming letters, and the presets' matching and naming.
#include "Application/UserStories/Batch/RVBatchOptionFieldRules.h"
#include "Application/UserStories/Batch/RVCorvaneBatchOptionsViewController.h"
#include "RVCore/Protocols/RVPresetModelProtocol.h"
#include "RVCore/RVPresetService.h"
#include "TestPaths.h"

#include <QComboBox>
#include <QFileInfo>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

namespace {

using namespace RVBatchOptionFieldRules;

// The rules are called here as plain functions on text, with no widget involved. The return value
// is what gets stored, and a separate flag or text tells what the field does with the typing.
TEST(BatchOptionFields, SizesCountersAndResolutionStayInRange)
{
    struct EdgeCase {
        const char* text;
        double stored;
        bool red;
    };
    // Text above the range is stored as 15000 and text below it as 50, both red. Empty and
    // non-numeric text also end as 50. The upper limit itself, "15000", is still in range and not
    // red.
    for (const EdgeCase& c : {EdgeCase{"20000", 15000, true}, EdgeCase{"10", 50, true}, EdgeCase{"2048", 2048, false},
                              EdgeCase{"", 50, true}, EdgeCase{"abc", 50, true}, EdgeCase{"15000", 15000, false}}) {
        const Edge e = edge(QString::fromLatin1(c.text));
        EXPECT_EQ(e.stored, c.stored) << c.text;
        EXPECT_EQ(e.outOfRange, c.red) << c.text;
    }
    // Each side is limited on its own: 20000 falls to 15000 while 10.7 rises to 50. In the next
    // check 800.9 loses its fraction and becomes 800 instead of rounding up to 801.
    EXPECT_EQ(box(QStringLiteral("20000"), QStringLiteral("10.7")), QSizeF(15000, 50));
    EXPECT_EQ(box(QStringLiteral("800.9"), QStringLiteral("600")), QSizeF(800, 600));
    EXPECT_TRUE(endsAsOne(QString()));
    EXPECT_TRUE(endsAsOne(QStringLiteral("-3")));
    EXPECT_FALSE(endsAsOne(QStringLiteral("7")));

    struct CounterCase {
        const char* text;
        std::int64_t value;
        const char* shown;
    };
    // The value and the text can differ. "12ab" counts as 12 but stays on show as typed, while
    // "0", "" and "abc" count as 1 and have their text replaced by "1".
    for (const CounterCase& c : {CounterCase{"0", 1, "1"}, CounterCase{"", 1, "1"}, CounterCase{"abc", 1, "1"},
                                 CounterCase{"12", 12, "12"}, CounterCase{"12ab", 12, "12ab"}}) {
        QString shown;
        EXPECT_EQ(counter(QString::fromLatin1(c.text), &shown), c.value) << c.text;
        EXPECT_EQ(shown, QString::fromLatin1(c.shown)) << c.text;
    }

    // 300 per inch shows as 118 per centimetre, and 118 per centimetre is 300 per inch again.
    EXPECT_EQ(shownResolution(300, 1), QStringLiteral("118"));
    // 118 × 2.54 is 299.72, so the result has to be rounded to the nearest whole number. Cutting
    // the fraction would give 299, and a value shown and read back would drift.
    EXPECT_EQ(storedResolution(118, 1), 300);
    EXPECT_EQ(shownResolution(300, 0), QStringLiteral("300"));
    // 1 × 2.54 is 2.54, which rounds to 3.
    EXPECT_EQ(storedResolution(1, 1), 3);   // a cleared field ends as 1 per centimetre
}

TEST(BatchOptions, AnUntouchedRecordEqualsAFreshOneAndLettersChangeTheName)
{
    RVBatchOptions page = RVBatchOptions::newBatchOptions();
    // An empty look, an amount of 1.0 and a resolution of 300 express no choice, so a record
    // holding just these must still count as unchanged.
    page.imageProcessingSettings = {{kRVBatchSettingsPresetGroupId, QString()}, {kRVBatchSettingsPresetUUID, QString()},
                                    {kRVBatchSettingsPresetAmount, 1.0}, {kRVCorvaneBatchSettingsResolution, 300.0}};
    EXPECT_TRUE(page.sameSettings(RVBatchOptions::newBatchOptions()));
    page.imageProcessingSettings[kRVCorvaneBatchSettingsSharpeningLevel] = 1;
    EXPECT_FALSE(page.sameSettings(RVBatchOptions::newBatchOptions()));

    RVBatchOptions o;
    o.prefixNamingOptions.stringValue = QStringLiteral("x_");
    // The number put in place of "#" is the start plus the index: 7 with index 1 gives 8, so index
    // 0 would get 7 itself.
    o.suffixNamingOptions = {QStringLiteral("_#"), 7};
    EXPECT_EQ(o.properFileNameFromName(QStringLiteral("Alpha"), 1), QStringLiteral("x_Alpha_8"));
    o.lettersCase = RVBatchOptions::LettersUpper;
    // The letters choice applies to the finished name, so the prefix changes along with the
    // original name.
    EXPECT_EQ(o.properFileNameFromName(QStringLiteral("Alpha"), 1), QStringLiteral("X_ALPHA_8"));
    o.lettersCase = RVBatchOptions::LettersLower;
    EXPECT_EQ(o.properFileNameFromName(QStringLiteral("Alpha"), 1), QStringLiteral("x_alpha_8"));
    // The choice has to survive the trip through the property list, or a record read back would
    // name its outputs differently.
    EXPECT_EQ(RVBatchOptions::fromPropertyList(o.toPropertyList()).lettersCase, RVBatchOptions::LettersLower);
    EXPECT_FALSE(o.sameSettings(RVBatchOptions()));
}

class BatchOptionsPage : public testing::Test {
protected:
    // As a fixture member it is constructed before the test body and destroyed after it, so it
    // outlives each page made there.
    rvtest::ScopedHome home;
};

TEST_F(BatchOptionsPage, ASettingsRequestKeepsOnlyAStoredLook)
{
    RVCorvaneBatchOptionsViewController page;
    // Sharpening and resolution are set first so that the next request has something to drop.
    page.updateProcessingSettingsWithDictionary({{kRVCorvaneBatchSettingsSharpeningLevel, 2}, {kRVCorvaneBatchSettingsResolution, 72.0}});
    // No stored look has these identifiers, so both come back empty. The sharpening and resolution
    // keys are gone too: a request replaces the settings and does not merge into them.
    page.setBatchSettings({{kRVBatchSettingsPresetGroupId, QStringLiteral("nowhere")}, {kRVBatchSettingsPresetUUID, QStringLiteral("none")}});
    EXPECT_EQ(page.batchOptions().imageProcessingSettings,
              (QVariantMap{{kRVBatchSettingsPresetGroupId, QString()}, {kRVBatchSettingsPresetUUID, QString()}, {kRVBatchSettingsPresetAmount, 1.0}}));
    // The settings no longer hold a resolution, and the field then falls back to 300 instead of
    // keeping 72.
    EXPECT_EQ(page.findChild<QLineEdit*>(QStringLiteral("batchResolution"))->text(), QStringLiteral("300"));

    const auto looks = RVPresetService::allPresets();
    ASSERT_FALSE(looks.isEmpty()) << "the bundle's looks";
    const auto look = looks.first();
    // The request names no amount, and the page fills in 1.0.
    page.setBatchSettings({{kRVBatchSettingsPresetGroupId, look->groupIdentifier()}, {kRVBatchSettingsPresetUUID, look->uuid()}});
    EXPECT_EQ(page.batchOptions().presetUUID(), look->uuid());
    EXPECT_EQ(page.batchOptions().imageProcessingSettings.value(kRVBatchSettingsPresetAmount).toDouble(), 1.0);
    EXPECT_EQ(page.batchOptions().sharpeningLevel(), 0);
    // The group menu names the look's group and the look menu the look.
    EXPECT_TRUE(page.findChild<QComboBox*>(QStringLiteral("batchLook"))->isVisibleTo(&page));
    EXPECT_EQ(page.findChild<QComboBox*>(QStringLiteral("batchLook"))->currentText(), look->name());
    page.setBatchSettings({});
    // The page is never shown in this test, so isVisible() would be false either way.
    // isVisibleTo() tells whether the menu would appear along with the page.
    EXPECT_FALSE(page.findChild<QComboBox*>(QStringLiteral("batchLook"))->isVisibleTo(&page));
}

TEST_F(BatchOptionsPage, PresetsAreNamedInPlaceAndMatchOnlyUntilChangedBack)
{
    RVCorvaneBatchOptionsViewController page;
    // The fields below are given focus and typed into, and a widget in a hidden window cannot hold
    // the keyboard focus.
    page.show();
    auto* add = page.findChild<QPushButton*>(QStringLiteral("batchAddPreset"));
    auto* user = page.findChild<QListWidget*>(QStringLiteral("batchUserPresets"));
    auto* builtIn = page.findChild<QListWidget*>(QStringLiteral("batchBuiltInPresets"));
    ASSERT_TRUE(add && user && builtIn);
    ASSERT_GE(builtIn->count(), 3) << "the built-in presets";

    // Nothing changed: the add button only says so.
    add->click();
    // The event loop gets 50 ms, so a row added by a queued event would also be caught by the
    // count.
    QTest::qWait(50);
    EXPECT_EQ(user->count(), 0);

    // A named preset, then another that may not take its name, trailing spaces or not.
    page.findChild<QComboBox*>(QStringLiteral("batchResize"))->setCurrentIndex(1);   // long edge
    auto* longEdge = page.findChild<QLineEdit*>(QStringLiteral("batchLongEdge"));
    // Selecting everything makes the typed text replace the old. Without it, typing 900 into a
    // field that holds 1200 would mix the two numbers.
    auto type = [](QLineEdit* field, const QString& text) {
        field->setFocus();
        field->selectAll();
        QTest::keyClicks(field, text);
    };
    type(longEdge, QStringLiteral("1000"));
    ASSERT_TRUE(add->isEnabled());
    add->click();
    ASSERT_EQ(user->count(), 1);
    auto* cell = qobject_cast<RVCorvaneBatchOptionsPresetCellView*>(user->itemWidget(user->item(0)));
    ASSERT_TRUE(cell && cell->isEditing());
    // A new row opens in editing with a stock title, which the typed name then replaces.
    EXPECT_EQ(cell->title(), QStringLiteral("Preset name"));
    cell->titleField()->selectAll();
    QTest::keyClicks(cell->titleField(), QStringLiteral("Mine"));
    QTest::keyClick(cell->titleField(), Qt::Key_Return);
    EXPECT_FALSE(cell->isEditing());
    EXPECT_EQ(page.allPresets().last().options.name, QStringLiteral("Mine"));
    // Indexes run through the built-in presets first, so the first user preset has the index equal
    // to their count.
    EXPECT_EQ(page.selectedBatchPresetIdx(), builtIn->count());

    type(longEdge, QStringLiteral("1200"));
    add->click();
    ASSERT_EQ(user->count(), 2);
    auto* second = qobject_cast<RVCorvaneBatchOptionsPresetCellView*>(user->itemWidget(user->item(1)));
    ASSERT_TRUE(second);
    // The rule is asked directly here, without ending the editing. It ignores trailing spaces when
    // it compares names, and it refuses a blank name and one with a slash.
    EXPECT_FALSE(page.cellShouldEndEditing(second, QStringLiteral("Mine  ")));
    EXPECT_FALSE(page.cellShouldEndEditing(second, QStringLiteral("   ")));
    EXPECT_FALSE(page.cellShouldEndEditing(second, QStringLiteral("a/b")));
    EXPECT_TRUE(page.cellShouldEndEditing(second, QStringLiteral("Other")));
    // The same rule is now reached through the Return key.
    second->titleField()->setText(QStringLiteral("Mine"));
    QTest::keyClick(second->titleField(), Qt::Key_Return);
    EXPECT_TRUE(second->isEditing()) << "a taken name keeps the row in editing";
    second->titleField()->setText(QStringLiteral("Other"));
    QTest::keyClick(second->titleField(), Qt::Key_Return);
    EXPECT_FALSE(second->isEditing());

    // Deleting takes the file and the row.
    const QString otherFile = page.allPresets().last().filePath;
    // Without this check, the later one for a missing file would pass even if no file had ever
    // been written.
    ASSERT_TRUE(QFileInfo::exists(otherFile));
    // The row is looked up again instead of using the earlier pointer, which may no longer point
    // to a living widget.
    page.cellDidDelete(qobject_cast<RVCorvaneBatchOptionsPresetCellView*>(user->itemWidget(user->item(1))));   // the rows are made anew
    EXPECT_EQ(user->count(), 1);
    EXPECT_FALSE(QFileInfo::exists(otherFile));

    // Choosing "Mine", changing an option and changing it back selects nothing again.
    user->setCurrentRow(0);
    EXPECT_EQ(page.batchOptions().longEdge, 1000);
    EXPECT_EQ(page.selectedBatchPresetIdx(), builtIn->count());
    type(longEdge, QStringLiteral("900"));
    // With no row selected in the list, the page reports 255 as its index.
    EXPECT_EQ(page.selectedBatchPresetIdx(), 255);
    EXPECT_TRUE(user->selectedItems().isEmpty());
    EXPECT_TRUE(add->isEnabled());
    type(longEdge, QStringLiteral("1000"));
    EXPECT_EQ(page.selectedBatchPresetIdx(), 255);
    // And a built-in row lets go of the user's.
    user->setCurrentRow(0);
    // The two lists act as one choice, although each widget keeps a selection of its own.
    builtIn->setCurrentRow(0);
    EXPECT_TRUE(user->selectedItems().isEmpty());
}

} // namespace
