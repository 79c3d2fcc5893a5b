// What the validator enables and how it titles command items, over the document's state.
#include "CommandFixture.h"

#include "Application/Commands/RVControlValidation.h"
#include "Application/Commands/RVProgressCoordinator.h"
#include "Application/Commands/RVUIValidatorKeyEquivalent.h"
#include "Service/Settings/RVEraseSettings.h"
#include "Service/Settings/RVToolSettings.h"

#include <QAction>
#include <QLocale>

namespace rvtest {
namespace {

using testing::NiceMock;
using testing::Return;

using Validation = CommandTest;

TEST_F(Validation, UndoIsTitledWithTheStepItUndoesAndPlainWithNoHistory)
{
    // An unprogrammed mock answers false, 0 and an empty string, which here stands for a document
    // with nothing to undo.
    auto history = std::make_shared<NiceMock<MockHistoryManager>>();
    document->setHistoryManager(history);
    EXPECT_EQ(validator().titleMark(RVUIIdUndo), QStringLiteral("Undo"));
    EXPECT_FALSE(validator().enabledMark(RVUIIdUndo));
    // The answers change while the validator and the document stay the same, so the new title
    // shows that the history is asked on each call and not remembered. Level 2 is named "Crop",
    // hence "Undo Crop".
    ON_CALL(*history, canUndo()).WillByDefault(Return(true));
    ON_CALL(*history, currentLevelOfHistory()).WillByDefault(Return(2));
    ON_CALL(*history, actionNameOfLevel(2)).WillByDefault(Return(QStringLiteral("Crop")));
    EXPECT_EQ(validator().titleMark(RVUIIdUndo), QStringLiteral("Undo Crop"));
    EXPECT_TRUE(validator().enabledMark(RVUIIdUndo));
    // canRedo was never programmed, so Redo keeps its plain title although there is now a step to
    // undo.
    EXPECT_EQ(validator().titleMark(RVUIIdRedo), QStringLiteral("Redo"));
}

TEST_F(Validation, TheRulesComeFirstAndTheFilterCatalogueNeedsTheAdjustmentsPanel)
{
    EXPECT_TRUE(validator().enabledMark(RVUIIdChangeFilterCatalogVisibility));
    state->setAdjustersVisible(false);
    EXPECT_FALSE(validator().enabledMark(RVUIIdChangeFilterCatalogVisibility));
    // The rule names hand mode. There the command is hidden, and a hidden command is also
    // disabled; asked for crop mode, the same command is enabled because the rule does not reach
    // it.
    setRules(rule(QStringLiteral("RVUIIdSingleViewMode"), QStringLiteral("RVModeHand"), QStringLiteral("1.hidden")));
    EXPECT_TRUE(validator().hiddenMark(RVUIIdSingleViewMode));
    EXPECT_FALSE(validator().enabledMark(RVUIIdSingleViewMode));
    EXPECT_TRUE(validator().enabledMarkForMode(RVUIIdSingleViewMode, RVModeCrop));
    // The mark that stands for no command is answered with no.
    EXPECT_FALSE(validator().enabledMark(RVUIIdNotFound));
}

TEST_F(Validation, MaskCommandsLookAtTheObjectThenTheEditedThenTheActiveLayer)
{
    // The two layers differ in one point, that `active` has a mask and `edited` has none, so each
    // answer tells which layer was asked.
    auto active = std::make_shared<NiceMock<MockLayer>>();
    auto edited = std::make_shared<NiceMock<MockLayer>>();
    ON_CALL(*active, hasMask()).WillByDefault(Return(true));
    processor->setLayers({active, edited});
    processor->setActiveLayer(active);
    EXPECT_TRUE(validator().enabledMark(RVUIIdMaskClear));
    // The edited layer now wins over the active one, and the command goes off although the active
    // layer still has its mask.
    processor->setEditedLayer(edited);
    EXPECT_FALSE(validator().enabledMark(RVUIIdMaskClear));
    // An object passed in wins over both. The cast to RVLayerPtr matters, because QVariant stores
    // the exact static type and would otherwise hold a pointer to the mock class.
    EXPECT_TRUE(validator().enabledMarkWithObject(RVUIIdMaskClear, QVariant::fromValue(RVLayerPtr(active))));
}

TEST_F(Validation, ADodgeAndBurnLayerDisablesTheLayerCommandsButNotResetAndFullScreen)
{
    auto dodge = std::make_shared<NiceMock<MockLayer>>();
    ON_CALL(*dodge, identifier()).WillByDefault(Return(RVUIValidator::kDodgeBurnLayerIdentifier));
    // With a mask present, a missing mask cannot be the reason for a refusal, which leaves the
    // layer's identifier.
    ON_CALL(*dodge, hasMask()).WillByDefault(Return(true));
    const QVariant object = QVariant::fromValue(RVLayerPtr(dodge));
    for (std::int64_t mark : {RVUIIdMaskClear, RVUIIdMaskEnable, RVUIIdMaskPaste, RVUIIdLayerDelete, RVUIIdMaskFill})
        EXPECT_FALSE(validator().enabledMarkWithObject(mark, object)) << mark;
    for (std::int64_t mark : {RVUIIdFilterReset, RVUIIdToggleFullScreen, RVUIIdToggleFullScreenPreview})
        EXPECT_TRUE(validator().enabledMarkWithObject(mark, object)) << mark;
}

TEST_F(Validation, BrushLimitsFollowTheCurrentModeWhateverModeIsAsked)
{
    // 200 is the top of the clone brush's range. It does not count while another mode is current,
    // even when the question names clone mode; once clone is current it counts even when the
    // question names hand mode.
    state->cloneAndStampSettings().setBrushRadius(200);
    EXPECT_TRUE(validator().enabledMarkForMode(RVUIIdBrushSizeInc, RVModeClone));
    state->forceTransit(RVModeClone);
    EXPECT_FALSE(validator().enabledMarkForMode(RVUIIdBrushSizeInc, RVModeHand));
    EXPECT_TRUE(validator().enabledMark(RVUIIdBrushSizeDec));
    state->forceTransit(RVModeErase);
    // 10 is the bottom of the erase brush's range, so the brush cannot be made smaller.
    state->eraseSettings().setBrushRadius(10);
    EXPECT_FALSE(validator().enabledMark(RVUIIdBrushSizeDec));
}

TEST_F(Validation, KeyEquivalentsInEnglishAndGerman)
{
    using namespace RVUIValidatorKeyEquivalent;
    // A default-constructed QLocale takes the current default, which is process-wide and so has to
    // be put back at the end. The checks in between are EXPECTs, so a failed one does not jump
    // over that last line.
    const QLocale saved;
    QLocale::setDefault(QLocale(QLocale::English));
    EXPECT_EQ(validator().keyEquivalentMark(RVUIIdMaskInvert), QStringLiteral("i"));
    // Character 8 is backspace.
    EXPECT_EQ(validator().keyEquivalentMark(RVUIIdMaskClear), QString(QChar(8)));
    EXPECT_EQ(localizedKeyEquivalent(QStringLiteral("["), RVMenuItemAction::RotateLeft), QStringLiteral("["));
    QLocale::setDefault(QLocale(QLocale::German));
    // A German keyboard has ü and + where an American one has the brackets, and ö in place of the
    // semicolon, so the equivalents move to the keys in the same position.
    EXPECT_EQ(validator().keyEquivalentMark(RVUIIdBrushSizeDec), QStringLiteral("\u00fc"));
    EXPECT_EQ(validator().keyEquivalentMark(RVUIIdBrushSizeInc), QStringLiteral("+"));
    EXPECT_TRUE(validator().keyEquivalentMark(RVUIIdMaskClear).isEmpty());
    // The action matters as well as the character. Rotation gets comma and period, so it does not
    // collide with the brush size, which already has the bracket positions.
    EXPECT_EQ(localizedKeyEquivalent(QStringLiteral("["), RVMenuItemAction::RotateLeft), QStringLiteral(","));
    EXPECT_EQ(localizedKeyEquivalent(QStringLiteral("]"), RVMenuItemAction::RotateRight), QStringLiteral("."));
    EXPECT_EQ(localizedKeyEquivalent(QStringLiteral("]"), RVMenuItemAction::Other), QStringLiteral("+"));
    EXPECT_EQ(localizedKeyEquivalent(QStringLiteral(";"), RVMenuItemAction::Other), QStringLiteral("\u00f6"));
    QLocale::setDefault(saved);
}

TEST_F(Validation, TheProgressRuleCannotBeAddressedSoProgressShowsWhileThereIsADocument)
{
    RVProgressCoordinator coordinator(document);
    EXPECT_TRUE(coordinator.shouldShowProgressForWindow(&window, QString()));
    // A coordinator made without a document answers no to the very same question.
    RVProgressCoordinator orphan;
    EXPECT_FALSE(orphan.shouldShowProgressForWindow(&window, QString()));
}

TEST_F(Validation, ACommandControlTakesItsStatesFromItsIdentifier)
{
    QAction undo;
    // The two controls carry their identifier in different places, one in the rvIdentifier
    // property and one in the object name, and validate has to find both.
    undo.setProperty("rvIdentifier", QStringLiteral("RVUIIdUndo"));
    QAction fit;
    fit.setObjectName(QStringLiteral("RVUIIdZoomFit"));
    setRules(rule(QStringLiteral("RVUIIdZoomFit"), QStringLiteral("RVModeHand"), QStringLiteral("1.hidden")));
    RVControlValidation::validate(&undo, &validator());
    RVControlValidation::validate(&fit, &validator());
    EXPECT_FALSE(undo.isEnabled());   // nothing to undo
    EXPECT_TRUE(undo.isVisible());
    EXPECT_FALSE(fit.isEnabled());
    EXPECT_FALSE(fit.isVisible());

    // Without a document's validator a control is disabled and shown.
    RVControlValidation::validate(&fit, nullptr);
    // The call before left this control hidden. That it is visible again shows that validate sets
    // both states on every run and does not leave an old one behind.
    EXPECT_FALSE(fit.isEnabled());
    EXPECT_TRUE(fit.isVisible());
}

TEST(ValidatorWithoutDocument, AnswersNoAndNothing)
{
    // With no document behind it, the validator answers false to yes-or-no questions and gives an
    // empty title, so callers can ask without checking first.
    RVUIValidator validator;
    EXPECT_FALSE(validator.enabledMark(RVUIIdZoomFit));
    EXPECT_FALSE(validator.hiddenMark(RVUIIdZoomFit));
    EXPECT_TRUE(validator.titleMark(RVUIIdMaskClear).isEmpty());
}

} // namespace
} // namespace rvtest
