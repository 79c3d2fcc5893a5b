#pragma once
#include <QString>

// What the toolkit needs of a window's main model (the document). Its notification senders are
// identities only: controllers observe the model itself and the objects it answers here.
class RVMainModelProtocol {
public:
    virtual ~RVMainModelProtocol() = default;
    // The sender identity of the model's own notifications (normally `this`).
    virtual const void* notificationSender() const { return this; }
    // The sender identities of its application state and image processor; null while it has none.
    virtual const void* appStateSender() const { return nullptr; }
    virtual const void* imageProcessorSender() const { return nullptr; }

    // Posted by a main model, as its own sender, when it changed its image processor.
    static QString imageProcessorDidChangeNotification()
    {
        return QStringLiteral("RVDocumentNotificationDidChangeImageProcessor");
    }
};
