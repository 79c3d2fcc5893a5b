#pragma once
// Assembles one filter row: the filter model, the tool and header view models, the filter menu,
// the row view model and the row controller. The header is made by protocol for `partsModel`.
#include <memory>

class QObject;
class RVFilterViewController;
class RVMainModelProtocol;

class RVFilterModuleBuilder {
public:
    static RVFilterViewController* filterViewController(QObject* parent = nullptr,
                                                        const std::shared_ptr<RVMainModelProtocol>& partsModel = {});
};
