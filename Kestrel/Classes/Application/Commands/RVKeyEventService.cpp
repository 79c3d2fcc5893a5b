/*
 * Turns one key press into an action on a document window. The static entry point drops keys meant
 * for another window or a text field, then a temporary service checks for progress and onboarding,
 * offers the key's mark to the reaction, asks the UI rules, and last picks a handler by character.
 * Handlers test modifiers and mode themselves; false means "not mine" and lets the next candidate
 * try. The document is held weakly, so it is locked on use and may be gone. Tool shortcuts share
 * switchToMode.
 */
#include "RVKeyEventService.h"

#include "Common/Progress/RVProgress.h"
#include "Service/Protocols/RVTransitTag.h"
#include "Service/Protocols/RVUIReactionProtocol.h"
#include "Service/Protocols/RVAppStateProtocol.h"
#include "Service/Services/RVUserInterfaceService.h"
#include "Service/Settings/RVBrushSettings.h"
#include "Service/Settings/RVDodgeBurnSettings.h"
#include "Service/Settings/RVEraseSettings.h"
#include "Service/Settings/RVFilterSettings.h"
#include "Service/Settings/RVToolSettings.h"

#include "RVCore/Protocols/RVHistoryManagerProtocol.h"
#include "RVCore/Protocols/RVImageProcessorProtocol.h"
#include "RVCore/Protocols/RVLayerProtocol.h"
#include "RVCore/Protocols/RVMaskProtocol.h"
#include "RVFoundation/RVLog.h"
#include "RVFoundation/RVNotificationCenter.h"
#include "RVServices/RVSApplication.h"
#include "RVServices/RVSPluginModeManager.h"

#include <QAbstractSpinBox>
#include <QApplication>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextEdit>

namespace {

constexpr std::uint64_t kShift = RVModifierShift;
constexpr std::uint64_t kCommand = RVModifierCommand;
constexpr std::uint64_t kCommandShift = RVModifierCommand | RVModifierShift;

// One handler for the whole process, created on first use. It starts empty, and setting an empty
// function turns the batch key off again.
std::function<void()>& batchProcessingHandler()
{
    static std::function<void()> handler;
    return handler;
}

// The classes are tested one by one because QTextEdit, QPlainTextEdit, QLineEdit and
// QAbstractSpinBox do not derive from each other. A null widget, as when nothing has the focus,
// gives false.
bool isTextView(const QWidget* widget)
{
    return qobject_cast<const QLineEdit*>(widget) || qobject_cast<const QTextEdit*>(widget) ||
           qobject_cast<const QPlainTextEdit*>(widget) || qobject_cast<const QAbstractSpinBox*>(widget);
}

} // namespace

bool RVKeyEventService::executeWithMainModel(const std::shared_ptr<RVMainModelProtocol>& mainModel, RVUnicodeValues key)
{
    QWidget* target = mainModel && mainModel->appState() ? mainModel->appState()->currentWindow() : nullptr;
    if (!target)
        target = RVProgress::mainWindow();
    // With neither a document window nor a main window there is nothing to compare, so the key
    // goes on to the service.
    if (target) {
        // Typing into a field never reaches the rules.
        if (target != QApplication::activeWindow() || isTextView(QApplication::focusWidget()))
            return false;
    }
    return RVKeyEventService(mainModel).handlingUnicodeValues(key);
}

const QList<RVUnicodeValues>& RVKeyEventService::allowedUnicodeValues()
{
    static const QList<RVUnicodeValues> keys{{'i', 0}, {'+', kCommand}, {'=', kCommand},
                                             {'-', kCommand}, {'0', kCommand}, {'1', kCommand}};
    return keys;
}

bool RVKeyEventService::imageFullScreenAllowedUnicodeValues(RVUnicodeValues key)
{
    return allowedUnicodeValues().contains(key);
}

void RVKeyEventService::setBatchProcessingHandler(std::function<void()> handler)
{
    batchProcessingHandler() = std::move(handler);
}

RVKeyEventService::RVKeyEventService(const std::shared_ptr<RVMainModelProtocol>& mainModel) : m_mainModel(mainModel) {}

std::shared_ptr<RVAppStateProtocol> RVKeyEventService::appState() const
{
    const auto document = m_mainModel.lock();
    return document ? document->appState() : nullptr;
}

bool RVKeyEventService::isCurrentMode(std::initializer_list<std::int32_t> modes) const
{
    const auto state = appState();
    return state && state->isCurrentMode(modeArray(modes));
}

// False as well when the document or its processor is missing, so the shortcuts that ask this do
// nothing without a picture to edit.
bool RVKeyEventService::canEdit() const
{
    const auto document = m_mainModel.lock();
    const RVImageProcessorPtr processor = document ? document->imageProcessor() : nullptr;
    return processor && processor->canEditLayer(processor->activeLayer());
}

bool RVKeyEventService::isPhotoshopPlugin()
{
    const std::uint64_t owner = RVSPluginModeManager::sharedManager().pluginOwner();
    // The owner counts only in plugin launch mode; in any other mode the answer is no, whatever
    // the owner is.
    return RVSApplication::launchMode() == RVLaunchModePlugin &&
           (owner == RVPluginOwnerPhotoshop || owner == RVPluginOwnerPhotoshopElements);
}

bool RVKeyEventService::handlingUnicodeValues(RVUnicodeValues key)
{
    const auto document = m_mainModel.lock();
    const auto state = appState();
    // These two checks come before the reaction, so neither a hot key nor a character rule can act
    // during progress or onboarding.
    if (state && RVProgress::isProgressActive(state->currentWindow()))
        return false;
    if (state && state->currentMode() == RVModeOnboarding)
        return false;
    const auto& rules = RVUserInterfaceService::sharedInstance();
    const auto reaction = document ? document->reaction() : nullptr;
    const std::int64_t mark = hotKeyMark(key);
    // A refusal by the reaction is not final: the key goes on to the rules below.
    if (reaction && reaction->reactionMark(mark))
        return true;
    // A mark that the UI rules disable in this mode also blocks the character rule of the same
    // key. Where the rules have no entry for the mark, the character rule runs.
    const auto behavior = rules.behaviorForMark(mark, state ? state->currentMode() : RVModeUnknown);
    if (behavior && !behavior->enable)
        return false;
    return runRule(key);
}

std::int64_t RVKeyEventService::hotKeyMark(RVUnicodeValues key) const
{
    const std::int64_t mark = RVUserInterfaceService::sharedInstance().markForUnicodeValues(key);
    if (mark != RVUIIdBrushSoftInc && mark != RVUIIdBrushSoftDec)
        return mark;
    // The tool of the mode decides what Shift with a bracket steps.
    const RVBaseSettings* settings = brushToolSettings();
    // Dropping the mark keeps the reaction from stepping softness, so the key can reach
    // brushActionForUnicodeValues, where Shift in dodge and burn mode steps the strength. Without
    // tool settings the mark stays.
    return settings && !settings->shiftedBracketsStepSoftness() ? RVUIIdNotFound : mark;
}

// The pointer is borrowed from the state, so the caller must neither delete nor keep it. Erase
// mode is not covered and gives null.
const RVBaseSettings* RVKeyEventService::brushToolSettings() const
{
    const auto state = appState();
    if (!state)
        return nullptr;
    switch (state->currentMode()) {
    case RVModeBrush: return &state->brushSettings();
    case RVModeClone: return &state->cloneAndStampSettings();
    case RVModeDodgeBurn: return state->dodgeBurnSettings().get();
    default: return nullptr;
    }
}

bool RVKeyEventService::runRule(RVUnicodeValues key)
{
    switch (key.character) {
    case RVKeyCharacterLeftArrow:
    case RVKeyCharacterRightArrow:
    case RVKeyCharacterUpArrow:
    case RVKeyCharacterDownArrow:
        // The first handler that takes the key ends the search. Shift with Up goes to the layers;
        // without Shift the layer handler refuses and the looks get their turn.
        return selectLayersActionForUnicodeValues(key) || selectPresetActionForUnicodeValues(key);
    case RVKeyCharacterTab: return showHidePanelsActionForUnicodeValues(key);
    case '/': return showMaskActionForUnicodeValues(key);
    case '[':
    case ']':
    case '{':
    case '}':
        // Order matters only where both handlers know the mode: in brush mode "[" alone steps the
        // radius, while Command with "[" is refused by the brush and turns the picture.
        return brushActionForUnicodeValues(key) || rotateActionForUnicodeValues(key);
    // The modifiers separate the two: Command is for batch processing, no modifier for the brush.
    // If batch processing is refused, the brush refuses Command as well.
    case 'b': return batchProcessingActionForUnicodeValues(key) || drawingModeActionForUnicodeValues(key);
    case 'c': return cropModeActionForUnicodeValues(key);
    case 'd': return denoiseModeActionForUnicodeValues(key);
    case 'e': return eraseModeActionForUnicodeValues(key);
    case 'f': return imageFullScreenActionForUnicodeValues(key);
    case 'g': return gradientModeActionForUnicodeValues(key);
    // No modifier toggles the info, Command inverts the mask.
    case 'i': return infoActionForUnicodeValues(key) || invertMaskActionForUnicodeValues(key);
    case 'j': return showHideClippingActionForUnicodeValues(key) || cloneModeActionForUnicodeValues(key);
    case 'r': return radialGradientModeActionForUnicodeValues(key);
    // Export and the rules window have keys that do nothing.
    case 's':
    case 'u': return false;
    case 't':
        return key.modifiers == kCommand && switchToMode(RVModeTransform);
    case 'w': return pipetteActionForUnicodeValues(key);
    case 'z': return undoRedoActionForUnicodeValues(key);
    default: return false;
    }
}

bool RVKeyEventService::switchToMode(std::uint64_t mode)
{
    const auto state = appState();
    if (!state || isCurrentMode({RVModeTransit, RVModeLoad, RVModeOnboarding, RVModeHDRMerge}))
        return false;
    // The hold is released only if the transition started, so that each release matches a start.
    // The key counts as used even when the start is refused.
    if (state->transitStart(mode))
        state->transitRelease(RV_TRANSIT_TAG);
    return true;
}

bool RVKeyEventService::selectLayersActionForUnicodeValues(RVUnicodeValues key)
{
    const bool upOrDown = key.character == RVKeyCharacterUpArrow || key.character == RVKeyCharacterDownArrow;
    // A bit test, unlike the exact comparisons in the other handlers: Shift together with further
    // modifiers is accepted too.
    if (!upOrDown || !(key.modifiers & kShift))
        return false;
    RVNotificationCenter::defaultCenter().post(kUpOrDownArrowNotification, appState().get(),
                                               {{kKeyCodeKey, uint(key.character)}});
    return true;
}

bool RVKeyEventService::selectPresetActionForUnicodeValues(RVUnicodeValues key)
{
    const auto state = appState();
    // The modifiers must be exactly the function flag, so an arrow combined with Shift or Command
    // does not change the look.
    if (key.modifiers != RVModifierFunction || !state || !state->isPresetsVisible())
        return false;
    RVNotificationCenter::defaultCenter().post(kLeftOrRightArrowNotification, state->notificationSender(),
                                               {{kUserInfoKey, key.character == RVKeyCharacterLeftArrow}});
    return true;
}

bool RVKeyEventService::showHidePanelsActionForUnicodeValues(RVUnicodeValues key)
{
    if (key.modifiers != 0)
        return false;
    RVNotificationCenter::defaultCenter().post(kTabDidClickNotification, appState().get());
    return true;
}

bool RVKeyEventService::showMaskActionForUnicodeValues(RVUnicodeValues key)
{
    const auto state = appState();
    // isCurrentMode is false without a state, so past this check the state can be used without a
    // null test.
    if (key.modifiers != 0 || !isCurrentMode({RVModeBrush, RVModeGradient, RVModeRadial, RVModeLoad, RVModeHDRMerge}))
        return false;
    // The flag lives in the brush settings even when the gradient or radial tool is active.
    state->brushSettings().setShowMask(!state->brushSettings().showMask());
    return true;
}

// Steps the current tool's brush, down for "[" and "{", up for "]" and "}". "[" is 0x5B and
// becomes 0x7B with the forced bit, which is not "}", so its step is -1.
bool RVKeyEventService::brushActionForUnicodeValues(RVUnicodeValues key)
{
    const auto state = appState();
    if (!state)
        return false;
    // "]" with the 0x20 bit forced on is "}".
    const int step = (key.character | 0x20) == '}' ? 1 : -1;
    // Exact comparisons: with Command both are false, the mode's case returns false, and the
    // rotation handler can take the key.
    const bool shift = key.modifiers == kShift;
    const bool plain = key.modifiers == 0;
    switch (state->currentMode()) {
    case RVModeBrush:
        if (shift)
            state->brushSettings().changeSoftnessWithStep(step);
        else if (plain)
            state->brushSettings().changeBrushRadiusWithStep(step);
        return shift || plain;
    case RVModeClone:
        if (shift)
            state->cloneAndStampSettings().changeSoftnessWithStep(step);
        else if (plain)
            state->cloneAndStampSettings().changeBrushRadiusWithStep(step);
        return shift || plain;
    // Only the radius can be stepped here, so Shift with a bracket is left unused.
    case RVModeErase:
        if (plain)
            state->eraseSettings().changeEraseBrushRadiusWithStep(step);
        return plain;
    case RVModeDodgeBurn: {
        // These settings come as a pointer that may be null, unlike the references of the other
        // tools, so they are tested first.
        const auto settings = state->dodgeBurnSettings();
        if (!settings || !(shift || plain))
            return false;
        if (shift)
            settings->changeStrengthWithStep(step);
        else
            settings->changeBrushRadiusWithStep(step);
        return true;
    }
    default:
        return false;
    }
}

bool RVKeyEventService::rotateActionForUnicodeValues(RVUnicodeValues key)
{
    if (!isCurrentMode({RVModeBrush, RVModeHand, RVModeLoad, RVModeHDRMerge, RVModeCrop}) || isPhotoshopPlugin() ||
        key.modifiers != kCommand)
        return false;
    const auto document = m_mainModel.lock();
    const RVImageProcessorPtr processor = document ? document->imageProcessor() : nullptr;
    if (processor) {
        const bool left = key.character == '[';
        RV_LOG_INFO(left ? QStringLiteral("the picture turns left") : QStringLiteral("the picture turns right"));
        // The value 0 goes with the left bracket and 1 with the right one, matching the log line
        // above.
        processor->rotateFlip(left ? 0 : 1);
    }
    return true;
}

bool RVKeyEventService::batchProcessingActionForUnicodeValues(RVUnicodeValues key)
{
    const std::uint64_t launchMode = RVSApplication::launchMode();
    // The handler is tested before the call below, because calling an empty std::function throws.
    if (launchMode == RVLaunchModePhotosExtension || launchMode == RVLaunchModePlugin || key.modifiers != kCommand ||
        !batchProcessingHandler())
        return false;
    batchProcessingHandler()();
    return true;
}

bool RVKeyEventService::drawingModeActionForUnicodeValues(RVUnicodeValues key)
{
    // The order of the tests matters: switchToMode starts a transition, so it must come last,
    // after the modifier and the layer have passed.
    return key.modifiers == 0 && canEdit() && switchToMode(RVModeBrush);
}

bool RVKeyEventService::cropModeActionForUnicodeValues(RVUnicodeValues key)
{
    return !isPhotoshopPlugin() && key.modifiers == 0 && switchToMode(RVModeCrop);
}

bool RVKeyEventService::denoiseModeActionForUnicodeValues(RVUnicodeValues key)
{
    return key.modifiers == kCommand && switchToMode(RVModeDenoise);
}

bool RVKeyEventService::eraseModeActionForUnicodeValues(RVUnicodeValues key)
{
    return key.modifiers == kCommand && switchToMode(RVModeErase);
}

bool RVKeyEventService::imageFullScreenActionForUnicodeValues(RVUnicodeValues key)
{
    const auto state = appState();
    if (!state || RVSApplication::launchMode() == RVLaunchModePhotosExtension || QApplication::activeModalWidget() ||
        !isCurrentMode({RVModeHand, RVModeBrush}) || key.modifiers != 0)
        return false;
    // Hand mode is requested before the full-screen flag flips, which takes the window out of
    // brush mode. A refused transition does not stop the toggle.
    if (state->transitStart(RVModeHand))
        state->transitRelease(RV_TRANSIT_TAG);
    state->setImageFullScreen(!state->isImageFullScreen());
    return true;
}

bool RVKeyEventService::gradientModeActionForUnicodeValues(RVUnicodeValues key)
{
    return key.modifiers == 0 && canEdit() && switchToMode(RVModeGradient);
}

bool RVKeyEventService::infoActionForUnicodeValues(RVUnicodeValues key)
{
    const auto state = appState();
    if (key.modifiers != 0 || !state)
        return false;
    state->setImageInfoAvailable(!state->isImageInfoAvailable());
    return true;
}

bool RVKeyEventService::invertMaskActionForUnicodeValues(RVUnicodeValues key)
{
    if (key.modifiers != kCommand || RVSApplication::launchMode() == RVLaunchModePhotosExtension ||
        !isCurrentMode({RVModeBrush}))
        return false;
    const auto document = m_mainModel.lock();
    const RVImageProcessorPtr processor = document ? document->imageProcessor() : nullptr;
    const RVLayerPtr layer = processor ? processor->editedLayer() : nullptr;
    // A layer without a mask is left alone, yet the key still counts as used.
    if (layer && layer->mask())
        layer->mask()->invert();
    return true;
}

bool RVKeyEventService::showHideClippingActionForUnicodeValues(RVUnicodeValues key)
{
    const auto state = appState();
    if (key.modifiers != 0 || !state)
        return false;
    state->setClippedPixelsShown(!state->isClippedPixelsShown());
    return true;
}

bool RVKeyEventService::cloneModeActionForUnicodeValues(RVUnicodeValues key)
{
    return key.modifiers == kCommand && switchToMode(RVModeClone);
}

bool RVKeyEventService::radialGradientModeActionForUnicodeValues(RVUnicodeValues key)
{
    return key.modifiers == 0 && canEdit() && switchToMode(RVModeRadial);
}

bool RVKeyEventService::pipetteActionForUnicodeValues(RVUnicodeValues key)
{
    const auto document = m_mainModel.lock();
    if (key.modifiers != 0)
        return false;
    // If the document is gone the notification is still posted, with a null sender.
    RVNotificationCenter::defaultCenter().post(kPipetSwitchNotification, document ? document->notificationSender() : nullptr);
    return true;
}

bool RVKeyEventService::undoRedoActionForUnicodeValues(RVUnicodeValues key)
{
    // Command alone undoes, Command with Shift redoes; the exact comparison refuses other
    // combinations.
    if (key.modifiers != kCommand && key.modifiers != kCommandShift)
        return false;
    const auto document = m_mainModel.lock();
    const RVHistoryManagerPtr history = document ? document->historyManager() : nullptr;
    // Without a history nothing changes, but the key is still reported as used.
    if (history) {
        if (key.modifiers == kCommand)
            history->undo();
        else
            history->redo();
    }
    return true;
}
