#pragma once
// The popover used where the host draws popovers itself (inside the photo library); on this
// platform it is the framework's own popover window.
#include "RVServices/Views/RVSuperPopoverController.h"

#include <memory>

class RVNSPopoverAdapter {
public:
    static std::unique_ptr<RVSuperPopoverController> popoverWithContentViewController(QWidget* content,
                                                                                     QWidget* ownerWindow)
    {
        return std::make_unique<RVSuperPopoverController>(content, ownerWindow);
    }
};
