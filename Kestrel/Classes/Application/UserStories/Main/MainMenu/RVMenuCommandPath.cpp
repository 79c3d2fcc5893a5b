#include "RVMenuCommandPath.h"

#include "Application/Document/Model/RVDocument.h"
#include "Application/Commands/RVKeyEventService.h"
#include "Service/Protocols/RVUIReactionProtocol.h"
#include "Service/Protocols/RVUIValidatorProtocol.h"
#include "Service/Services/RVUserInterfaceService.h"

#include "RVServices/RVSLocalization.h"
#include "RVServices/RVUnicodeService.h"

namespace RVMenuCommandPath {

std::int64_t markForIdentifier(const QString& identifier)
{
    return RVUserInterfaceService::sharedInstance().markForIdentifier(identifier);
}

QString identifierForMark(std::int64_t mark)
{
    return RVUserInterfaceService::sharedInstance().identifierForMark(mark);
}

bool hiddenMark(RVDocument& document, std::int64_t mark)
{
    const auto validator = document.validator();
    return !validator || validator->hiddenMark(mark);
}

bool enabledMark(RVDocument& document, std::int64_t mark)
{
    const auto validator = document.validator();
    return validator && validator->enabledMark(mark);
}

std::optional<bool> checkedMark(RVDocument& document, std::int64_t mark)
{
    const auto validator = document.validator();
    return validator ? validator->checkedMark(mark) : std::nullopt;
}

std::optional<QString> titleMark(RVDocument& document, std::int64_t mark)
{
    const auto validator = document.validator();
    const QString title = validator ? validator->titleMark(mark) : QString();
    if (title.isEmpty())
        return std::nullopt;
    return RVSLocalization::localizedStringForKey(title);
}

std::optional<QString> keyEquivalentMark(RVDocument& document, std::int64_t mark)
{
    const auto validator = document.validator();
    const QString key = validator ? validator->keyEquivalentMark(mark) : QString();
    if (key.isEmpty())
        return std::nullopt;
    return key;
}

bool reactionMark(RVDocument& document, std::int64_t mark, const QVariant& object)
{
    const auto reaction = document.reaction();
    return reaction && reaction->reactionMarkWithObject(mark, object);
}

bool reactionIdentifier(RVDocument& document, const QString& identifier, const QVariant& object)
{
    const auto reaction = document.reaction();
    return reaction && reaction->reactionIdentifierWithObject(identifier, object);
}

bool replayKey(RVDocument& document, const QKeySequence& key)
{
    if (key.isEmpty())
        return false;
    return RVKeyEventService::executeWithMainModel(document.shared_from_this(),
                                                   RVUnicodeService::sharedInstance().unicodeValuesForKeySequence(key));
}

} // namespace RVMenuCommandPath
