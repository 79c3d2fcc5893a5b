#pragma once
#include "RVCore/Protocols/RVCoreTypes.h"

#include <QString>

#include <memory>

class RVAppStateProtocol;
class RVImageProcessorViewModel;
class RVProgressDelegate;
class RVUIReactionProtocol;
class RVUIValidatorProtocol;

// What the toolkit and the window's controllers need of a window's main model (the document): its
// notification senders and the services it owns. Its notification senders are identities only:
// controllers observe the model itself and the objects it answers here. A model that is no
// document (a stand-in) answers null for every service.
class RVMainModelProtocol {
public:
    virtual ~RVMainModelProtocol() = default;
    // The sender identity of the model's own notifications (normally `this`).
    virtual const void* notificationSender() const { return this; }
    // The sender identities of its application state and image processor; null while it has none.
    virtual const void* appStateSender() const { return nullptr; }
    virtual const void* imageProcessorSender() const { return nullptr; }
    // The sender of the brush settings' notifications; null while the model has none.
    virtual const void* brushSettingsSender() const { return nullptr; }

    // The services of the window, made on first use and kept by the model.
    virtual std::shared_ptr<RVAppStateProtocol> appState() { return nullptr; }
    virtual std::shared_ptr<RVUIValidatorProtocol> validator() { return nullptr; }
    virtual std::shared_ptr<RVUIReactionProtocol> reaction() { return nullptr; }
    virtual std::shared_ptr<RVProgressDelegate> progressCoordinator() { return nullptr; }
    // The alternate manager while one is set, else the model's own.
    virtual RVHistoryManagerPtr historyManager() { return nullptr; }
    // The engine processor (null before an image is loaded) and its view model, remade with it.
    virtual RVImageProcessorPtr imageProcessor() const { return nullptr; }
    virtual std::shared_ptr<RVImageProcessorViewModel> imageProcessorWrapper() const { return nullptr; }

    // Posted by a main model, as its own sender, when it changed its image processor.
    static QString imageProcessorDidChangeNotification()
    {
        return QStringLiteral("RVDocumentNotificationDidChangeImageProcessor");
    }
};
