#include "RVUIValidator.h"

#include "RVUIValidatorKeyEquivalent.h"
#include "RVUIValidatorTitle.h"

#include "Application/DocumentActions/RVDocumentExportToImage.h"
#include "Application/DocumentActions/RVDocumentMaskCommands.h"
#include "Application/Document/Model/RVDocument.h"
#include "Service/Services/RVAppStateService.h"
#include "Service/Services/RVImageProcessorViewModel.h"
#include "Service/Services/RVUserInterfaceService.h"
#include "Service/Settings/RVBrushSettings.h"
#include "Service/Settings/RVEraseSettings.h"
#include "Service/Settings/RVFilterSettings.h"
#include "Service/Settings/RVToolSettings.h"

#include "RVCore/Protocols/RVHistoryManagerProtocol.h"
#include "RVCore/Protocols/RVImageProcessorProtocol.h"
#include "RVCore/Protocols/RVLayerProtocol.h"

namespace {

RVLayerPtr layerOf(const QVariant& object)
{
    return object.canConvert<RVLayerPtr>() ? object.value<RVLayerPtr>() : nullptr;
}

bool isDodgeBurnLayer(const RVLayerPtr& layer)
{
    return layer && layer->identifier() == RVUIValidator::kDodgeBurnLayerIdentifier;
}

enum class Limit { SizeUp, SizeDown, SoftUp, SoftDown };

// The brush limits use the window's current mode, whatever mode the caller asks about.
bool atLimit(RVAppStateService& state, Limit limit)
{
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
        return false;
    }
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

} // namespace

std::shared_ptr<RVDocument> RVUIValidator::document() const
{
    return std::dynamic_pointer_cast<RVDocument>(m_mainModel.lock());
}

std::uint64_t RVUIValidator::currentMode() const
{
    const auto document = this->document();
    const auto state = document ? document->appState() : nullptr;
    return state ? state->currentMode() : RVModeUnknown;
}

bool RVUIValidator::hiddenMarkForMode(std::int64_t mark, std::uint64_t mode)
{
    return document() && RVUserInterfaceService::sharedInstance().hidden(mark, mode);
}

bool RVUIValidator::changeModeMarkForMode(std::int64_t mark, std::uint64_t mode)
{
    return document() && RVUserInterfaceService::sharedInstance().changedMode(mark, mode);
}

bool RVUIValidator::enabledMarkForMode(std::int64_t mark, std::uint64_t mode, const QVariant& object)
{
    const auto document = this->document();
    if (!document || !RVUserInterfaceService::sharedInstance().enabled(mark, mode))
        return false;
    return documentAllows(*document, mark, object);
}

bool RVUIValidator::documentAllows(RVDocument& document, std::int64_t mark, const QVariant& object) const
{
    const auto state = document.appState();
    const RVImageProcessorPtr processor = document.imageProcessor();
    const RVLayerPtr layer = layerOf(object);
    switch (mark) {
    case RVUIIdSelectGradient:
    case RVUIIdSelectRadial:
    case RVUIIdSelectBrush:
        return processor && processor->canEditLayer(processor->activeLayer());
    case RVUIIdZoomIn: return state && state->isZoomInAvailable();
    case RVUIIdZoomOut: return state && state->isZoomOutAvailable();
    case RVUIIdUndo: return document.historyManager() && document.historyManager()->canUndo();
    case RVUIIdRedo: return document.historyManager() && document.historyManager()->canRedo();
    case RVUIIdExportToImage: return RVDocumentExportToImage::canExportToImage(document);
    case RVUIIdAllFiltersCollapse:
    case RVUIIdAllFiltersExpand: {
        // The filters of the active layer are its sublayers, as the processor wrapper counts them.
        const auto wrapper = document.imageProcessorWrapper();
        return wrapper && wrapper->filtersCount() > 0;
    }
    case RVUIIdChangeFilterCatalogVisibility: return state && state->isAdjustersVisible();
    case RVUIIdMaskEnable:
    case RVUIIdMaskClear:
    case RVUIIdMaskCopy:
    case RVUIIdMaskDelete: {
        const RVLayerPtr target = RVDocumentMaskCommands::targetLayer(processor, layer);
        return target && !isDodgeBurnLayer(target) && target->hasMask();
    }
    case RVUIIdMaskPaste: {
        if (isDodgeBurnLayer(layer))
            return false;
        const RVLayerPtr target = RVDocumentMaskCommands::targetLayer(processor, layer);
        return target && RVDocumentMaskCommands::canPaste(target);
    }
    case RVUIIdBrushSizeInc: return state && !atLimit(*state, Limit::SizeUp);
    case RVUIIdBrushSizeDec: return state && !atLimit(*state, Limit::SizeDown);
    case RVUIIdBrushSoftInc: return state && !atLimit(*state, Limit::SoftUp);
    case RVUIIdBrushSoftDec: return state && !atLimit(*state, Limit::SoftDown);
    case RVUIIdFilterReset:
    case RVUIIdToggleFullScreen:
    case RVUIIdToggleFullScreenPreview:
        return true;
    default:
        return !isDodgeBurnLayer(layer);
    }
}

QString RVUIValidator::titleMarkForMode(std::int64_t mark, std::uint64_t mode, const QVariant& object)
{
    const auto document = this->document();
    if (!document)
        return {};
    return RVUIValidatorTitle::titleMark(mark, mode, document.get(), object);
}

QString RVUIValidator::keyEquivalentMarkForMode(std::int64_t mark, std::uint64_t mode)
{
    if (!document())
        return {};
    return RVUIValidatorKeyEquivalent::keyEquivalentMark(mark, mode);
}
