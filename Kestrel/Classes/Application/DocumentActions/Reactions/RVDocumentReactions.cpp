/*
 * Builds the document's command rows, finds a row by its mark and runs it. A call for a main model
 * is narrowed to the document first; then perform gathers document, state, mode and object into
 * one context and hands it to the row. The rows take what they need from that context, turn the
 * object into a layer or a sender, and pass the work to the mask commands, the key commands, the
 * layer or the settings. The table holds no document, so one table serves all of them.
 */
#include "RVDocumentReactions.h"

#include "RVDocumentLuminosityMask.h"
#include "RVDocumentUsageEvents.h"

#include "Application/DocumentActions/RVDocumentKeyCommands.h"
#include "Application/DocumentActions/RVDocumentMaskCommands.h"
#include "Application/Document/Model/RVDocument.h"
#include "Service/Protocols/RVModes.h"
#include "Service/Protocols/RVAppStateProtocol.h"
#include "Service/Settings/RVBrushSettings.h"
#include "Service/Settings/RVToolSettings.h"

#include "RVCore/Protocols/RVImageProcessorProtocol.h"
#include "RVCore/Protocols/RVLayerProtocol.h"
#include "RVCore/Protocols/RVMaskProtocol.h"
#include "RVCore/RVPresetService.h"
#include "RVCore/RVWorkspaceService.h"
#include "RVFoundation/RVLog.h"
#include "RVFoundation/RVNotificationCenter.h"
#include "RVServices/Views/RVSuperMenuItem.h"

#include <QDesktopServices>
#include <QDir>
#include <QHash>
#include <QUrl>

namespace RVDocumentReactions {

namespace {

// Null for an unset object or one that holds no layer, so the callers need to test the pointer
// only.
RVLayerPtr layerOf(const QVariant& object)
{
    return object.canConvert<RVLayerPtr>() ? object.value<RVLayerPtr>() : nullptr;
}

// The brush-like settings of the current mode: the brush's in mode 1, clone and stamp's in mode 3.
RVBaseSettings* penSettings(RVDocument& document)
{
    // The returned pointer leads into the application state, so it is used at once and not kept.
    const auto state = document.applicationState();
    if (!state)
        return nullptr;
    switch (state->currentMode()) {
    case RVModeBrush: return &state->brushSettings();
    case RVModeClone: return &state->cloneAndStampSettings();
    default: return nullptr;
    }
}

void resetFilter(RVDocument& document, const RVLayerPtr& layer)
{
    if (!layer)
        return;
    // The reset comes before clearMemory; the other way round, the processor could develop again
    // from the old values.
    layer->resetAll();
    if (layer->identifier() == kDevelopLayerIdentifier)
        if (const auto processor = document.imageProcessor())
            processor->clearMemory();   // the RAW is developed again from the reset values
}

// Works on the processor's active layer and ignores the object of the mark.
void resetAllFilters(RVDocument& document)
{
    const auto processor = document.imageProcessor();
    const auto layer = processor ? processor->activeLayer() : nullptr;
    // Leaves before the usage event, so that a reset with no layer to act on is not counted.
    if (!layer)
        return;
    layer->resetAdjustmentLayers();
    RVDocumentUsageEvents::filterResetAll();
}

// The gradient shapes of the edited layer go with its mask.
std::function<void()> editedMaskCleared(RVDocument& document)
{
    // Read now and copied into the closure, which then keeps no reference to the document.
    const void* sender = document.appStateSender();
    return [sender] {
        RVNotificationCenter::defaultCenter().post(RVDocumentMaskCommands::kRadialGradientMaskClearNotification, sender);
    };
}

void togglePen(RVDocument& document, const QVariant& sender, bool radius)
{
    // In a mode without pen settings nothing is toggled, but the menu item is still refreshed, to
    // off. In brush mode with the radius setting off, the call sets it to true and the item then
    // reads true back through penAdjustRadiusState.
    if (RVBaseSettings* settings = penSettings(document)) {
        if (radius)
            settings->setPenAdjustRadius(!settings->penAdjustRadius());
        else
            settings->setPenAdjustOpacity(!settings->penAdjustOpacity());
    }
    // The open menu shows the new value at once.
    if (auto* item = qobject_cast<RVSuperMenuItem*>(sender.value<QObject*>()))
        item->setState(radius ? penAdjustRadiusState(document) : penAdjustOpacityState(document));
}

void keyCommand(RVDocument& document, RVKeyCommand command)
{
    // The key commands are not run for a document that has no application state yet.
    if (!document.applicationState())
        return;
    RVDocumentKeyTarget target(document);
    RVDocumentKeyCommands::run(command, target);
}

RVImageProcessorPtr processorOf(const RVCommandContext& c) { return c.document.imageProcessor(); }

// Without a layer (the main menu's Mask items) the mask commands act on the edited, else the
// active layer.
RVLayerPtr maskTarget(const RVCommandContext& c)
{
    return RVDocumentMaskCommands::targetLayer(processorOf(c), layerOf(c.object));
}

// A command with no answer of its own: it has run.
RVCommand::Rule done(std::function<void(const RVCommandContext&)> body)
{
    // The answer is true even when the body found nothing to do: a filter reset without a layer
    // returns early in resetFilter, and perform still reports true. It tells that the mark was
    // handled, not that something changed.
    return [body = std::move(body)](const RVCommandContext& c) {
        body(c);
        return true;
    };
}

std::function<QString(const RVCommandContext&)> titled(const char* title)
{
    // The closure keeps the pointer and not the text, so the title must live as long as the table.
    // String literals do.
    return [title](const RVCommandContext&) { return QString::fromUtf8(title); };
}

// Enabled while the mask layer has a mask and is no dodge-and-burn layer.
bool maskLayerHasMask(const RVCommandContext& c)
{
    // Tests the layer that maskTarget picks, so an object without a layer can still enable the
    // item through the edited or active layer.
    const RVLayerPtr target = maskTarget(c);
    return target && !isDodgeBurnLayer(target) && target->hasMask();
}

QList<RVCommand> makeCommands()
{
    // A member that a row leaves out keeps the default of RVCommand. The lambdas capture no
    // document or layer, because the rows are made once and run later for whichever document is in
    // the context.
    return {
        {.mark = RVUIIdPresetsFolder, .run = done([](auto&) { showFolder(RVPresetService::containerPresetsPath()); })},
        {.mark = RVUIIdWorkspacesFolder, .run = done([](auto&) { showFolder(RVWorkspaceService::localWorkspacesPath()); })},
        {.mark = RVUIIdAllFiltersReset, .run = done([](auto& c) { resetAllFilters(c.document); })},
        {.mark = RVUIIdFilterReset, .run = done([](auto& c) { resetFilter(c.document, layerOf(c.object)); }),
         .enabled = RVCommandRules::always},
        {.mark = RVUIIdMaskEnable,
         .run = done([](auto& c) { RVDocumentMaskCommands::toggleEnabled(processorOf(c), layerOf(c.object)); }),
         .enabled = maskLayerHasMask,
         .title = [](const RVCommandContext& c) {
             const RVLayerPtr layer = layerOf(c.object);
             const bool enabled = layer && layer->mask() && layer->mask()->isEnabled();
             return enabled ? QStringLiteral("Disable") : QStringLiteral("Enable");
         }},
        {.mark = RVUIIdMaskShow,
         .run = done([](auto& c) {
             // The flag is kept in the brush settings whatever the current mode is, and the title
             // below reads the same flag.
             if (const auto state = c.document.applicationState())
                 state->brushSettings().setShowMask(!state->brushSettings().showMask());
         }),
         .title = [](const RVCommandContext& c) {
             // Without an application state the title is "Show Mask".
             return c.state && c.state->brushSettings().showMask() ? QStringLiteral("Hide Mask") : QStringLiteral("Show Mask");
         }},
        {.mark = RVUIIdMaskCreateLuminosity,
         .run = done([](auto& c) { RVDocumentLuminosityMask::create(c.document, maskTarget(c)); }),
         .title = titled("Create Luminosity Mask")},
        {.mark = RVUIIdMaskClear,
         .run = done([](auto& c) {
             // The callback is handed over and not called here, so the gradient notification goes
             // out only if the mask command calls it.
             RVDocumentMaskCommands::clear(processorOf(c), layerOf(c.object), editedMaskCleared(c.document));
         }),
         .enabled = maskLayerHasMask, .title = titled("Clear")},
        {.mark = RVUIIdMaskInvert,
         .run = done([](auto& c) { RVDocumentMaskCommands::invert(processorOf(c), layerOf(c.object)); }),
         .title = titled("Invert")},
        {.mark = RVUIIdMaskFill, .run = done([](auto& c) { RVDocumentMaskCommands::fill(maskTarget(c)); }),
         .title = titled("Fill")},
        {.mark = RVUIIdMaskCopy, .run = done([](auto& c) { RVDocumentMaskCommands::copy(maskTarget(c)); }),
         .enabled = maskLayerHasMask, .title = titled("Copy")},
        {.mark = RVUIIdMaskPaste, .run = done([](auto& c) { RVDocumentMaskCommands::paste(maskTarget(c)); }),
         .enabled = [](const RVCommandContext& c) {
             if (isDodgeBurnLayer(layerOf(c.object)))
                 return false;
             // Unlike the copy, clear and delete rows, this one does not ask whether the target
             // has a mask already; canPaste decides.
             const RVLayerPtr target = maskTarget(c);
             return target && RVDocumentMaskCommands::canPaste(target);
         },
         .title = titled("Paste")},
        {.mark = RVUIIdMaskDelete,
         .run = done([](auto& c) {
             RVDocumentMaskCommands::remove(processorOf(c), layerOf(c.object), editedMaskCleared(c.document));
         }),
         .enabled = maskLayerHasMask, .title = titled("Delete")},
        {.mark = RVUIIdPenAdjustRadius, .run = done([](auto& c) { togglePen(c.document, c.object, true); }),
         .checked = [](const RVCommandContext& c) { return penAdjustRadiusState(c.document); },
         .title = titled("Radius")},
        {.mark = RVUIIdPenAdjustOpacity, .run = done([](auto& c) { togglePen(c.document, c.object, false); }),
         .checked = [](const RVCommandContext& c) { return penAdjustOpacityState(c.document); },
         .title = titled("Opacity")},
        {.mark = RVUIIdEnterReaction, .run = done([](auto& c) { keyCommand(c.document, RVKeyCommand::Enter); })},
        {.mark = RVUIIdEscReaction, .run = done([](auto& c) { keyCommand(c.document, RVKeyCommand::Esc); })},
        {.mark = RVUIIdBackspaceReaction, .run = done([](auto& c) { keyCommand(c.document, RVKeyCommand::Backspace); })},
        {.mark = RVUIIdDoneReaction, .run = done([](auto& c) { keyCommand(c.document, RVKeyCommand::Done); })},
        {.mark = RVUIIdResetReaction, .run = done([](auto& c) { keyCommand(c.document, RVKeyCommand::Reset); })},
    };
}

} // namespace

// False for a null layer, so a caller that needs a layer tests for it separately, as
// maskLayerHasMask does.
bool isDodgeBurnLayer(const RVLayerPtr& layer)
{
    return layer && layer->identifier() == kDodgeBurnLayerIdentifier;
}

bool showFolder(const QString& path)
{
    // mkpath makes missing parent folders too and answers true for a folder that exists, so only a
    // real failure or an empty path is logged.
    if (path.isEmpty() || !QDir().mkpath(path)) {
        RV_LOG_ERROR(QStringLiteral("cannot make the folder %1").arg(path));
        return false;
    }
    // fromLocalFile keeps characters such as # as part of the path, where parsing the text as a
    // URL would cut it there.
    return QDesktopServices::openUrl(QUrl::fromLocalFile(path));
}

// Also false without an application state or in a mode that has no pen settings. The checked rule
// of the menu row and the refresh in togglePen both read it, so they agree.
bool penAdjustRadiusState(RVDocument& document)
{
    const RVBaseSettings* settings = penSettings(document);
    return settings && settings->penAdjustRadius();
}

bool penAdjustOpacityState(RVDocument& document)
{
    const RVBaseSettings* settings = penSettings(document);
    return settings && settings->penAdjustOpacity();
}

const QList<RVCommand>& commands()
{
    // Made on the first call and not changed afterwards, which keeps the row pointers given out by
    // command valid.
    static const QList<RVCommand> rows = makeCommands();
    return rows;
}

// A linear search in table order; if two rows had the same mark, the first would win.
const RVCommand* command(std::int64_t mark)
{
    for (const RVCommand& row : commands())
        if (row.mark == mark)
            return &row;
    return nullptr;
}

bool perform(RVDocument& document, std::int64_t mark, const QVariant& object)
{
    const RVCommand* row = command(mark);
    if (!row)
        return false;
    // Held in a local for the whole call, since the context gets only the plain pointer.
    const auto state = document.applicationState();
    // Without a state the row still runs, with a null state and RVModeUnknown, so each row that
    // uses the state has to test it.
    const RVCommandContext context{document, state.get(), state ? state->currentMode() : RVModeUnknown, object};
    return row->run(context);
}

bool perform(const std::shared_ptr<RVMainModelProtocol>& model, std::int64_t mark, const QVariant& object)
{
    // A null model and a model of another kind both give null here and so false. The local pointer
    // keeps the document alive until the command has returned.
    const auto document = std::dynamic_pointer_cast<RVDocument>(model);
    return document && perform(*document, mark, object);
}

} // namespace RVDocumentReactions
