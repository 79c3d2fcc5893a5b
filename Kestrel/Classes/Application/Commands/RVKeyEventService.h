#pragma once
// What a key press does in a document window: the key's hot-key mark runs through the reaction
// first; when that does not take it, the per-character rules (tool shortcuts, brush steps,
// rotation, panel toggles, arrows for layers and looks, the pipette, undo and redo) do. True when
// the key was used. A service lives for one key. Main thread only.
#include "Common/Controllers/RVMainModelProtocol.h"

#include "RVServices/RVUnicodeService.h"

#include <QList>
#include <QString>

#include <cstdint>
#include <functional>
#include <memory>

class RVAppStateProtocol;
class RVBaseSettings;

class RVKeyEventService {
public:
    static inline const QString kUpOrDownArrowNotification = QStringLiteral("RVKeyUpOrDownArrowDidPressNotification");
    static inline const QString kKeyCodeKey = QStringLiteral("RVNotificationUserInfoNSEventKeyCode");
    static inline const QString kLeftOrRightArrowNotification = QStringLiteral("RVKeyLeftOrRightArrowDidPressNotification");
    static inline const QString kUserInfoKey = QStringLiteral("kRVNotificationUserInfo");
    static inline const QString kTabDidClickNotification = QStringLiteral("kRVKeyTABDidClickNotification");
    static inline const QString kPipetSwitchNotification = QStringLiteral("kRVPipetSwitchNotification");

    // Refused while a text field of the key window has the focus, or for another window's key.
    static bool executeWithMainModel(const std::shared_ptr<RVMainModelProtocol>& mainModel, RVUnicodeValues key);
    // The keys that keep the image full screen: "i"; Command with "+", "=", "-", "0" and "1".
    static bool imageFullScreenAllowedUnicodeValues(RVUnicodeValues key);
    static const QList<RVUnicodeValues>& allowedUnicodeValues();
    // Batch processing, where the application offers it; without it the key is not used.
    static void setBatchProcessingHandler(std::function<void()> handler);

    explicit RVKeyEventService(const std::shared_ptr<RVMainModelProtocol>& mainModel);
    bool handlingUnicodeValues(RVUnicodeValues key);
    // Starts a transition to the mode and gives the service's hold back at once; false while a
    // transition runs and on the open-image, onboarding and HDR-merge screens.
    bool switchToMode(std::uint64_t mode);

private:
    // The key's hot-key mark, or none when the mode's tool takes the key for itself.
    std::int64_t hotKeyMark(RVUnicodeValues key) const;
    const RVBaseSettings* brushToolSettings() const;
    bool runRule(RVUnicodeValues key);
    bool selectLayersActionForUnicodeValues(RVUnicodeValues key);
    bool selectPresetActionForUnicodeValues(RVUnicodeValues key);
    bool showHidePanelsActionForUnicodeValues(RVUnicodeValues key);
    bool showMaskActionForUnicodeValues(RVUnicodeValues key);
    bool brushActionForUnicodeValues(RVUnicodeValues key);
    bool rotateActionForUnicodeValues(RVUnicodeValues key);
    bool batchProcessingActionForUnicodeValues(RVUnicodeValues key);
    bool drawingModeActionForUnicodeValues(RVUnicodeValues key);
    bool cropModeActionForUnicodeValues(RVUnicodeValues key);
    bool denoiseModeActionForUnicodeValues(RVUnicodeValues key);
    bool eraseModeActionForUnicodeValues(RVUnicodeValues key);
    bool imageFullScreenActionForUnicodeValues(RVUnicodeValues key);
    bool gradientModeActionForUnicodeValues(RVUnicodeValues key);
    bool infoActionForUnicodeValues(RVUnicodeValues key);
    bool invertMaskActionForUnicodeValues(RVUnicodeValues key);
    bool showHideClippingActionForUnicodeValues(RVUnicodeValues key);
    bool cloneModeActionForUnicodeValues(RVUnicodeValues key);
    bool radialGradientModeActionForUnicodeValues(RVUnicodeValues key);
    bool pipetteActionForUnicodeValues(RVUnicodeValues key);
    bool undoRedoActionForUnicodeValues(RVUnicodeValues key);

    std::shared_ptr<RVAppStateProtocol> appState() const;
    bool isCurrentMode(std::initializer_list<std::int32_t> modes) const;
    bool canEdit() const;
    // A host editor for Photoshop or Photoshop Elements.
    static bool isPhotoshopPlugin();

    std::weak_ptr<RVMainModelProtocol> m_mainModel;
};
