#pragma once
// Assembles one filter row: the filter model, the tool and header view models, the filter menu,
// the row view model and the row controller.
class QObject;
class RVFilterViewController;

class RVFilterModuleBuilder {
public:
    static RVFilterViewController* filterViewController(QObject* parent = nullptr);
};
