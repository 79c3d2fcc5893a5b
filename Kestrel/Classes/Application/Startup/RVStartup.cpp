#include "RVStartup.h"

#include "RVCore/RVPresetService.h"
#include "Application/UserStories/Main/RVApplicationAppearance.h"
#include "Application/UserStories/Main/RVCorDocumentController.h"
#include "Application/UserStories/Main/RVInstanceLock.h"
#include "Application/UserStories/Preview/Views/RVImageView/RVImageViewLayers/PreviewLayers/RVOpenGLSupport.h"
#include "RVApplicationBindings.h"
#include "RVQuitRequestListener.h"

#include "RVCore/RVVeskService.h"
#include "RVFoundation/RVBundle.h"
#include "RVFoundation/RVSharedContainer.h"
#include "RVFoundation/RVLog.h"
#include "RVServices/RVSLocalization.h"
#include "RVServices/RVSPluginModeManager.h"
#include "RVServices/RVSApplication.h"
#include "RVServices/RVServiceUtils.h"
#include "RVFoundation/RVScheduler.h"
#include "RVFoundation/RVStartupTrace.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QUrl>
#include <QMenu>
#include <QScopeGuard>

#include <algorithm>
#include <cstdio>

namespace RVStartup {

namespace {
constexpr double kLastWindowGrace = 0.5;
} // namespace

QString sharedContainerIdentifier(const QString& containerIdentifier, const QString& bundleIdentifier)
{
    QString identifier = QStringLiteral("%1.%2").arg(containerIdentifier, bundleIdentifier);
    identifier.remove(QStringLiteral(".sidelume"));
    return identifier;
}

int run(int argc, char** argv)
{
    RVStartupTrace::mark(QStringLiteral("main entered"));
    RVSharedContainer::configureWithContainerIdentifier(
        sharedContainerIdentifier(RVServiceUtils::containerIdentifier(), RVBundle::bundleIdentifier()));

    // A launcher asking for the presets gets them without an engine, an application or a window.
    const QString exportPath = RVSPluginModeManager::sharedManager().exportPresetsPath();
    if (!exportPath.isEmpty()) {
        QString error;
        if (RVPresetService::storePresetsInfoToPath(exportPath, &error))
            return 0;
        RV_LOG_ERROR(QStringLiteral("could not write the presets information to %1: %2").arg(exportPath, error));
        return 1;
    }

    const QString engineResources = QDir(RVBundle::resourcesPath()).filePath(QStringLiteral("VESKResources"));
    if (RVVeskService::veskInitWithResourcePath(engineResources))
        RV_LOG_INFO(QStringLiteral("engine started with %1").arg(engineResources));
    RVStartupTrace::mark(QStringLiteral("engine started"));
    // The first photo named decodes while the application and its window are made.
    const QStringList paths = RVSPluginModeManager::sharedManager().imagePaths();
    if (!paths.isEmpty() && RVSApplication::launchMode() != RVLaunchModePlugin)
        RVDocumentController::decodeAhead(QUrl::fromLocalFile(QFileInfo(paths.first()).absoluteFilePath()));

    QApplication app(argc, argv);
    RVStartupTrace::mark(QStringLiteral("application made"));
    // The canvas's OpenGL driver loads while the window is made; that try ends before the application.
    RVOpenGLSupport::prepareInBackground();
    const auto glTryEnds = qScopeGuard([] { RVOpenGLSupport::finishBackground(); });
    RVApplicationAppearance::apply(app);
    QCoreApplication::setApplicationName(QStringLiteral("Corvane Varion"));
    QCoreApplication::setApplicationVersion(QStringLiteral(RV_VERSION));

    RVCorDocumentController controller;
    controller.setInstanceLock(std::make_shared<RVInstanceLock>(RVSharedContainer::containerDirectory()));
    RVApplicationBindings::install(controller);

    // The application-level items; every window's menu bar forwards its own to them.
    QMenu applicationMenu(QStringLiteral("Corvane Varion"));
    QAction* checkForUpdates = applicationMenu.addAction(RVSLocalization::localizedStringForKey(QStringLiteral("Check for Updates...")));
    applicationMenu.addSeparator();
    QAction* quit = applicationMenu.addAction(RVSLocalization::localizedStringForKey(QStringLiteral("Quit <AppName>")));
    QObject::connect(quit, &QAction::triggered, &controller, &RVDocumentController::quit);
    controller.setCheckForUpdatesMenuItem(checkForUpdates);
    controller.setQuitMenuItem(quit);

    RVQuitRequestListener quitRequests([&controller] { controller.handleQuitEvent(); });

    std::printf("Corvane Varion %s\n", RV_VERSION);
    std::fflush(stdout);

    controller.applicationWillFinishLaunching();
    // Files named on the command line, else the first untitled window.
    if (paths.isEmpty() || RVSApplication::launchMode() == RVLaunchModePlugin)
        controller.openDocument(false);
    else
        controller.openFilesAtLaunch(paths);
    controller.applicationDidFinishLaunching();
    RVStartupTrace::mark(QStringLiteral("windows made"));

    // With no menu bar of its own to come back to, the editor ends with its last window, unless
    // a new one follows at once (a failed load opens an empty window 0.1 s later).
    app.setQuitOnLastWindowClosed(false);
    QObject::connect(&app, &QGuiApplication::lastWindowClosed, &controller, [&controller] {
        RVScheduler::main().after(kLastWindowGrace, [&controller] {
            const QWidgetList windows = QApplication::topLevelWidgets();
            if (std::none_of(windows.cbegin(), windows.cend(), [](const QWidget* w) { return w->isVisible(); }))
                controller.quit();
        });
    });
    const int status = app.exec();
    RVQuitRequestListener::limitClosingDown(status);
    return status;
}

} // namespace RVStartup
