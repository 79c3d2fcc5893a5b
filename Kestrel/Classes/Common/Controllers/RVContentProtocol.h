#pragma once
// The contract of a content controller bound to one main model, and of one that can be hosted in
// a container.
#include "Common/Controllers/RVMainModelProtocol.h"
#include "Common/Controllers/RVNotificationObserver.h"

#include <memory>

class QWidget;

class RVContentProtocol {
public:
    virtual ~RVContentProtocol() = default;
    virtual std::shared_ptr<RVMainModelProtocol> mainModel() const = 0;
    virtual void setMainModel(const std::shared_ptr<RVMainModelProtocol>& model) = 0;
    virtual void reload() {}
    virtual RVNotificationObserverList notificationObserversForMainModel() { return {}; }
};

class RVContainerProtocol : public RVContentProtocol {
public:
    virtual QWidget* contentView() = 0;
};
