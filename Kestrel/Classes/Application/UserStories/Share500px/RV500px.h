#pragma once
// The one way into the 500px sheet: the share menu calls it with the document's window and the
// image file exported for sharing. The service's address and the application's consumer key and
// secret come from the configuration (RV500pxConfiguration); when they are missing the sheet says
// so instead of signing in.
#include <QString>
#include <QVariantMap>

class QWidget;

class RV500px {
public:
    // `userInfo` may hold the camera fields the upload sends ("shutter_speed", "focal_length",
    // "aperture", "iso", "camera", "lens", "latitude", "longitude"), and the image's properties
    // ("{Exif}"), from which the missing camera fields are read; the location is sent only when
    // the user asks for it on the sheet. `imageName` is accepted and not used: the uploaded name is
    // what the user types. The sheet shows 1.0 s after the call.
    static void show500pxInWindow(QWidget* window, const QString& imagePath, const QString& imageName,
                                  const QVariantMap& userInfo = {});
};
