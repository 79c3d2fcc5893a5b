/*
 * Turns five key commands into calls on a target, chosen by the mode the target is in. The
 * dispatcher picks one handler per command, and the handler reads the mode once and takes the
 * first group that contains it. Esc and Done hand some modes on to the Enter handler, so a change
 * there affects those keys too. Nothing is stored here; all state is read and changed through the
 * target.
 */
#include "RVDocumentKeyCommands.h"

#include "Service/Protocols/RVModes.h"

#include <algorithm>

namespace {

bool oneOf(std::uint64_t mode, std::initializer_list<std::uint64_t> modes)
{
    return std::find(modes.begin(), modes.end(), mode) != modes.end();
}

bool isMaskNavigation(std::uint64_t mode)
{
    return oneOf(mode, {RVModeBrush, RVModeGradient, RVModeRadial});
}

// Enter in the bi-colour, dodge-and-burn and adjustable-gradient tuning modes: back to the
// navigation mode, but never into a mask tool on the base image layer.
void leaveTuningMode(RVKeyCommandTarget& t)
{
    // For example, a stored navigation mode of RVModeBrush becomes RVModeHand on the initial
    // layer, while a mode that is not a mask tool is kept.
    std::uint64_t target = t.navigationMode();
    if (t.activeLayerIsInitialLayer() && isMaskNavigation(target))
        target = RVModeHand;
    t.transitStartWithRelease(target);
}

// Esc in the vignette, pipette and sun-rays modes.
void backToNavigationMode(RVKeyCommandTarget& t)
{
    // Unlike leaveTuningMode, the test here is whether the active layer can be edited, not whether
    // it is the initial one.
    std::uint64_t target = t.navigationMode();
    if (isMaskNavigation(target) && !t.canEditActiveLayer())
        target = RVModeHand;
    t.transitStartWithRelease(target);
}

// A mode without a branch of its own, such as RVModeCrop or RVModeClone, ends in
// applyOrCancel(true).
void enter(RVKeyCommandTarget& t)
{
    const std::uint64_t mode = t.currentMode();
    if (mode == RVModeBrush)
        t.reactionMark(RVDocumentKeyCommands::kBrushApplyMark);
    else if (oneOf(mode, {RVModeGradient, RVModeRadial, RVModeFilterLensCorrection, RVModeFilterTransform}))
        t.transitRevert();
    else if (mode == RVModeHDRMerge)
        t.post(RVDocumentKeyCommands::kCreateHDRNotification, true);
    else if (oneOf(mode, {RVModeBiColor, RVModeDodgeBurn, RVModeAdjGradient}))
        leaveTuningMode(t);
    else
        t.applyOrCancel(true);
}

// Modes in none of these groups ignore Esc, because there is no final else as in enter().
void esc(RVKeyCommandTarget& t)
{
    const std::uint64_t mode = t.currentMode();
    if (mode == RVModeHDRMerge)
        t.reactionMark(RVDocumentKeyCommands::kCancelHDRMark);
    else if (oneOf(mode, {RVModeVingette, RVModePipette, RVModeSunLightRays}))
        backToNavigationMode(t);
    else if (oneOf(mode, {RVModeBrush, RVModeClone, RVModeTransform, RVModeErase, RVModeCrop, RVModeGradient,
                          RVModeRadial, RVModeBiColor, RVModeDodgeBurn, RVModeAdjGradient,
                          RVModeFilterLensCorrection, RVModeFilterTransform}))
        enter(t);
}

void reset(RVKeyCommandTarget& t)
{
    const std::uint64_t mode = t.currentMode();
    if (oneOf(mode, {RVModeBrush, RVModeGradient, RVModeRadial}))
        t.post(RVDocumentKeyCommands::kResetToInitialMaskNotification);
    else if (mode == RVModeCrop)
        t.post(RVDocumentKeyCommands::kCropResetNotification);
    else if (oneOf(mode, {RVModeBiColor, RVModeDodgeBurn, RVModeAdjGradient}))
        t.resetTunedFilter();
    else if (oneOf(mode, {RVModeFilterLensCorrection, RVModeFilterTransform}))
        t.resetLensOrTransform();
}

// RVModeCrop is left out on purpose of the key: the Reset command resets a crop, but Backspace
// does nothing there.
bool backspaceResets(std::uint64_t mode)
{
    return oneOf(mode, {RVModeBrush, RVModeGradient, RVModeRadial, RVModeBiColor, RVModeDodgeBurn,
                        RVModeAdjGradient, RVModeFilterLensCorrection, RVModeFilterTransform});
}

void done(RVKeyCommandTarget& t)
{
    const std::uint64_t mode = t.currentMode();
    // Gradient and radial need their own branch because enter() would call transitRevert() for
    // them, while Done applies.
    if (oneOf(mode, {RVModeGradient, RVModeRadial}))
        t.applyOrCancel(true);
    else if (oneOf(mode, {RVModeBrush, RVModeBiColor, RVModeDodgeBurn, RVModeAdjGradient,
                          RVModeFilterLensCorrection, RVModeFilterTransform}))
        enter(t);
}

} // namespace

void RVDocumentKeyCommands::run(RVKeyCommand command, RVKeyCommandTarget& target)
{
    switch (command) {
    case RVKeyCommand::Enter: enter(target); break;
    case RVKeyCommand::Esc: esc(target); break;
    case RVKeyCommand::Backspace:
        if (backspaceResets(target.currentMode()))
            reset(target);
        break;
    case RVKeyCommand::Done: done(target); break;
    case RVKeyCommand::Reset: reset(target); break;
    }
}
