#include "RVCanvasToolRegistry.h"

#include "RVCropTool.h"

#include "Service/Protocols/RVModes.h"

#include <QHash>

namespace {
QHash<std::uint64_t, RVCanvasToolRegistry::Maker>& makers()
{
    static QHash<std::uint64_t, RVCanvasToolRegistry::Maker> map;
    return map;
}
} // namespace

void RVCanvasToolRegistry::registerTool(std::uint64_t mode, Maker maker, RVOptionControllersFactory::BarMaker bar)
{
    makers().insert(mode, std::move(maker));
    RVOptionControllersFactory::registerBar(mode, std::move(bar));
}

std::unique_ptr<RVCanvasTool> RVCanvasToolRegistry::makeTool(std::uint64_t mode)
{
    const auto it = makers().constFind(mode);
    return it != makers().constEnd() && *it ? (*it)() : nullptr;
}

void RVCanvasToolRegistry::registerStandardTools()
{
    static const bool registered = [] {
        add<RVCropTool>({RVModeCrop});
        return true;
    }();
    (void)registered;
}
