#include "Application/UserStories/Share500px/RV500px.h"

#include "Application/UserStories/Share500px/RV500pxWindowController.h"

#include "RV500px/API/RV500pxConfiguration.h"

void RV500px::show500pxInWindow(QWidget* window, const QString& imagePath, const QString& imageName,
                                const QVariantMap& userInfo)
{
    const RV500pxConfiguration configuration = RV500pxConfiguration::load();
    RV500pxWindowController::show500pxInWindow(window, configuration.consumerKey, configuration.consumerSecret,
                                               imageName, imagePath, userInfo);
}
