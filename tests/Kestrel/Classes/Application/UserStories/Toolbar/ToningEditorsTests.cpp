// The split toning, bi-colour, vignette, skin softener, sky enhancer and texture editors on a real
// document: what each control writes into the engine's parameters, and the canvas picks that end
// their tuning modes.
#include "PanelTestSupport.h"
#include "RVCore/RVCoreMocks.h"

#include "Controllers/CustomEffectViewControllers/Toning/RVBiColorPresets.h"
#include "Controllers/CustomEffectViewControllers/Toning/RVBiColorToningViewController.h"
#include "Controllers/CustomEffectViewControllers/Toning/RVSkinSoftenerEffectViewController.h"
#include "Controllers/CustomEffectViewControllers/Toning/RVSkyEnhancerEffectViewController.h"
#include "Controllers/CustomEffectViewControllers/Toning/RVSplitToningEffectViewController.h"
#include "Controllers/CustomEffectViewControllers/Toning/RVTextureEffectViewController.h"
#include "Controllers/CustomEffectViewControllers/Toning/RVVignetteEffectViewController.h"

#include "Application/Document/Model/RVDocument.h"
#include "Common/Helpers/RVQueValidateURLs.h"
#include "RVCore/Protocols/RVEffectParameterProtocol.h"
#include "RVCore/Protocols/RVHistoryManagerProtocol.h"
#include "RVCore/Protocols/RVImageEffectProtocol.h"
#include "RVCore/RVCoreNotifications.h"
#include "RVServices/Views/RVAbstractButton.h"
#include "Service/Protocols/RVModes.h"
#include "Service/Protocols/RVUIReactionProtocol.h"
#include "Service/Services/RVAppStateService.h"
#include "Service/Settings/RVFilterSettings.h"
#include "Service/Settings/RVFilterSettingsNotifications.h"

#include <QCoreApplication>
#include <QDir>
#include <QImage>
#include <QThread>

#include <gmock/gmock.h>

namespace {

// The document's command path, reduced to the Esc command the editors send.
class EscReaction : public RVUIReactionProtocol {
public:
    // The weak pointer keeps this object, which the document factory hands out, from extending the
    // life of the state service.
    explicit EscReaction(std::weak_ptr<RVAppStateService> state) : m_state(std::move(state)) {}
    std::uint64_t currentMode() const override { return 0; }
    bool reactionMarkForMode(std::int64_t mark, std::uint64_t, bool, const QVariant&) override
    {
        // Mark 193 alone has an effect, and every mark is still answered with true. If the state
        // service is already gone, the lock gives null and the command does nothing.
        if (const auto state = m_state.lock(); state && mark == 193)
            state->reactionRVUIIdEscReaction();
        return true;
    }
    bool reactionIdentifierForMode(const QString&, std::uint64_t, bool, const QVariant&) override { return false; }
    bool reactionEffectIdentifier(const QString&, const QString&, double) override { return false; }
    bool reactionResetParameter(const QString&, const QString&) override { return false; }

private:
    std::weak_ptr<RVAppStateService> m_state;
};

// Shared ground for the editor tests: one new filter, the editor bound to it, and helpers that
// read the parameters straight from the filter's first effect. Expectations therefore look at the
// engine's side and not at the editor's own copy.
class ToningEditors : public PanelTest {
protected:
    void SetUp() override
    {
        PanelTest::SetUp();
        // A fatal failure in the base SetUp returns from that function alone, so without this
        // check the lines below would go on with a half-built document.
        if (HasFatalFailure())
            return;
        state = document->appStateService();
        ASSERT_TRUE(state);
        reaction = std::make_shared<EscReaction>(state);
        // Every request gets the same reaction object, so an Esc sent by an editor reaches the
        // state service the tests inspect. The factory is shared, and the lambda holds this
        // fixture's address.
        RVDocumentFactory::shared().makeReaction = [this](RVDocument&) { return reaction; };
        // Starting from the hand mode gives the later checks that a tuning mode was entered or
        // left a known starting point.
        go(RVModeHand);
    }
    void TearDown() override
    {
        // The texture test installs a presenter that captures a local list by reference, so it
        // must not outlive that test.
        RVQueValidateURLs::setAlertPresenter({});
        // Released before the base tears down, because this shared pointer would otherwise keep
        // the state service alive during it.
        state.reset();
        PanelTest::TearDown();
    }

    // An editor of a new filter of the layer identifier, shown.
    template <class Editor>
    std::unique_ptr<Editor> editorFor(const QString& layerIdentifier)
    {
        // The fixture remembers the filter, so parameter() and value() refer to the editor made
        // last. The queue is drained once after adding the filter and once after showing the view,
        // so neither leaves pending work to the test.
        filter = addFilter(layerIdentifier);
        RVScheduler::main().runUntilIdle();
        auto editor = std::make_unique<Editor>();
        auto model = std::make_shared<RVEffectViewModel>(document);
        model->setEffect(filter->effects().value(0));
        model->setLayer(filter);
        editor->setViewModel(model);
        editor->view()->resize(300, 240);
        editor->view()->show();
        RVScheduler::main().runUntilIdle();
        return editor;
    }
    // Needs a filter with at least one effect, so call it after editorFor() or after setting the
    // filter by hand.
    RVEffectParameterPtr parameter(const QString& id) const { return filter->effects().value(0)->parameterWithIdentifier(id); }
    // A missing parameter reads as -1, a value no test here expects, so a wrong identifier fails
    // the comparison instead of dereferencing null.
    double value(const QString& id) const { return parameter(id) ? parameter(id)->value() : -1; }
    void go(std::uint64_t mode)
    {
        // The queue runs before returning, so the caller can read the new mode at once.
        state->transitStartWithRelease(mode);
        RVScheduler::main().runUntilIdle();
    }

    RVLayerPtr filter;
    std::shared_ptr<RVAppStateService> state;
    std::shared_ptr<EscReaction> reaction;
};

TEST(SplitToningSwatches, FollowHueAndSaturation)
{
    using E = RVSplitToningEffectViewController;
    // Both ends of the hue track are the same red.
    EXPECT_EQ(E::swatchColor(360, 360, 80, 100).rgb(), E::swatchColor(0, 360, 80, 100).rgb());
    // No saturation: brightness 0.1 whatever the hue.
    for (double hue : {0.0, 120.0, 300.0}) {
        // The arguments are hue, its maximum, saturation and its maximum: 120 of 360 is a third of
        // the circle, and 0 of 100 is no saturation at all.
        const QColor c = E::swatchColor(hue, 360, 0, 100);
        EXPECT_NEAR(c.valueF(), 0.1, 0.01) << hue;
        EXPECT_EQ(c.saturation(), 0) << hue;
    }
    // QColor gives hue as a fraction of the circle, so 120 of 360 is expected as 1/3.
    EXPECT_NEAR(E::saturationTrackEnd(120, 360).hueF(), 1.0 / 3, 0.01);
}

TEST_F(ToningEditors, SplitToningSlidersFollowTheParametersAndRecolourTheSwatches)
{
    auto editor = editorFor<RVSplitToningEffectViewController>(QStringLiteral("SplitToningAdjustmentLayer"));
    ASSERT_TRUE(parameter("HighlightsHue"));
    // The slider writes its parameter and recolours at once.
    editor->highlightsSatSlider()->userSetValue(100);
    // Saturation was raised first for a reason: a grey has no hue, and QColor::hueF() returns -1
    // for it, so the 1/3 checks below would fail. The hue itself is 120 / 360 = 1/3.
    editor->highlightsHueSlider()->userSetValue(120);
    EXPECT_DOUBLE_EQ(value("HighlightsHue"), 120);
    EXPECT_NEAR(editor->highlightsColor().hueF(), 1.0 / 3, 0.01);
    EXPECT_NEAR(editor->highlightsTrackEnd().hueF(), 1.0 / 3, 0.01);
    // Changes from elsewhere (a reset) move every slider and both swatches.
    filter->effects().value(0)->resetParams();
    // A change made on the effect reaches the sliders through queued work, so they are read after
    // the queue is drained.
    RVScheduler::main().runUntilIdle();
    EXPECT_DOUBLE_EQ(editor->highlightsHueSlider()->value(), parameter("HighlightsHue")->defaultValue());
    // A brightness of 0.1 is what a swatch shows without saturation, so this also proves that the
    // 100 set above has gone from the colour.
    EXPECT_NEAR(editor->highlightsColor().valueF(), 0.1, 0.01);
}

TEST_F(ToningEditors, BiColorPresetsSwitchesAndColours)
{
    auto editor = editorFor<RVBiColorToningViewController>(QStringLiteral("BiColorAdjustmentLayer"));
    ASSERT_TRUE(parameter("HueTop"));
    editor->presetChoosen(10);   // "Moss"
    // The parameter holds ten times the menu tag: tag 10 is stored as 100, and the stored 70
    // further down marks row 7.
    EXPECT_DOUBLE_EQ(value("Preset"), 100);
    // A preset turns the halves on with 1 while the checkbox writes 10, so the on state has no
    // single value to compare with.
    EXPECT_DOUBLE_EQ(value("TopColorEnabled"), 1);
    EXPECT_DOUBLE_EQ(value("BottomColorEnabled"), 1);
    EXPECT_EQ(editor->chosenMenuTag(), 10);
    const QColor mossBottom = RVBiColorPresets::withTag(10)->bottom;
    // Dividing by the parameter's maximum brings the hue to the 0 to 1 range that hsvHueF() uses.
    EXPECT_NEAR(value("HueBottom") / parameter("HueBottom")->maxValue(), mossBottom.hsvHueF(), 1e-3);
    // The colour travels through hue, saturation and lightness and back to whole channel values,
    // hence a tolerance of 2 steps.
    EXPECT_NEAR(editor->bottomColor().red(), mossBottom.red(), 2);

    // "Custom" changes no colour; a colour from the panel makes the pair custom.
    const double hueTop = value("HueTop");
    editor->presetChoosen(0);
    EXPECT_DOUBLE_EQ(value("HueTop"), hueTop);
    // Choosing the preset again makes the stored value 100, so the 0 expected after the panel's
    // colour can come from that colour alone and not from the earlier "Custom".
    editor->presetChoosen(10);
    editor->topColorChanged(QColor(200, 30, 30));
    EXPECT_DOUBLE_EQ(value("Preset"), 0);
    EXPECT_EQ(editor->chosenMenuTag(), 0);

    // Switches write 10 and 0; a stored preset marks its row.
    editor->topColorCheckboxPressed(false);
    EXPECT_DOUBLE_EQ(value("TopColorEnabled"), 0);
    EXPECT_FALSE(editor->topColorCheckbox()->pushed());
    editor->topColorCheckboxPressed(true);
    EXPECT_DOUBLE_EQ(value("TopColorEnabled"), 10);
    // Writing the parameter directly bypasses the editor's own methods, so the menu row has to
    // follow the parameter.
    parameter("Preset")->setValue(70);
    RVScheduler::main().runUntilIdle();
    EXPECT_EQ(editor->chosenMenuTag(), 7);

    // Hue at its maximum is red again.
    parameter("HueTop")->setValue(parameter("HueTop")->maxValue());
    parameter("SaturationTop")->setValue(parameter("SaturationTop")->maxValue());
    // Pure red is expected with all three at their maximum, so this lightness acts as the value of
    // HSV. In HSL, full lightness would give white.
    parameter("LightnessTop")->setValue(parameter("LightnessTop")->maxValue());
    RVScheduler::main().runUntilIdle();
    EXPECT_EQ(editor->topColor().rgb(), QColor(255, 0, 0).rgb());
}

TEST_F(ToningEditors, AVignetteClickPlacesTheCentreInOneNamedStepAndEndsTheMode)
{
    auto editor = editorFor<RVVignetteEffectViewController>(QStringLiteral("VignetteAdjustmentLayer"));
    editor->operationButton()->click();
    RVScheduler::main().runUntilIdle();
    ASSERT_EQ(state->currentMode(), RVModeVingette);
    ASSERT_TRUE(state->vignetteSettings());
    // Another effect's offset is not this editor's.
    RVNotificationCenter::defaultCenter().post(kRVVignetteOffsetNotification, this, {{"offset", QPointF(50, 50)}});
    // The sender decides: the notification above came from the fixture, not from the effect being
    // edited, so its 50 must not arrive here.
    EXPECT_DOUBLE_EQ(value("Offset X"), 0);

    // The effect's raw address serves as the sender that ties the click to this editor.
    RVNotificationCenter::defaultCenter().post(kRVVignetteOffsetNotification, filter->effects().value(0).get(),
                                               {{"offset", QPointF(0.2, 0.3)}});
    RVScheduler::main().runUntilIdle();
    EXPECT_DOUBLE_EQ(value("Offset X"), 0.2);
    // The vertical axis is flipped on the way into the parameter: a click at 0.3 is stored as
    // -0.3, while the horizontal 0.2 keeps its sign.
    EXPECT_DOUBLE_EQ(value("Offset Y"), -0.3);
    const RVHistoryManagerPtr history = document->historyManager();
    // Both offsets changed, yet the current history level must carry the name of the whole action.
    EXPECT_EQ(history->actionNameOfLevel(history->currentLevelOfHistory()), "Vignette: Center adjusted");
    EXPECT_NE(state->currentMode(), RVModeVingette);
}

TEST_F(ToningEditors, SkinPipettesAppendInPickingOrderAndTheOperationButtonStartsAfresh)
{
    auto editor = editorFor<RVSkinSoftenerEffectViewController>(QStringLiteral("SkinSoftenerAdjustmentLayer"));
    const RVEffectParameterPtr colors = parameter("Additional colors");
    ASSERT_TRUE(colors);
    // Used only as the sender's identity; the filter keeps the effect alive.
    const void* effect = filter->effects().value(0).get();
    // One complete pick: press the pipette, let the mode change finish, then report the clicked
    // point. The queue must run before the post, so that the click arrives in the pipette mode,
    // and after it, so that the result is stored.
    auto pick = [&](std::uint64_t tag, QPointF at) {
        editor->onPipette(tag, true);
        RVScheduler::main().runUntilIdle();
        EXPECT_EQ(state->currentMode(), RVModePipette);
        RVNotificationCenter::defaultCenter().post(kRVPipetHotSpotNotification, effect, {{"hotSpot", at}});
        RVScheduler::main().runUntilIdle();
    };
    // The stored list is flat, two entries to a pick with the marker first, so the loop reads
    // indexes 0, 2, 4 and skips what lies between. Three picks make six entries.
    auto markers = [&] {
        QStringList out;
        const QVariantList list = colors->optionalData().toList();
        for (int i = 0; i < list.size(); i += 2)
            out << list[i].toString();
        return out;
    };
    pick(1, QPointF(10, 10));
    pick(1, QPointF(20, 10));
    // Entering with the excluded pipette shows it pushed and the others not.
    editor->onPipette(2, true);
    RVScheduler::main().runUntilIdle();
    EXPECT_TRUE(editor->buttons()[2]->pushed());
    EXPECT_FALSE(editor->buttons()[0]->pushed());
    EXPECT_FALSE(editor->buttons()[1]->pushed());
    // Posted by hand instead of through pick(), because the buttons had to be checked while the
    // mode was still on.
    RVNotificationCenter::defaultCenter().post(kRVPipetHotSpotNotification, effect, {{"hotSpot", QPointF(30, 10)}});
    RVScheduler::main().runUntilIdle();
    EXPECT_EQ(markers(), (QStringList{"included_color", "included_color", "excluded_color"}));
    EXPECT_NE(state->currentMode(), RVModePipette);

    // A click outside the picture is ignored and the pipette stays.
    editor->onPipette(1, true);
    RVScheduler::main().runUntilIdle();
    RVNotificationCenter::defaultCenter().post(kRVPipetHotSpotNotification, effect, {{"hotSpot", QPointF(-5, 10)}});
    RVScheduler::main().runUntilIdle();
    // The point's x of -5 lies left of the picture, so the mode goes on and the three earlier
    // markers remain.
    EXPECT_EQ(state->currentMode(), RVModePipette);
    EXPECT_EQ(markers().size(), 3);
    // The ignored click left the pipette mode on, so it is ended here before the next pick begins.
    go(RVModeHand);

    // Tag 0 belongs to the operation button: its pick drops the three stored markers and leaves
    // one included colour, where tag 1 would have made a fourth.
    pick(0, QPointF(40, 10));
    EXPECT_EQ(markers(), QStringList{"included_color"});
}

// A layer that answers the sky question as told.
class SkyLayer : public ::testing::NiceMock<rvtest::MockLayer> {
public:
    // Answers before returning and reads the field at that moment, so a test can change the answer
    // between two questions.
    void getHasSkyFlag(std::function<void(int64_t)> completion) const override { completion(sky); }
    int64_t sky = 0;
};

TEST_F(ToningEditors, TheSkyAmountFollowsTheEnginesSkyDetection)
{
    // editorFor() is not used because it would make the real filter the model's layer. Here the
    // real filter supplies the effects and the mock answers for the sky.
    filter = addFilter(QStringLiteral("SkyEnhancerAdjustmentLayer"));
    auto layer = std::make_shared<SkyLayer>();
    // The list is taken once, at this point, so the filter must already have its effects.
    ON_CALL(*layer, effects()).WillByDefault(::testing::Return(filter->effects()));
    auto model = std::make_shared<RVEffectViewModel>(document);
    model->setEffect(filter->effects().value(0));
    model->setLayer(layer);
    auto editor = std::make_unique<RVSkyEnhancerEffectViewController>();
    editor->setViewModel(model);
    editor->view()->show();
    RVScheduler::main().runUntilIdle();
    EXPECT_FALSE(editor->amountSlider()->isEnabled());
    layer->sky = 1;
    // Setting the field tells the editor nothing by itself. The end of processing, sent with the
    // document's own sender, is what makes it ask the layer again.
    RVNotificationCenter::defaultCenter().post(RVImageProcessorDidEndProcessingNotification, document->imageProcessorSender());
    RVScheduler::main().runUntilIdle();
    EXPECT_TRUE(editor->amountSlider()->isEnabled());
}

class TextureEditor : public ToningEditors {
protected:
    // Writes a picture whose left half has the given colour and whose right half is blue, so a
    // horizontal flip shows at the left edge. PNG is lossless, so the tests can compare exact
    // colours.
    QString picture(const QString& name, int w, int h, QColor left = Qt::red)
    {
        QImage image(w, h, QImage::Format_RGB32);
        image.fill(Qt::blue);
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w / 2; ++x)
                image.setPixelColor(x, y, left);
        const QString path = dir.filePath(name);
        // ASSERT_TRUE needs a function returning void, so a failed save is recorded here and the
        // path is returned all the same.
        EXPECT_TRUE(image.save(path));
        return path;
    }
    // Waits for the texture work and the progress display to finish, at most 50 rounds of 10 ms or
    // about half a second. Both Qt's event loop and the scheduler are served, as the work may pass
    // through either. Running out of rounds is not reported, so callers check the result
    // themselves.
    void settle(RVTextureEffectViewController& editor)
    {
        for (int i = 0; i < 50 && (editor.isUpdatingTexture() || editor.progressRequestsCount() > 0); ++i) {
            QThread::msleep(10);
            QCoreApplication::processEvents();
            RVScheduler::main().runUntilIdle();
        }
    }
    int cachedFiles() const { return int(QDir(document->historyManager()->resourcesPath()).entryList(QDir::Files).size()); }
};

TEST_F(TextureEditor, ATooSmallTextureIsRefusedBeforeItIsCachedAndThePreviousOneStays)
{
    auto editor = editorFor<RVTextureEffectViewController>(QStringLiteral("TextureOverlayAdjustmentLayer"));
    QStringList alerts;
    RVQueValidateURLs::setAlertPresenter([&](const QString& m, const QString& i) { alerts << m << i; });
    // An accepted texture comes first, so that there is a stored value and a file count for the
    // refusal to leave alone.
    ASSERT_TRUE(editor->chooseTextureFile(picture("paper.png", 120, 80)));
    const QVariant before = parameter("Texture")->optionalData();
    const int files = cachedFiles();

    EXPECT_FALSE(editor->chooseTextureFile(picture("tiny.png", 40, 40)));
    // Both queues are served before the alert list is read, so a message shown with a delay is
    // counted too.
    RVScheduler::main().runUntilIdle();
    QCoreApplication::processEvents();
    // Comparing the full list also proves that the accepted 120x80 picture raised no alert and
    // that the 40x40 one raised a single alert.
    EXPECT_EQ(alerts, (QStringList{"Incorrect image size", "The minimum image size is 50x50 pixels."}));
    EXPECT_EQ(parameter("Texture")->optionalData(), before);
    EXPECT_EQ(cachedFiles(), files) << "the refused file is not copied";
}

TEST_F(TextureEditor, TheSameFileReusesItsCopyAndFlipsReuseTheThumbnail)
{
    auto editor = editorFor<RVTextureEffectViewController>(QStringLiteral("TextureOverlayAdjustmentLayer"));
    const QString paper = picture("paper.png", 120, 80);
    ASSERT_TRUE(editor->chooseTextureFile(paper));
    // The parameter stores the path of the copy in the history's resources folder, and the name of
    // the chosen file separately, since the copy's path need not show it.
    const QString cached = parameter("Texture")->optionalData().toMap().value("RVParameterOptionalDataPathKey").toString();
    EXPECT_TRUE(cached.startsWith(document->historyManager()->resourcesPath()));
    EXPECT_EQ(parameter("Texture")->optionalData().toMap().value("RVParameterOptionalDataOrigFileNameKey"), "paper.png");
    ASSERT_TRUE(editor->chooseTextureFile(paper));
    EXPECT_EQ(parameter("Texture")->optionalData().toMap().value("RVParameterOptionalDataPathKey"), cached);
    EXPECT_EQ(cachedFiles(), 1);
    settle(*editor);
    ASSERT_FALSE(editor->shownThumbnail().isNull());
    // Counted after settling, so reads belonging to the first load cannot be mistaken for reads
    // caused by the flip.
    const int reads = editor->thumbnailReads();
    // The sample lies two pixels in at mid-height, well away from the border between the halves,
    // where scaling could mix the colours.
    EXPECT_EQ(editor->shownThumbnail().pixelColor(2, editor->shownThumbnail().height() / 2), QColor(Qt::red));

    editor->flipHPressed(true);
    settle(*editor);
    EXPECT_DOUBLE_EQ(value("FlipH"), 10);
    // Blue was the right half, so seeing it at the left edge proves that the shown thumbnail is
    // mirrored.
    EXPECT_EQ(editor->shownThumbnail().pixelColor(2, editor->shownThumbnail().height() / 2), QColor(Qt::blue));
    EXPECT_EQ(editor->thumbnailReads(), reads) << "the file is not read again for a flip";
    EXPECT_EQ(cachedFiles(), 1) << "refreshing the thumbnail copies nothing";
}

TEST_F(TextureEditor, QuickChangesEndWithTheLastTextureAndTheProgressHidden)
{
    auto editor = editorFor<RVTextureEffectViewController>(QStringLiteral("TextureOverlayAdjustmentLayer"));
    ASSERT_TRUE(editor->chooseTextureFile(picture("a.png", 120, 80, Qt::red)));
    // No settle() between the choices: each new texture may arrive while the previous one is still
    // being worked on.
    ASSERT_TRUE(editor->chooseTextureFile(picture("b.png", 120, 80, Qt::green)));
    ASSERT_TRUE(editor->chooseTextureFile(picture("c.png", 120, 80, Qt::yellow)));
    settle(*editor);
    // Requests to show the progress are counted, so zero means that each of the overlapping
    // updates gave its request back.
    EXPECT_EQ(editor->progressRequestsCount(), 0);
    ASSERT_FALSE(editor->shownThumbnail().isNull());
    // Each file has its own left colour, so a late result from a.png or b.png would show as red or
    // green.
    EXPECT_EQ(editor->shownThumbnail().pixelColor(2, editor->shownThumbnail().height() / 2), QColor(Qt::yellow));
}

} // namespace
