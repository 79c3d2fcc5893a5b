#include "RVMenuCommandPath.h"

#include "Application/Document/Model/RVDocument.h"
#include "Service/Protocols/RVInjectableProtocols.h"

#include <QHash>

namespace RVMenuCommandPath {

namespace {

// The identifiers the window chrome names, until the UI rules service answers for all of them.
const QHash<QString, std::int64_t>& marks()
{
    static const QHash<QString, std::int64_t> table = {
        {QStringLiteral("RVUIIdSelectClone"), 100}, {QStringLiteral("RVUIIdSelectTransform"), 101},
        {QStringLiteral("RVUIIdSelectErase"), 102}, {QStringLiteral("RVUIIdCrop"), 107},
        {QStringLiteral("RVUIIdHisto"), 110}, {QStringLiteral("RVUIIdOpenDocument"), 111},
        {QStringLiteral("RVUIIdPresetsFolder"), 112}, {QStringLiteral("RVUIIdWorkspacesFolder"), 113},
        {QStringLiteral("RVUIIdBatch"), 114}, {QStringLiteral("RVUIIdShare"), 115},
        {QStringLiteral("RVUIIdZoomIn"), 116}, {QStringLiteral("RVUIIdZoomOut"), 117},
        {QStringLiteral("RVUIIdZoomOriginalSize"), 118}, {QStringLiteral("RVUIIdZoomFit"), 119},
        {QStringLiteral("RVUIIdZoomPopup"), 120}, {QStringLiteral("RVUIIdZoom25"), 121},
        {QStringLiteral("RVUIIdZoom50"), 122}, {QStringLiteral("RVUIIdZoom100"), 123},
        {QStringLiteral("RVUIIdZoom200"), 124}, {QStringLiteral("RVUIIdZoom300"), 125},
        {QStringLiteral("RVUIIdZoom600"), 126}, {QStringLiteral("RVUIIdZoom1200"), 127},
        {QStringLiteral("RVUIIdSingleViewMode"), 129}, {QStringLiteral("RVUIIdQuickCompare"), 132},
        {QStringLiteral("RVUIIdToggleCompare"), 133}, {QStringLiteral("RVUIIdUndo"), 134},
        {QStringLiteral("RVUIIdRedo"), 135}, {QStringLiteral("RVUIIdHistory"), 136},
        {QStringLiteral("RVUIIdHistorySelectLevel"), 137}, {QStringLiteral("RVUIIdHistoryRefresh"), 138},
        {QStringLiteral("RVUIIdTransformApply"), 140}, {QStringLiteral("RVUIIdMaskShow"), 165},
        {QStringLiteral("RVUIIdMaskCreateLuminosity"), 166}, {QStringLiteral("RVUIIdMaskDelete"), 172},
        {QStringLiteral("RVUIIdCropApply"), 187}, {QStringLiteral("RVUIIdCloneApply"), 188},
        {QStringLiteral("RVUIIdEraseApply"), 189}, {QStringLiteral("RVUIIdResetReaction"), 197},
        {QStringLiteral("RVUIIdSpecialFilterLensCorrection"), 199},
        {QStringLiteral("RVUIIdSpecialFilterTransform"), 200},
        {QStringLiteral("RVUIIdToggleFullScreen"), 206}, {QStringLiteral("RVUIIdPluginApply"), 244},
        {QStringLiteral("RVUIIdPluginCancel"), 245},
    };
    return table;
}

} // namespace

std::int64_t markForIdentifier(const QString& identifier)
{
    return marks().value(identifier, -1);
}

QString identifierForMark(std::int64_t mark)
{
    return marks().key(mark, QStringLiteral("RVUIIdNotFound"));
}

bool hiddenMark(RVDocument& document, std::int64_t mark)
{
    const auto validator = document.validator();
    return mark < 0 || (validator && validator->hiddenMark(mark));
}

bool enabledMark(RVDocument& document, std::int64_t mark)
{
    const auto validator = document.validator();
    return mark >= 0 && validator && validator->enabledMark(mark);
}

std::optional<QString> titleMark(RVDocument&, std::int64_t)
{
    return std::nullopt;
}

std::optional<QString> keyEquivalentMark(RVDocument&, std::int64_t)
{
    return std::nullopt;
}

bool reactionMark(RVDocument& document, std::int64_t mark, const QVariant&)
{
    const auto reaction = document.reaction();
    return reaction && reaction->reactionMark(mark);
}

bool reactionIdentifier(RVDocument& document, const QString& identifier, const QVariant& object)
{
    return reactionMark(document, markForIdentifier(identifier), object);
}

bool replayKey(RVDocument&, const QKeySequence&)
{
    return false;
}

} // namespace RVMenuCommandPath
