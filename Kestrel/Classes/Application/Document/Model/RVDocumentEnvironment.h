#pragma once
// What loading asks of the world around the document: the launch mode, the presentation, the
// alert, the looks, and how a failed load ends. The application sets the parts it owns (the
// document controller's empty window, the host plug-ins window); tests replace any of them.
#include "RVCore/Protocols/RVCoreTypes.h"
#include "RVServices/RVUnicodeService.h"

#include <QList>
#include <QString>

#include <cstdint>
#include <functional>

class QKeyEvent;
class QWidget;
class RVDocument;

struct RVDocumentEnvironment {
    std::function<std::uint64_t()> launchMode;                 // RVSApplication::launchMode()
    std::function<bool()> isFullScreenPresentation;            // the active window is full screen
    // A modal alert with one "OK" button.
    std::function<void(const QString& message, const QString& informative)> showAlert;
    // A picture that could not be opened (reason 1 too small, 2 unreadable), told together with
    // the others that fail in the same moment; empty: `showAlert` at once.
    // `afterTold` runs once the user has dismissed the report; `now` reports at once what was
    // gathered (no other picture is still loading).
    std::function<void(const QString& fileName, std::int64_t reason, std::function<void()> afterTold, bool now)> reportUnopenedFile;
    // Ends the process (a failed load inside the photo-library extension).
    std::function<void(int status)> exitProcess;
    // The document controller's openDocument: with no sender (a new empty window on the open-image screen).
    std::function<void()> openEmptyDocument;
    // The document controller's modeDidChange (the hardware console follows the mode).
    std::function<void()> modeDidChange;
    // The host plug-ins install window's checkAndReinstallPluginsIfNeeds.
    std::function<void()> checkHostPlugins;
    // The command layer's key handling (the application menu's key equivalents, then the key
    // rules); true when it took the key.
    std::function<bool(RVDocument& document, const QKeyEvent& event)> handleKeyCommand;
    // The key rules for one key pair (the window's Tab), and the keys that keep image full screen.
    std::function<bool(RVDocument& document, RVUnicodeValues key)> executeKey;
    std::function<bool(RVUnicodeValues key)> imageFullScreenAllowsKey;
    // Asked before a window with unsaved changes closes; true lets it close.
    std::function<bool(RVDocument& document)> confirmCloseWithChanges;
    // Whether the onboarding screen was shown already.
    std::function<bool()> onboardingAlreadyShown;
    // At the end of a load: the debug window, when the developer settings ask for it.
    std::function<void(RVDocument& document)> showDebugWindowIfAsked;

    // Looks.
    std::function<QList<RVPresetModelPtr>(const QString& groupIdentifier)> loadPresetsFromGroupIdentifier;
    std::function<RVPresetModelPtr(const QString& uuid)> extractPresetWithUUID;
    std::function<void(const RVPresetModelPtr& preset, RVImageProcessorProtocol* processor)> installLayersCreatedWithPreset;
    std::function<void(RVImageProcessorProtocol* processor)> resetActiveLayerToDefaultWorkspace;

    static RVDocumentEnvironment& shared();
    static void reset();
};
