#include "Application/UserStories/HDRMerge/RVQueMainViewController.h"

#include "Application/UserStories/HDRMerge/RVQueDocument.h"
#include "Common/Containers/RVContainer.h"

RVQueMainViewController::RVQueMainViewController(QObject* parent) : RVMainViewController(parent) {}

void RVQueMainViewController::viewDidLoad()
{
    RVMainViewController::viewDidLoad();
    if (RVContainer* catalog = filtersCatalogContainer())
        catalog->hide();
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
