#include "RVDocumentReactions.h"

#include "RVDocumentLuminosityMask.h"
#include "RVDocumentUsageEvents.h"

#include "Application/DocumentActions/RVDocumentKeyCommands.h"
#include "Application/DocumentActions/RVDocumentMaskCommands.h"
#include "Application/Document/Model/RVDocument.h"
#include "Service/Protocols/RVModes.h"
#include "Service/Services/RVAppStateService.h"
#include "Service/Settings/RVBrushSettings.h"
#include "Service/Settings/RVToolSettings.h"

#include "RVCore/Protocols/RVImageProcessorProtocol.h"
#include "RVCore/Protocols/RVLayerProtocol.h"
#include "RVCore/RVPresetService.h"
#include "RVCore/RVWorkspaceService.h"
#include "RVFoundation/RVLog.h"
#include "RVFoundation/RVNotificationCenter.h"
#include "RVServices/Views/RVSuperMenuItem.h"

#include <QDesktopServices>
#include <QDir>
#include <QUrl>

namespace RVDocumentReactions {

namespace {

RVLayerPtr layerOf(const QVariant& object)
{
    return object.canConvert<RVLayerPtr>() ? object.value<RVLayerPtr>() : nullptr;
}

// The brush-like settings of the current mode: the brush's in mode 1, clone and stamp's in mode 3.
RVBaseSettings* penSettings(RVDocument& document)
{
    const auto state = document.appState();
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
    layer->resetAll();
    if (layer->identifier() == kDevelopLayerIdentifier)
        if (const auto processor = document.imageProcessor())
            processor->clearMemory();   // the RAW is developed again from the reset values
}

void resetAllFilters(RVDocument& document)
{
    const auto processor = document.imageProcessor();
    const auto layer = processor ? processor->activeLayer() : nullptr;
    if (!layer)
        return;
    layer->resetAdjustmentLayers();
    RVDocumentUsageEvents::filterResetAll();
}

// The gradient shapes of the edited layer go with its mask.
std::function<void()> editedMaskCleared(RVDocument& document)
{
    const void* sender = document.appStateSender();
    return [sender] {
        RVNotificationCenter::defaultCenter().post(RVDocumentMaskCommands::kRadialGradientMaskClearNotification, sender);
    };
}

void togglePen(RVDocument& document, const QVariant& sender, bool radius)
{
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
    if (!document.appState())
        return;
    RVDocumentKeyTarget target(document);
    RVDocumentKeyCommands::run(command, target);
}

} // namespace

bool showFolder(const QString& path)
{
    if (path.isEmpty() || !QDir().mkpath(path)) {
        RV_LOG_ERROR(QStringLiteral("cannot make the folder %1").arg(path));
        return false;
    }
    return QDesktopServices::openUrl(QUrl::fromLocalFile(path));
}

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

bool perform(RVDocument& document, std::int64_t mark, const QVariant& object)
{
    const RVImageProcessorPtr processor = document.imageProcessor();
    const RVLayerPtr layer = layerOf(object);
    switch (mark) {
    case kPresetsFolder: showFolder(RVPresetService::containerPresetsPath()); return true;
    case kWorkspacesFolder: showFolder(RVWorkspaceService::localWorkspacesPath()); return true;
    case kAllFiltersReset: resetAllFilters(document); return true;
    case kFilterReset: resetFilter(document, layer); return true;
    case kMaskEnable: RVDocumentMaskCommands::toggleEnabled(processor, layer); return true;
    case kMaskShow:
        if (const auto state = document.appState())
            state->brushSettings().setShowMask(!state->brushSettings().showMask());
        return true;
    // Without a layer (the main menu's Mask items) these act on the edited, else the active layer.
    case kMaskCreateLuminosity:
        RVDocumentLuminosityMask::create(document, RVDocumentMaskCommands::targetLayer(processor, layer));
        return true;
    case kMaskClear: RVDocumentMaskCommands::clear(processor, layer, editedMaskCleared(document)); return true;
    case kMaskInvert: RVDocumentMaskCommands::invert(processor, layer); return true;
    case kMaskFill: RVDocumentMaskCommands::fill(RVDocumentMaskCommands::targetLayer(processor, layer)); return true;
    case kMaskCopy: RVDocumentMaskCommands::copy(RVDocumentMaskCommands::targetLayer(processor, layer)); return true;
    case kMaskPaste: RVDocumentMaskCommands::paste(RVDocumentMaskCommands::targetLayer(processor, layer)); return true;
    case kMaskDelete: RVDocumentMaskCommands::remove(processor, layer, editedMaskCleared(document)); return true;
    case kPenAdjustRadius: togglePen(document, object, true); return true;
    case kPenAdjustOpacity: togglePen(document, object, false); return true;
    case kEnter: keyCommand(document, RVKeyCommand::Enter); return true;
    case kEsc: keyCommand(document, RVKeyCommand::Esc); return true;
    case kBackspace: keyCommand(document, RVKeyCommand::Backspace); return true;
    case kDone: keyCommand(document, RVKeyCommand::Done); return true;
    case kReset: keyCommand(document, RVKeyCommand::Reset); return true;
    default: return false;
    }
}

} // namespace RVDocumentReactions
