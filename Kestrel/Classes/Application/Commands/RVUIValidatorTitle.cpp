/*
 * Builds a command item's title from the document's present state: the step to undo or redo, the
 * catalog's visibility, the mask of the layer passed in, or a fixed text. Titles leave here as
 * English keys, except a history title with an action name, which is translated part by part
 * because the joined text is no single key.
 */
#include "RVUIValidatorTitle.h"

#include "Application/Document/Model/RVDocument.h"
#include "Service/Services/RVAppStateService.h"
#include "Service/Services/RVUIConst.h"
#include "Service/Settings/RVBrushSettings.h"

#include "RVCore/Protocols/RVHistoryManagerProtocol.h"
#include "RVCore/Protocols/RVLayerProtocol.h"
#include "RVCore/Protocols/RVMaskProtocol.h"
#include "RVServices/RVSLocalization.h"

namespace {

QString localized(const QString& key)
{
    return RVSLocalization::localizedStringForKey(key);
}

// "Undo Brush" while there is a step to undo, else plain "Undo".
QString historyTitle(const QString& verb, bool possible, const QString& actionName)
{
    if (!possible || actionName.isEmpty())
        return verb;
    // Both markers are replaced in one pass, so a "%1" inside a translated action name would stay
    // as it is.
    return QStringLiteral("%1 %2").arg(localized(verb), localized(actionName));
}

} // namespace

namespace RVUIValidatorTitle {

QString titleMark(std::int64_t mark, std::uint64_t, RVDocument* document, const QVariant& object)
{
    if (!document)
        return {};
    const auto state = document->appState();
    switch (mark) {
    case RVUIIdUndo: {
        const RVHistoryManagerPtr history = document->historyManager();
        // This flag also guards the name lookup below, which must not run on a null history or
        // without a step.
        const bool can = history && history->canUndo();
        // Undo is named after the current level and redo after the one above it: at level 3, undo
        // asks for the name of level 3 and redo for that of level 4.
        return historyTitle(QStringLiteral("Undo"), can, can ? history->actionNameOfLevel(history->currentLevelOfHistory()) : QString());
    }
    case RVUIIdRedo: {
        const RVHistoryManagerPtr history = document->historyManager();
        const bool can = history && history->canRedo();
        return historyTitle(QStringLiteral("Redo"), can,
                            can ? history->actionNameOfLevel(history->currentLevelOfHistory() + 1) : QString());
    }
    case RVUIIdChangeFilterCatalogVisibility:
        // Without a state the catalog counts as hidden, so the title offers to show it.
        return (state && state->isFilterCatalogVisible() ? QStringLiteral("Hide") : QStringLiteral("Show")) +
               QStringLiteral(" Filters Catalog");
    case RVUIIdMaskEnable: {
        const RVLayerPtr layer = object.canConvert<RVLayerPtr>() ? object.value<RVLayerPtr>() : nullptr;
        // No layer, a layer without a mask and a disabled mask all end in "Enable".
        const bool enabled = layer && layer->mask() && layer->mask()->isEnabled();
        return enabled ? QStringLiteral("Disable") : QStringLiteral("Enable");
    }
    case RVUIIdMaskShow:
        return state && state->brushSettings().showMask() ? QStringLiteral("Hide Mask") : QStringLiteral("Show Mask");
    case RVUIIdMaskCreateLuminosity: return QStringLiteral("Create Luminosity Mask");
    case RVUIIdMaskClear: return QStringLiteral("Clear");
    case RVUIIdMaskInvert: return QStringLiteral("Invert");
    case RVUIIdMaskFill: return QStringLiteral("Fill");
    case RVUIIdMaskCopy: return QStringLiteral("Copy");
    case RVUIIdMaskPaste: return QStringLiteral("Paste");
    case RVUIIdMaskDelete: return QStringLiteral("Delete");
    case RVUIIdPenAdjustRadius: return QStringLiteral("Radius");
    case RVUIIdPenAdjustOpacity: return QStringLiteral("Opacity");
    case RVUIIdToggleFullScreen: return QStringLiteral("Toggle Full Screen");
    case RVUIIdToggleFullScreenPreview: return QStringLiteral("Toggle Full Screen Preview");
    default: return {};
    }
}

} // namespace RVUIValidatorTitle
