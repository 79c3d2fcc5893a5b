#include "Application/UserStories/HDRMerge/RVQueMainViewController.h"

#include "Application/UserStories/HDRMerge/RVQueDocument.h"
#include "Common/Containers/RVContainer.h"

RVQueMainViewController::RVQueMainViewController(QObject* parent) : RVMainViewController(parent) {}

void RVQueMainViewController::setMainModel(const std::shared_ptr<RVMainModelProtocol>& model)
{
    if (model && !isViewLoaded()) {
        // Loaded with the model in place; then unbound again so that the binding below runs in full.
        RVViewController::setMainModel(model);
        view();
        RVViewController::setMainModel(nullptr);
    }
    RVMainViewController::setMainModel(model);
}

void RVQueMainViewController::viewDidLoad()
{
    RVMainViewController::viewDidLoad();
    if (RVContainer* catalog = filtersCatalogContainer())
        catalog->hide();
    // The merge screen is laid over this view; binding the model may already start it.
    if (auto* document = dynamic_cast<RVQueDocument*>(mainModel().get()))
        document->setMergeHost(view());
}

void RVQueMainViewController::reload()
{
    auto* document = dynamic_cast<RVQueDocument*>(mainModel().get());
    if (document && !document->isMerged()) {
        document->startMerge();
        return;
    }
    RVMainViewController::reload();
}
