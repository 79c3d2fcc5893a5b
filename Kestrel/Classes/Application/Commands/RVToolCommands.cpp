// The tool commands: tool and mode selection, the brush and its steps, the crop and the filter
// catalogue, tabs and parameters.
#include "RVCommandRowHelpers.h"
#include "RVUIReactionObjects.h"

#include "Application/Document/Model/RVDocument.h"
#include "Service/Services/RVModeService.h"
#include "Service/Settings/RVBrushSettings.h"
#include "Service/Settings/RVDodgeBurnSettings.h"
#include "Service/Settings/RVEraseSettings.h"
#include "Service/Settings/RVFilterSettings.h"
#include "Service/Settings/RVToolSettings.h"

#include "RVCore/Protocols/RVImageProcessorProtocol.h"

using namespace RVCommandRowHelpers;
using namespace RVUIReactionObjects;

namespace {

// Gates the gradient, radial and brush modes: the answer is no without an image processor, and
// otherwise the processor's own verdict on the active layer.
bool canEditActiveLayer(const RVCommandContext& c)
{
    const RVImageProcessorPtr processor = c.document.imageProcessor();
    return processor && processor->canEditLayer(processor->activeLayer());
}

// The end of a brush range that a step command can run into: the Up values test for the maximum,
// the Down values for the minimum.
enum class Limit { SizeUp, SizeDown, SoftUp, SoftDown };

// The brush limits use the window's current mode, whatever mode the caller asks about.
bool atLimit(RVAppStateProtocol& state, Limit limit)
{
    // Brush, clone and dodge and burn share the RVBaseSettings checks below; erase is answered
    // inside the switch through its own radius methods.
    const RVBaseSettings* settings = nullptr;
    switch (state.currentMode()) {
    case RVModeBrush: settings = &state.brushSettings(); break;
    case RVModeClone: settings = &state.cloneAndStampSettings(); break;
    case RVModeDodgeBurn: settings = state.dodgeBurnSettings().get(); break;
    case RVModeErase: {
        const RVEraseSettings& erase = state.eraseSettings();
        if (limit == Limit::SizeUp)
            return erase.isEraseBrushRadiusMax();
        if (limit == Limit::SizeDown)
            return erase.isEraseBrushRadiusMin();
        // Erase has no softness limit here, so SoftUp and SoftDown give false and this rule keeps
        // the softness commands enabled.
        return false;
    }
    // In a mode without brush settings nothing is at its limit, so this rule blocks no step there.
    default: return false;
    }
    if (!settings)
        return false;
    switch (limit) {
    case Limit::SizeUp: return settings->isBrushRadiusMax();
    case Limit::SizeDown: return settings->isBrushRadiusMin();
    case Limit::SoftUp: return settings->isSoftnessMax();
    case Limit::SoftDown: return settings->isSoftnessMin();
    }
    return false;
}

RVCommand::Rule belowLimit(Limit limit)
{
    // Captured by value, since the rule is stored in a row and called after belowLimit has
    // returned.
    return whenState([limit](RVAppStateProtocol& state) { return !atLimit(state, limit); });
}

// The step an object gives a crop nudge: 10 image pixels unless a number says otherwise.
double cropStep(const RVCommandContext& c) { return numberOr(c.object, 10); }

// Builds a crop command whose x, y and grow are factors of the step; grow applies to width and
// height alike. Left (-1, 0, 0) with no number gives the change (-10, 0, 0, 0), a pure move. The
// size command (-1, -1, 2) gives (-10, -10, 20, 20): the origin moves back by half the growth, so
// the centre stays put before the crop limits apply. With a step of -10 the same row gives (10,
// 10, -20, -20) and shrinks the crop.
RVCommand cropNudge(RVUIMark mark, double x, double y, double grow)
{
    return {.mark = mark, .run = react([x, y, grow](const RVCommandContext& c, RVUIReaction& r) {
                const double s = cropStep(c);
                r.reactionCropRectChange(QRectF(x * s, y * s, grow * s, grow * s));
            })};
}

RVCommand brushModeWithDrawState(RVUIMark mark, int drawState)
{
    return {.mark = mark, .run = react([drawState](const RVCommandContext& c, RVUIReaction& r) {
                // The transition is requested first; the draw state, 0 to draw or 1 to erase, is
                // then set without asking whether the mode was reached.
                r.transitTo(RVModeBrush);
                c.state->brushSettings().setDrawState(drawState);
            })};
}

RVCommand specialFilter(RVUIMark mark, std::uint64_t filterMode)
{
    return {.mark = mark, .run = react([filterMode](const RVCommandContext& c, RVUIReaction& r) {
                RVAppStateProtocol& state = *c.state;
                // Makes the command a toggle. The test looks at the mode being entered: if that is
                // already the filter, a second run goes to the revert mode, otherwise the filter
                // is entered.
                r.transitTo(state.isToMode(modeArray({std::int32_t(filterMode)})) ? state.modeService().revertMode() : filterMode);
            })};
}

} // namespace

namespace RVCommandRows {

// Each row pairs a mark with what it runs and, where given, an enabled rule and a title. The Inc
// and Dec rows use fixed steps of 1 and -1, while the Change rows for size, opacity and softness
// read the step from the object and fall back to 1.
QList<RVCommand> tools()
{
    return {
        transitCommand(RVUIIdSelectClone, RVModeClone),
        transitCommand(RVUIIdSelectTransform, RVModeTransform),
        transitCommand(RVUIIdSelectErase, RVModeErase),
        transitCommand(RVUIIdSelectGradient, RVModeGradient, canEditActiveLayer),
        transitCommand(RVUIIdSelectRadial, RVModeRadial, canEditActiveLayer),
        transitCommand(RVUIIdSelectBrush, RVModeBrush, canEditActiveLayer),
        transitCommand(RVUIIdCrop, RVModeCrop),
        brushModeWithDrawState(RVUIIdBrushModeAndSelectErase, 1),
        brushModeWithDrawState(RVUIIdBrushModeAndSelectDraw, 0),
        specialFilter(RVUIIdSpecialFilterLensCorrection, RVModeFilterLensCorrection),
        specialFilter(RVUIIdSpecialFilterTransform, RVModeFilterTransform),
        // Runs as the other draw state's mark, with that mark's own rules.
        {.mark = RVUIIdChangeBrushState, .run = react([](const RVCommandContext& c, RVUIReaction& r) {
             // State 0 runs the erase mark, which sets 1; any other state runs the draw mark,
             // which sets 0. Going back through reactionMarkForMode puts the new mark before the
             // validator, unless force is set.
             const RVUIMark other = c.state->brushSettings().drawState() == 0 ? RVUIIdBrushSelectErase : RVUIIdBrushSelectDraw;
             r.reactionMarkForMode(other, c.mode, c.force, c.object);
         })},
        {.mark = RVUIIdBrushSelectDraw, .run = act([](auto&, RVAppStateProtocol& s) { s.brushSettings().setDrawState(0); })},
        {.mark = RVUIIdBrushSelectErase, .run = act([](auto&, RVAppStateProtocol& s) { s.brushSettings().setDrawState(1); })},
        {.mark = RVUIIdRadialInvert, .run = act([](auto&, RVAppStateProtocol& s) { s.radialGradientToolInvertButtonClicked(); })},
        {.mark = RVUIIdBrushApply, .run = act([](const RVCommandContext& c, RVAppStateProtocol&) {
             // Applying consists of clearing the processor's edited layer; without a processor the
             // command does nothing.
             if (const RVImageProcessorPtr processor = c.document.imageProcessor())
                 processor->setEditedLayer(nullptr);
         })},
        {.mark = RVUIIdChangeFilterCatalogVisibility,
         .run = react([](const RVCommandContext& c, RVUIReaction& r) { r.reactionRVUIIdChangeFilterCatalogVisibility(c.object); }),
         .enabled = whenState([](RVAppStateProtocol& s) { return s.isAdjustersVisible(); }),
         .title = [](const RVCommandContext& c) {
             // The title names what a toggle would do next: Hide while the catalogue is visible,
             // Show while it is hidden or when there is no state.
             return (c.state && c.state->isFilterCatalogVisible() ? QStringLiteral("Hide") : QStringLiteral("Show")) +
                    QStringLiteral(" Filters Catalog");
         }},
        {.mark = RVUIIdHideFilterCatalog, .run = react([](auto&, RVUIReaction& r) { r.reactionRVUIIdHideFilterCatalog(); })},
        {.mark = RVUIIdBrushSizeInc, .run = react([](auto& c, RVUIReaction& r) { r.reactionChangeBrushSize(c.mode, 1); }),
         .enabled = belowLimit(Limit::SizeUp)},
        {.mark = RVUIIdBrushSizeDec, .run = react([](auto& c, RVUIReaction& r) { r.reactionChangeBrushSize(c.mode, -1); }),
         .enabled = belowLimit(Limit::SizeDown)},
        {.mark = RVUIIdBrushSoftInc, .run = react([](auto& c, RVUIReaction& r) { r.reactionChangeBrushSoftnes(c.mode, 1); }),
         .enabled = belowLimit(Limit::SoftUp)},
        {.mark = RVUIIdBrushSoftDec, .run = react([](auto& c, RVUIReaction& r) { r.reactionChangeBrushSoftnes(c.mode, -1); }),
         .enabled = belowLimit(Limit::SoftDown)},
        {.mark = RVUIIdChangeBrushSize,
         .run = react([](auto& c, RVUIReaction& r) { r.reactionChangeBrushSize(c.mode, numberOr(c.object, 1)); })},
        {.mark = RVUIIdChangeBrushOpacity,
         .run = react([](auto& c, RVUIReaction& r) { r.reactionRVUIIdChangeBrushOpacityWithStep(numberOr(c.object, 1)); })},
        {.mark = RVUIIdChangeBrushSoftnes,
         .run = react([](auto& c, RVUIReaction& r) { r.reactionChangeBrushSoftnes(c.mode, numberOr(c.object, 1)); })},
        {.mark = RVUIIdBrushReset, .run = react([](auto& c, RVUIReaction& r) { r.reactionRVUIIdBrushReset(c.mode); })},
        {.mark = RVUIIdDodgeBurnLightenDarken, .run = react([](auto&, RVUIReaction& r) { r.reactionRVUIIdDodgeBurnLightenDarken(); })},
        cropNudge(RVUIIdCropLeft, -1, 0, 0),
        cropNudge(RVUIIdCropRight, 1, 0, 0),
        cropNudge(RVUIIdCropUp, 0, 1, 0),
        cropNudge(RVUIIdCropDown, 0, -1, 0),
        cropNudge(RVUIIdAdjustCropSize, -1, -1, 2),
        {.mark = RVUIIdCropRotate,
         .run = react([](auto& c, RVUIReaction& r) { r.reactionCropRotateChange(numberOr(c.object, 0.8)); })},
        {.mark = RVUIIdCropAspectRatio,
         .run = react([](auto& c, RVUIReaction& r) { r.reactionCropAspectRatio(sizeOr(c.object, RVAspectRatioFreeform)); })},
        {.mark = RVUIIdResetCropRotate, .run = react([](auto&, RVUIReaction& r) { r.reactionSetCropRotationAngle(0); })},
        {.mark = RVUIIdResetCropSize, .run = react([](auto&, RVUIReaction& r) { r.reactionResetCropSize(); })},
        {.mark = RVUIIdResetEffectParameter, .run = react([](auto& c, RVUIReaction& r) {
             // An object from which no ids can be read leaves the command without effect.
             if (const auto ids = parameterOf(c.object))
                 r.reactionResetParameter(ids->parameterID, ids->effectID);
         })},
        {.mark = RVUIIdChangeFilterTab, .run = react([](auto& c, RVUIReaction& r) {
             // The parameter id travels as the tab name here: reactionChangeTabParameter takes it
             // as tabName and hands it to observers under that key.
             if (const auto ids = parameterOf(c.object))
                 r.reactionChangeTabParameter(ids->parameterID, ids->effectID);
         })},
    };
}

} // namespace RVCommandRows
