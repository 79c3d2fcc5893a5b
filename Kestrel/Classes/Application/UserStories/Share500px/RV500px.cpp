/*
 * Gathers what the 500px sheet needs and opens it: the consumer key and secret from the
 * configuration, and the caller's values completed with camera fields read from the image
 * properties.
 */
#include "Application/UserStories/Share500px/RV500px.h"

#include "Application/UserStories/Share500px/RV500pxCameraFields.h"
#include "Application/UserStories/Share500px/RV500pxWindowController.h"

#include "RV500px/API/RV500pxConfiguration.h"

void RV500px::show500pxInWindow(QWidget* window, const QString& imagePath, const QString& imageName,
                                const QVariantMap& userInfo)
{
    const RV500pxConfiguration configuration = RV500pxConfiguration::load();
    // Fields given by the caller win over those read from the image's properties.
    QVariantMap info = userInfo;
    // The same map serves as source of the properties and as base of the result, so "{Exif}" and
    // the other entries travel on to the sheet too.
    const QVariantMap fields = RV500pxCameraFields::fromImageProperties(userInfo);
    for (auto it = fields.begin(); it != fields.end(); ++it)
        if (!info.contains(it.key()))
            info.insert(it.key(), it.value());
    RV500pxWindowController::show500pxInWindow(window, configuration.consumerKey, configuration.consumerSecret,
                                               imageName, imagePath, info);
}
