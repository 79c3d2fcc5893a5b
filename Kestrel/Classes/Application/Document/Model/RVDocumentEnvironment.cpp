/*
 * Supplies the default hooks that document loading calls for the launch mode, alerts, key handling
 * and looks, kept in one process-wide table. The table is built on the first call to shared(), and
 * callers get a reference to it, so a replaced hook takes effect the next time it is called. Hooks
 * that belong to the application start out logging, doing nothing or answering a fixed value.
 */
#include "Application/Document/Model/RVDocumentEnvironment.h"

#include "Application/Document/Validation/RVContentValidationService.h"

#include "RVCore/Protocols/RVPresetModelProtocol.h"
#include "RVCore/RVPresetHelpers.h"
#include "RVCore/RVPresetService.h"
#include "RVCore/RVWorkspaceService.h"
#include "RVFoundation/RVLog.h"
#include "RVServices/RVSApplication.h"
#include "RVServices/RVSLocalization.h"

#include <QGuiApplication>
#include <QMessageBox>
#include <QWindow>

#include <cstdlib>

namespace {
// confirmCloseWithChanges and showDebugWindowIfAsked stay empty here. Calling an empty
// std::function throws, so a caller has to test them first, as loadDidAnswer does with the debug
// window.
RVDocumentEnvironment builtInEnvironment()
{
    RVDocumentEnvironment e;
    e.launchMode = [] { return RVSApplication::launchMode(); };
    e.isFullScreenPresentation = [] {
        const QWindow* window = QGuiApplication::focusWindow();
        return window && window->visibility() == QWindow::FullScreen;
    };
    e.showAlert = [](const QString& message, const QString& informative) {
        QMessageBox box;
        box.setIcon(QMessageBox::Warning);
        box.setText(message);
        box.setInformativeText(informative);
        box.addButton(RVSLocalization::localizedStringForKey(QStringLiteral("OK"), QStringLiteral("Title for OK button")),
                      QMessageBox::AcceptRole);
        // Blocks until the box is dismissed; failLoad relies on that to run its ending only after
        // the user has seen the alert.
        box.exec();
    };
    e.reportUnopenedFile = [](const QString& fileName, std::int64_t reason, std::function<void()> afterTold, bool now) {
        auto& service = RVContentValidationService::shared();
        service.recordInvalidContent(fileName, reason, std::move(afterTold));
        if (now)
            service.contentIsInvalidHandler();
    };
    e.exitProcess = [](int status) { std::exit(status); };
    e.openEmptyDocument = [] { RV_LOG_WARNING(QStringLiteral("no document controller to open an empty window")); };
    e.modeDidChange = [] {};
    e.checkHostPlugins = [] {};
    e.handleKeyCommand = [](RVDocument&, const QKeyEvent&) { return false; };
    e.executeKey = [](RVDocument&, RVUnicodeValues) { return false; };
    e.imageFullScreenAllowsKey = [](RVUnicodeValues) { return false; };
    // With true here, addWindowController goes straight to loading instead of waiting for the
    // onboarding screen.
    e.onboardingAlreadyShown = [] { return true; };
    e.loadPresetsFromGroupIdentifier = [](const QString& group) { return RVPresetService::loadPresetsFromGroupIdentifier(group); };
    e.extractPresetWithUUID = [](const QString& uuid) { return RVPresetService::extractPresetWithUUID(uuid); };
    e.installLayersCreatedWithPreset = [](const RVPresetModelPtr& preset, RVImageProcessorProtocol* processor) {
        RVPresetHelpers::installLayersCreatedWithPreset(preset, processor);
    };
    e.resetActiveLayerToDefaultWorkspace = [](RVImageProcessorProtocol* processor) {
        RVWorkspaceService::resetActiveLayerToDefaultWorkspaceInProcessor(processor);
    };
    return e;
}
} // namespace

RVDocumentEnvironment& RVDocumentEnvironment::shared()
{
    static RVDocumentEnvironment environment = builtInEnvironment();
    return environment;
}

void RVDocumentEnvironment::reset()
{
    // Assigns into the same static object, so references from shared() stay valid while the hooks
    // set by the application are replaced.
    shared() = builtInEnvironment();
}
