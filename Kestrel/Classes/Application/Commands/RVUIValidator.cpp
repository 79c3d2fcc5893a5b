/*
 * Answers what a command item shows for a mark in a mode. Visibility, mode change and the first
 * half of the enabled test come from the shared user interface service; the enabled, checked and
 * title rules come from the mark's row in the command table, run with a context built for that one
 * call. Without a document the mark queries give a neutral answer: false, no value or an empty
 * string.
 */
#include "RVUIValidator.h"

#include "RVCommandTable.h"
#include "RVUIValidatorKeyEquivalent.h"

#include "Application/DocumentActions/Reactions/RVDocumentReactions.h"
#include "Application/Document/Model/RVDocument.h"
#include "Service/Protocols/RVAppStateProtocol.h"
#include "Service/Services/RVUserInterfaceService.h"

std::shared_ptr<RVDocument> RVUIValidator::document() const
{
    // Empty both when the model is gone and when it is of another class, so callers need to test
    // one pointer only.
    return std::dynamic_pointer_cast<RVDocument>(m_mainModel.lock());
}

std::uint64_t RVUIValidator::currentMode() const
{
    const auto document = this->document();
    const auto modes = modeMachineOf(document ? document->applicationState() : nullptr);
    return modes ? modes->currentMode() : RVModeUnknown;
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
    // The service can only veto: once it says no, the table's rule is not asked.
    if (!document || !RVUserInterfaceService::sharedInstance().enabled(mark, mode))
        return false;
    const RVCommand* command = RVCommandTable::shared().command(mark);
    if (!command || !command->enabled) {
        const RVLayerPtr layer = object.canConvert<RVLayerPtr>() ? object.value<RVLayerPtr>() : nullptr;
        return !RVDocumentReactions::isDodgeBurnLayer(layer);
    }
    // The context gets a raw pointer, so this local has to hold the state until the rule has
    // returned.
    const auto state = document->applicationState();
    return command->enabled(RVCommandContext{*document, state.get(), mode, object});
}

std::optional<bool> RVUIValidator::checkedMarkForMode(std::int64_t mark, std::uint64_t mode, const QVariant& object)
{
    const auto document = this->document();
    const RVCommand* command = RVCommandTable::shared().command(mark);
    // No value means that the mark has no check state at all, which is not the same as false.
    if (!document || !command || !command->checked)
        return std::nullopt;
    const auto state = document->applicationState();
    return command->checked(RVCommandContext{*document, state.get(), mode, object});
}

QString RVUIValidator::titleMarkForMode(std::int64_t mark, std::uint64_t mode, const QVariant& object)
{
    const auto document = this->document();
    const RVCommand* command = RVCommandTable::shared().command(mark);
    if (!document || !command || !command->title)
        return {};
    const auto state = document->applicationState();
    return command->title(RVCommandContext{*document, state.get(), mode, object});
}

QString RVUIValidator::keyEquivalentMarkForMode(std::int64_t mark, std::uint64_t mode)
{
    if (!document())
        return {};
    return RVUIValidatorKeyEquivalent::keyEquivalentMark(mark, mode);
}
