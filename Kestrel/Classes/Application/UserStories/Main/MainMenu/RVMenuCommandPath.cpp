#include "RVMenuCommandPath.h"

#include "Application/Document/Model/RVDocument.h"
#include "Application/Commands/RVKeyEventService.h"
#include "Service/Protocols/RVUIReactionProtocol.h"
#include "Service/Services/RVUserInterfaceService.h"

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
