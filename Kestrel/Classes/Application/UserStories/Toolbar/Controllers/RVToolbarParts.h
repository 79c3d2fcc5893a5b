#pragma once
// How the panel and the filter list make their parts by protocol with the document as main model:
// the application binds the injector here, so this library stays below it. Unbound, nothing is made.
#include "Common/Controllers/RVMainModelProtocol.h"
#include "Common/Controllers/RVViewController.h"

#include <functional>
#include <memory>
#include <typeindex>

class RVToolbarParts {
public:
    using Maker = std::function<RVViewController*(std::type_index protocol,
                                                  const std::shared_ptr<RVMainModelProtocol>& mainModel, QObject* parent)>;
    static void setMaker(Maker maker);

    template <class P>
    static RVViewController* make(const std::shared_ptr<RVMainModelProtocol>& mainModel, QObject* parent)
    {
        return make(typeid(P), mainModel, parent);
    }
    static RVViewController* make(std::type_index protocol, const std::shared_ptr<RVMainModelProtocol>& mainModel,
                                  QObject* parent);
};
