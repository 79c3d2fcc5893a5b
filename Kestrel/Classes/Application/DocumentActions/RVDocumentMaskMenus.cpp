/*
 * Builds the mask menus as plain lists of marks, chosen by menu type or by mode, without creating
 * any widget.
 */
#include "RVDocumentMaskMenus.h"

#include "Service/Protocols/RVModes.h"

#include "RVFoundation/RVLog.h"

namespace RVDocumentMaskMenus {

namespace {
const Entry kSeparator{0};
}

std::optional<QList<Entry>> editMaskMenu(int type, bool topLevelLayer)
{
    switch (type) {
    case 0: return QList<Entry>{{kMaskFill}, {kMaskCopy}, {kMaskPaste}};
    case 1:
    case 2: {
        QList<Entry> entries{{kMaskFill}, {kMaskInvert}, {kMaskClear}, kSeparator, {kMaskCopy}, {kMaskPaste}};
        // Type 2 shares the list but never gets the show entry; type 1 gets it, after a separator,
        // only for a top-level layer.
        if (type == 1 && topLevelLayer)
            entries << kSeparator << Entry{kMaskShow};
        return entries;
    }
    default:
        RV_LOG_ERROR(QStringLiteral("Could you please implement other cases"));
        // No value, as opposed to an empty list, tells the caller that the type is unknown.
        return std::nullopt;
    }
}

QList<Entry> maskMenuForSubbar(std::uint64_t mode)
{
    QList<Entry> entries{{kMaskFill}, {kMaskInvert}, {kMaskClear}, kSeparator, {kMaskCopy},
                         {kMaskPaste}, kSeparator, {kMaskShow}};
    if (mode == RVModeBrush)
        entries << kSeparator << Entry{kMaskDensity} << Entry{kMaskFeather};
    return entries;
}

bool hasBrushSliders(std::uint64_t mode)
{
    return mode == RVModeBrush || mode == RVModeClone;
}

} // namespace RVDocumentMaskMenus
