/*
 * Builds the three lookup tables that RVUserInterfaceService copies into its members when it is
 * constructed. The mark and mode tables are generated from the X-macro lists, so an entry added to
 * a list shows up here by itself. The hot-key table is written by hand and has to be edited when a
 * shortcut changes.
 */
#include "RVUIConst.h"

#include "Service/Protocols/RVModes.h"

namespace {
// Single bits that are combined with |, so Command with Shift is 0x120000.
constexpr std::uint64_t kShift = 0x20000;
constexpr std::uint64_t kCommand = 0x100000;
} // namespace

QMap<std::int64_t, QString> RVUIConst::uiIdDict()
{
    QMap<std::int64_t, QString> table;
// #name turns the enumerator's name into text: X(119, RVUIIdZoomFit) inserts 119 with
// "RVUIIdZoomFit". Renaming a mark therefore changes the identifier that rules and UI elements
// refer to.
#define RV_UI_MARK_ENTRY(value, name) table.insert(value, QStringLiteral(#name));
    RV_UI_MARK_LIST(RV_UI_MARK_ENTRY)
#undef RV_UI_MARK_ENTRY
    return table;
}

QMap<std::uint64_t, QString> RVUIConst::modeDict()
{
    QMap<std::uint64_t, QString> table;
// The names become the mode keys in the UI rules, so renaming a mode detaches the rules written
// for it.
#define RV_MODE_ENTRY(value, name) table.insert(value, QStringLiteral(#name));
    RV_MODE_LIST(RV_MODE_ENTRY)
#undef RV_MODE_ENTRY
    return table;
}

// A lookup needs the character and the whole modifier mask to match an entry. 'b' with 0 selects
// the brush and with Command opens the batch, while 'b' with Shift finds nothing.
QMap<std::uint16_t, QMap<std::uint64_t, std::int64_t>> RVUIConst::hotKeyDict()
{
    // Shifted brackets are bound under both characters, whichever one a translation reports.
    return {
        {3, {{0, RVUIIdEnterReaction}}},
        {13, {{0, RVUIIdEnterReaction}}},
        {27, {{0, RVUIIdEscReaction}}},
        {127, {{0, RVUIIdBackspaceReaction}, {kCommand, RVUIIdMaskClear}}},
        {'+', {{kCommand, RVUIIdZoomIn}}},
        {'=', {{kCommand, RVUIIdZoomIn}}},
        {'-', {{kCommand, RVUIIdZoomOut}}},
        {'0', {{kCommand, RVUIIdZoomFit}}},
        {'1', {{kCommand, RVUIIdZoomOriginalSize}}},
        {';', {{0, RVUIIdToggleCompare}}},
        {'\\', {{0, RVUIIdQuickCompareKeyDown}}},
        {'[', {{0, RVUIIdBrushSizeDec}, {kShift, RVUIIdBrushSoftDec}}},
        {'{', {{kShift, RVUIIdBrushSoftDec}}},
        {']', {{0, RVUIIdBrushSizeInc}, {kShift, RVUIIdBrushSoftInc}}},
        {'}', {{kShift, RVUIIdBrushSoftInc}}},
        {'b', {{0, RVUIIdSelectBrush}, {kCommand, RVUIIdBatch}}},
        {'d', {{kCommand, RVUIIdSelectDenoise}}},
        {'e', {{kCommand, RVUIIdSelectErase}}},
        {'g', {{0, RVUIIdSelectGradient}}},
        {'i', {{kCommand, RVUIIdMaskInvert}}},
        {'j', {{kCommand, RVUIIdSelectClone}}},
        {'l', {{kCommand, RVUIIdChangeFilterCatalogVisibility}}},
        {'o', {{kCommand, RVUIIdOpenDocument}}},
        {'r', {{0, RVUIIdSelectRadial}}},
        {'t', {{kCommand, RVUIIdSelectTransform}}},
        {'x', {{0, RVUIIdDodgeBurnLightenDarken}}},
        {'z', {{kCommand, RVUIIdUndo}, {kCommand | kShift, RVUIIdRedo}}},
    };
}
