#include "RVUIReaction.h"

#include "Application/Protocols/RVQueMainModelProtocol.h"

#include "RVUIReactionObjects.h"

#include "Application/DocumentActions/RVDocumentBrushMenus.h"
#include "Application/DocumentActions/RVDocumentExportToImage.h"
#include "Application/DocumentActions/Reactions/RVDocumentReactions.h"
#include "Application/Document/Model/RVDocument.h"
#include "Service/Protocols/RVImageLayerCreationProtocol.h"
#include "Service/Protocols/RVTransitTag.h"
#include "Service/Protocols/RVUIValidatorProtocol.h"
#include "Service/Services/RVAppStateService.h"
#include "Service/Services/RVUserInterfaceService.h"
#include "Service/Settings/RVBrushSettings.h"

#include "RVCore/Protocols/RVHistoryManagerProtocol.h"
#include "RVCore/Protocols/RVImageProcessorProtocol.h"
#include "RVFoundation/RVLog.h"
#include "RVFoundation/RVNotificationCenter.h"

#include <QApplication>
#include <QWidget>

using namespace RVUIReactionObjects;

namespace {

void logUI(const char* outcome, std::int64_t mark, std::uint64_t mode)
{
    RV_LOG_DEBUG(QStringLiteral("%1 mark %2 mode %3").arg(QString::fromUtf8(outcome)).arg(mark).arg(mode));
}

} // namespace

RVUIReaction::RVUIReaction() = default;
RVUIReaction::~RVUIReaction() = default;

std::shared_ptr<RVDocument> RVUIReaction::document() const
{
    return std::dynamic_pointer_cast<RVDocument>(m_mainModel.lock());
}

std::shared_ptr<RVAppStateService> RVUIReaction::appState() const
{
    const auto document = this->document();
    return document ? document->appState() : nullptr;
}

std::uint64_t RVUIReaction::currentMode() const
{
    const auto state = appState();
    return state ? state->currentMode() : RVModeUnknown;
}

bool RVUIReaction::reactionIdentifierForMode(const QString& identifier, std::uint64_t mode, bool force,
                                             const QVariant& object)
{
    return reactionMarkForMode(RVUserInterfaceService::sharedInstance().markForIdentifier(identifier), mode, force, object);
}

bool RVUIReaction::reactionMarkForMode(std::int64_t mark, std::uint64_t mode, bool force, const QVariant& object)
{
    if (mark == RVUIIdNotFound) {
        logUI("not found", mark, mode);
        return false;
    }
    const auto document = this->document();
    if (!document)
        return false;
    const auto validator = document->validator();
    if (validator && validator->changeModeMarkForMode(mark, mode)) {
        logUI("try change mode...", mark, mode);
        reactionChangeModeForMode(mode);
    }
    if (!force && (!validator || !validator->enabledMarkForMode(mark, mode, object))) {
        logUI("disabled", mark, mode);
        return true;
    }
    if (!run(*document, mark, mode, force, object)) {
        logUI("undefined", mark, mode);
        return false;
    }
    return true;
}

void RVUIReaction::reactionChangeModeForMode(std::uint64_t mode)
{
    const auto state = appState();
    if (!state)
        return;
    switch (mode) {
    case RVModeVingette:
    case RVModeBiColor:
    case RVModeDodgeBurn:
    case RVModeAdjGradient:
    case RVModePipette:
    case RVModeSunLightRays:
        state->transitStartWithRelease(state->modeService().navigationMode());
        break;
    case RVModeFilterLensCorrection:
    case RVModeFilterTransform:
        state->transitStartWithRelease(state->modeService().revertMode());
        break;
    default:
        RV_LOG_DEBUG(QStringLiteral("no mode to leave %1 for").arg(mode));
        break;
    }
}

void RVUIReaction::transitTo(std::uint64_t mode)
{
    if (const auto state = appState())
        state->transitStartWithRelease(mode);
}

bool RVUIReaction::run(RVDocument& document, std::int64_t mark, std::uint64_t mode, bool force, const QVariant& object)
{
    // The document's own commands: folders, filter resets, masks, pen pressure and the keys.
    if (RVDocumentReactions::perform(document, mark, object))
        return true;
    const auto state = document.appState();
    if (!state)
        return false;
    switch (mark) {
    case RVUIIdSelectClone: transitTo(RVModeClone); return true;
    case RVUIIdSelectTransform: transitTo(RVModeTransform); return true;
    case RVUIIdSelectErase: transitTo(RVModeErase); return true;
    case RVUIIdSelectGradient: transitTo(RVModeGradient); return true;
    case RVUIIdSelectRadial: transitTo(RVModeRadial); return true;
    case RVUIIdSelectBrush: transitTo(RVModeBrush); return true;
    case RVUIIdCrop: transitTo(RVModeCrop); return true;
    case RVUIIdBrushModeAndSelectErase:
        transitTo(RVModeBrush);
        state->brushSettings().setDrawState(1);
        return true;
    case RVUIIdBrushModeAndSelectDraw:
        transitTo(RVModeBrush);
        state->brushSettings().setDrawState(0);
        return true;
    case RVUIIdSpecialFilterLensCorrection:
    case RVUIIdSpecialFilterTransform: {
        const std::uint64_t filterMode = mark == RVUIIdSpecialFilterLensCorrection ? RVModeFilterLensCorrection
                                                                                     : RVModeFilterTransform;
        transitTo(state->isToMode(modeArray({std::int32_t(filterMode)})) ? state->modeService().revertMode() : filterMode);
        return true;
    }
    case RVUIIdChangeBrushState:
        // Runs as the other draw state's mark, with that mark's own rules.
        reactionMarkForMode(state->brushSettings().drawState() == 0 ? RVUIIdBrushSelectErase : RVUIIdBrushSelectDraw,
                            mode, force, object);
        return true;
    default:
        break;
    }
    return runOnState(document, *state, mark, object) || runHandler(document, mark, mode, object) ||
           postForMark(*state, mark, object);
}

bool RVUIReaction::runOnState(RVDocument& document, RVAppStateService& state, std::int64_t mark, const QVariant& object)
{
    const RVImageProcessorPtr processor = document.imageProcessor();
    switch (mark) {
    case RVUIIdCreateHDR:
    case RVUIIdCancelHDR:
        if (auto* hdr = dynamic_cast<RVQueMainModelProtocol*>(&document))
            return mark == RVUIIdCreateHDR ? hdr->reactionRVUIIdCreateHDR(object) : hdr->reactionRVUIIdCancelHDR(object);
        // Only an HDR merge document has these; this one lacks them.
        RV_LOG_DEBUG(QStringLiteral("no HDR merge in this document (mark %1)").arg(mark));
        return false;
    case RVUIIdExportToImage: {
        const auto shared = document.shared_from_this();
        RVDocumentExportToImage::exportToImage(std::static_pointer_cast<RVDocument>(shared),
                                               RVDocumentExportToImage::standardHooks(state.currentWindow()));
        return true;
    }
    case RVUIIdMaskSubbarMenu: brushMenus(document).showMaskSubbarMenu(widgetOf(object)); return true;
    case RVUIIdBrushSubbarMenu: brushMenus(document).showBrushSubbarMenu(widgetOf(object)); return true;
    case RVUIIdBrushContextMenu: {
        const QVariantMap info = object.toMap();
        QWidget* view = widgetOf(info.value(QStringLiteral("aView")));
        if (!view)
            return true;
        const QVariant event = info.value(QStringLiteral("theEvent"));
        const QPointF position = event.canConvert<QPointF>() ? event.toPointF() : QPointF(view->mapFromGlobal(QCursor::pos()));
        brushMenus(document).showBrushContextMenu(view, position);
        return true;
    }
    case RVUIIdWindowOrderFront:
        for (QWidget* window : document.windowControllers()) {
            window->show();
            window->raise();
            window->activateWindow();
        }
        return true;
    case RVUIIdZoomIn: state.zoomWithType(0); return true;
    case RVUIIdZoomOut: state.zoomWithType(1); return true;
    case RVUIIdZoomOriginalSize: state.zoomWithType(2); return true;
    case RVUIIdZoomFit: state.zoomWithType(3); return true;
    case RVUIIdZoom25: state.zoomWithPercent(25); return true;
    case RVUIIdZoom50: state.zoomWithPercent(50); return true;
    case RVUIIdZoom100: state.zoomWithPercent(100); return true;
    case RVUIIdZoom200: state.zoomWithPercent(200); return true;
    case RVUIIdZoom300: state.zoomWithPercent(300); return true;
    case RVUIIdZoom600: state.zoomWithPercent(600); return true;
    case RVUIIdZoom1200: state.zoomWithPercent(1200); return true;
    case RVUIIdZoomToggle:
        if (state.isFitToScreen())
            state.zoomWithPercent(100);
        else
            state.zoomWithType(3);
        return true;
    case RVUIIdSingleViewMode: state.setSingleViewMode(!state.isSingleViewMode()); return true;
    case RVUIIdQuickCompareKeyDown: state.setQuickCompareEnabled(true); return true;
    case RVUIIdQuickCompareKeyUp: state.setQuickCompareEnabled(false); return true;
    case RVUIIdQuickCompare: state.setQuickCompareEnabled(!state.quickCompareEnabled()); return true;
    case RVUIIdToggleCompare: state.setCompareEnabled(!state.compareEnabled()); return true;
    case RVUIIdUndo:
        if (const auto history = document.historyManager()) {
            RV_LOG_INFO(QStringLiteral("undo of \"%1\"").arg(history->actionNameOfLevel(history->currentLevelOfHistory())));
            history->undo();
        }
        return true;
    case RVUIIdRedo:
        if (const auto history = document.historyManager()) {
            RV_LOG_INFO(QStringLiteral("redo of \"%1\"").arg(history->actionNameOfLevel(history->currentLevelOfHistory() + 1)));
            history->redo();
        }
        return true;
    case RVUIIdTransformApply:
    case RVUIIdRadialApply:
    case RVUIIdGradientApply:
    case RVUIIdCropApply:
    case RVUIIdCloneApply:
    case RVUIIdEraseApply:
        state.onSubbarApplyOrCancel(true);
        return true;
    case RVUIIdAllFiltersCollapse: state.collapseAllFilters(); return true;
    case RVUIIdAllFiltersExpand: state.expandAllFilters(); return true;
    case RVUIIdBrushApply:
        if (processor)
            processor->setEditedLayer(nullptr);
        return true;
    case RVUIIdBrushSelectDraw: state.brushSettings().setDrawState(0); return true;
    case RVUIIdBrushSelectErase: state.brushSettings().setDrawState(1); return true;
    case RVUIIdRadialInvert: state.radialGradientToolInvertButtonClicked(); return true;
    case RVUIIdAddOriginalImageLayer: {
        auto* maker = dynamic_cast<RVImageLayerCreationProtocol*>(processor.get());
        if (!maker) {
            RV_LOG_WARNING(QStringLiteral("the image processor cannot add an original image layer"));
            return false;
        }
        const std::int64_t index = processor->layers().indexOf(processor->activeLayer()) + 1;
        if (const RVLayerPtr layer = maker->createOriginalImageLayerAtIndex(index, document.originalImageName()))
            processor->setActiveLayer(layer);
        return true;
    }
    case RVUIIdToggleFullScreen:
        if (QWidget* window = state.currentWindow())
            window->isFullScreen() ? window->showNormal() : window->showFullScreen();
        return true;
    default:
        return false;
    }
}

bool RVUIReaction::runHandler(RVDocument&, std::int64_t mark, std::uint64_t mode, const QVariant& object)
{
    const double s10 = numberOr(object, 10);
    switch (mark) {
    case RVUIIdChangeFilterCatalogVisibility: reactionRVUIIdChangeFilterCatalogVisibility(object); return true;
    case RVUIIdHideFilterCatalog: reactionRVUIIdHideFilterCatalog(); return true;
    case RVUIIdBrushSizeInc: reactionChangeBrushSize(mode, 1); return true;
    case RVUIIdBrushSizeDec: reactionChangeBrushSize(mode, -1); return true;
    case RVUIIdBrushSoftInc: reactionChangeBrushSoftnes(mode, 1); return true;
    case RVUIIdBrushSoftDec: reactionChangeBrushSoftnes(mode, -1); return true;
    case RVUIIdDodgeBurnLightenDarken: reactionRVUIIdDodgeBurnLightenDarken(); return true;
    case RVUIIdAddBracketItemImageLayer: reactionRVUIIdAddBracketItemImageLayer(object); return true;
    case RVUIIdToggleFullScreenPreview: reactionRVUIIdToggleFullScreenPreview(); return true;
    case RVUIIdCropLeft: reactionCropRectChange(QRectF(-s10, 0, 0, 0)); return true;
    case RVUIIdCropRight: reactionCropRectChange(QRectF(s10, 0, 0, 0)); return true;
    case RVUIIdCropUp: reactionCropRectChange(QRectF(0, s10, 0, 0)); return true;
    case RVUIIdCropDown: reactionCropRectChange(QRectF(0, -s10, 0, 0)); return true;
    case RVUIIdCropRotate: reactionCropRotateChange(numberOr(object, 0.8)); return true;
    case RVUIIdCropAspectRatio: reactionCropAspectRatio(sizeOr(object, RVAspectRatioFreeform)); return true;
    case RVUIIdResetCropRotate: reactionSetCropRotationAngle(0); return true;
    case RVUIIdAdjustCropSize: reactionCropRectChange(QRectF(-s10, -s10, 2 * s10, 2 * s10)); return true;
    case RVUIIdResetCropSize: reactionResetCropSize(); return true;
    case RVUIIdBrushReset: reactionRVUIIdBrushReset(mode); return true;
    case RVUIIdChangeBrushSize: reactionChangeBrushSize(mode, numberOr(object, 1)); return true;
    case RVUIIdChangeBrushOpacity: reactionRVUIIdChangeBrushOpacityWithStep(numberOr(object, 1)); return true;
    case RVUIIdChangeBrushSoftnes: reactionChangeBrushSoftnes(mode, numberOr(object, 1)); return true;
    case RVUIIdResetEffectParameter:
        if (const auto ids = parameterOf(object))
            reactionResetParameter(ids->parameterID, ids->effectID);
        return true;
    case RVUIIdChangeFilterTab:
        if (const auto ids = parameterOf(object))
            reactionChangeTabParameter(ids->parameterID, ids->effectID);
        return true;
    default:
        return false;
    }
}

bool RVUIReaction::postForMark(RVAppStateService& state, std::int64_t mark, const QVariant& object)
{
    namespace N = RVUIReactionNotification;
    auto& center = RVNotificationCenter::defaultCenter();
    const auto step = [&](const QString& name) {
        center.post(name, nullptr, {{N::kStepKey, numberOr(object, 1)}});
        return true;
    };
    // The gradient controls subtract the displacement from the mask's position.
    const auto move = [&](const QString& name, double x, double y) {
        const double s = numberOr(object, 1);
        center.post(name, nullptr, {{N::kMoveMaskKey, QPointF(x * s, y * s)}});
        return true;
    };
    switch (mark) {
    case RVUIIdChangeRadialGradientSize: return step(N::kChangeRadialGradientSize);
    case RVUIIdChangeRadialGradientFeather: return step(N::kChangeRadialGradientFeather);
    case RVUIIdChangeRadialGradientRotate: return step(N::kChangeRadialGradientRotate);
    case RVUIIdChangeRadialGradientHeight: return step(N::kChangeRadialGradientHeight);
    case RVUIIdChangeRadialGradientWidth: return step(N::kChangeRadialGradientWidth);
    case RVUIIdRadialGradientMoveLeft: return move(N::kRadialGradientMoveMask, 1, 0);
    case RVUIIdRadialGradientMoveRight: return move(N::kRadialGradientMoveMask, -1, 0);
    case RVUIIdRadialGradientMoveUp: return move(N::kRadialGradientMoveMask, 0, -1);
    case RVUIIdRadialGradientMoveDown: return move(N::kRadialGradientMoveMask, 0, 1);
    case RVUIIdChangeGradientSize: return step(N::kChangeGradientSize);
    case RVUIIdChangeGradientRotate: return step(N::kChangeGradientRotate);
    case RVUIIdGradientMoveLeft: return move(N::kGradientMoveMask, 1, 0);
    case RVUIIdGradientMoveRight: return move(N::kGradientMoveMask, -1, 0);
    case RVUIIdGradientMoveUp: return move(N::kGradientMoveMask, 0, -1);
    case RVUIIdGradientMoveDown: return move(N::kGradientMoveMask, 0, 1);
    case RVUIIdApplyPreset:
        if (isNumber(object))
            center.post(N::kSelectPresetByIndex, &state, {{N::kPresetIndexKey, object}});
        return true;
    case RVUIIdApplyPresetGroup:
        if (object.typeId() == QMetaType::QString)
            center.post(N::kSelectPresetGroupByID, &state, {{N::kPresetGroupIDKey, object}});
        return true;
    // Sent by the window's application state, so that only that window's looks panel answers.
    case RVUIIdChangePresetAmount:
        if (isNumber(object))
            center.post(N::kPresetAmountDidChange, &state, {{N::kStepKey, object}});
        return true;
    case RVUIIdResetPresetAmount: center.post(N::kPresetAmountDidReset, &state); return true;
    default: return false;
    }
}

RVDocumentBrushMenus& RVUIReaction::brushMenus(RVDocument& document)
{
    if (!m_brushMenus)
        m_brushMenus = std::make_unique<RVDocumentBrushMenus>(
            std::static_pointer_cast<RVDocument>(document.shared_from_this()));
    return *m_brushMenus;
}
