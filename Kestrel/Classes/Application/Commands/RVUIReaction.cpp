/*
 * Turns a mark or an identifier into a run of its command. An identifier is first resolved to a
 * mark; the mark then passes the change-mode rule and the validator before its table row runs with
 * a context built from the document and its state. The document is locked anew from the weak main
 * model for each dispatch, so once it is gone a dispatch returns false and runs nothing.
 */
#include "RVUIReaction.h"

#include "RVCommandTable.h"

#include "Application/DocumentActions/RVDocumentBrushMenus.h"
#include "Application/Document/Model/RVDocument.h"
#include "Service/Protocols/RVUIValidatorProtocol.h"
#include "Service/Protocols/RVAppStateProtocol.h"
#include "Service/Services/RVModeService.h"
#include "Service/Services/RVUserInterfaceService.h"

#include "RVFoundation/RVLog.h"

namespace {

void logUI(const char* outcome, std::int64_t mark, std::uint64_t mode)
{
    RV_LOG_DEBUG(QStringLiteral("%1 mark %2 mode %3").arg(QString::fromUtf8(outcome)).arg(mark).arg(mode));
}

} // namespace

RVUIReaction::RVUIReaction() = default;
// Defined here, where RVDocumentBrushMenus is a complete type; the header just declares it, and
// the unique_ptr member needs the full type to delete it.
RVUIReaction::~RVUIReaction() = default;

std::shared_ptr<RVDocument> RVUIReaction::document() const
{
    return std::dynamic_pointer_cast<RVDocument>(m_mainModel.lock());
}

std::shared_ptr<RVAppStateProtocol> RVUIReaction::appState() const
{
    const auto document = this->document();
    return document ? document->applicationState() : nullptr;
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
    // Comes before the enabled test, so the validator judges the mark after the transition has
    // been requested. Force skips that test but not this step.
    if (validator && validator->changeModeMarkForMode(mark, mode)) {
        logUI("try change mode...", mark, mode);
        reactionChangeModeForMode(mode);
    }
    // Without a validator, an unforced mark counts as disabled.
    if (!force && (!validator || !validator->enabledMarkForMode(mark, mode, object))) {
        logUI("disabled", mark, mode);
        // A disabled mark still counts as handled: the caller gets true though nothing ran.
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
    const RVCommand* command = RVCommandTable::shared().command(mark);
    if (!command)
        return false;
    // The local shared_ptr keeps the state alive while the command uses the raw pointer in its
    // context.
    const auto state = document.applicationState();
    return command->run(RVCommandContext{document, state.get(), mode, object, this, force});
}

RVDocumentBrushMenus& RVUIReaction::brushMenus(RVDocument& document)
{
    // shared_from_this requires that the document is already owned by a shared_ptr.
    if (!m_brushMenus)
        m_brushMenus = std::make_unique<RVDocumentBrushMenus>(
            std::static_pointer_cast<RVDocument>(document.shared_from_this()));
    return *m_brushMenus;
}
