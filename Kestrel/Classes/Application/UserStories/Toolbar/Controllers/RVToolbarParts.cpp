/*
 * Holds one process-wide maker in a function-local static and forwards requests to it; setting
 * another replaces it, and an empty one yields null.
 */
#include "Controllers/RVToolbarParts.h"

namespace {
RVToolbarParts::Maker& maker()
{
    static RVToolbarParts::Maker bound;
    return bound;
}
} // namespace

void RVToolbarParts::setMaker(Maker made)
{
    maker() = std::move(made);
}

RVViewController* RVToolbarParts::make(std::type_index protocol, const std::shared_ptr<RVMainModelProtocol>& mainModel,
                                       QObject* parent)
{
    return maker() ? maker()(protocol, mainModel, parent) : nullptr;
}
