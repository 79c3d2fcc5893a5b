/*
 * Gives document tests a fixture in which the shared factory, environment, plug-in mode manager
 * and main scheduler are redirected to the test. The factory hands out the fixture's own processor
 * and history manager, and the environment's callbacks write into plain members that a test reads
 * afterwards. SetUp installs all this before a document is made, and TearDown drops the document
 * before it puts the shared objects back. The clock is manual, so work queued on the main
 * scheduler waits until the test runs or advances it.
 */
#pragma once
// A document wired to engine doubles, a recording environment and the manual clock.
#include "Application/Document/Model/RVCorDocument.h"
#include "Application/Document/Model/RVDocumentEnvironment.h"
#include "Application/Document/Model/RVDocumentFactory.h"

#include "RVCoreFakes.h"
#include "TestPaths.h"

#include "RVCore/RVCoreInjectorService.h"
#include "RVFoundation/RVScheduler.h"
#include "RVServices/RVSPluginModeManager.h"

#include <QTemporaryDir>
#include <QWidget>

#include <gtest/gtest.h>

class DocumentTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        RVScheduler::main().setManualClock(true);
        RVSPluginModeManager::sharedManager().configureWithArguments({QStringLiteral("app")});
        RVSPluginModeManager::sharedManager().setTerminationHandler([this] { ++hostTerminations; });
        ON_CALL(*processor, canvasSize()).WillByDefault(::testing::Return(QSizeF(400, 300)));

        auto& factory = RVDocumentFactory::shared();
        factory.makeImageProcessor = [this](std::type_index protocol) -> RVImageProcessorPtr {
            // Keeps the protocol of the latest request, so a test can tell which kind of processor
            // the document asked for.
            requestedProtocol = protocol;
            return processor;
        };
        factory.makeHistoryManager = [this] { return history; };

        auto& env = RVDocumentEnvironment::shared();
        // Reads the member at call time, so a test may still change launchMode or fullScreen after
        // SetUp.
        env.launchMode = [this] { return launchMode; };
        env.isFullScreenPresentation = [this] { return fullScreen; };
        // Adds two entries per alert: after one alert the list has size 2, the message first.
        env.showAlert = [this](const QString& message, const QString& informative) { alerts << message << informative; };
        env.reportUnopenedFile = {};   // told at once, through showAlert
        env.exitProcess = [this](int status) { exitStatus = status; };
        env.openEmptyDocument = [this] { ++emptyWindows; };
        env.checkHostPlugins = [this] { ++hostPluginChecks; };
        env.resetActiveLayerToDefaultWorkspace = [this](RVImageProcessorProtocol*) { ++workspaceResets; };
        env.installLayersCreatedWithPreset = [this](const RVPresetModelPtr& preset, RVImageProcessorProtocol*) {
            installedLooks << preset->name();
            // Sampled at the moment of the install, because registration may be switched on again
            // before the test looks.
            installedWhileRegistrationOff << history->isHistoryRegistrationDisabled();
        };
    }

    void TearDown() override
    {
        // The document goes first, so that delayed work due within the next 60 still runs while
        // the callbacks and the members they capture exist.
        document.reset();
        RVScheduler::main().advance(60);
        RVDocumentFactory::reset();
        RVDocumentEnvironment::reset();
        RVSPluginModeManager::sharedManager().setTerminationHandler({});
        RVScheduler::main().setManualClock(false);
    }

    QString makeFile(const QString& name, const QByteArray& data = "x")
    {
        QFile f(dir.filePath(name));
        f.open(QIODevice::WriteOnly);
        f.write(data);
        return f.fileName();
    }

    // Opens `path` in a window as the document controller does, and lets the main queue run.
    void open(const QString& path)
    {
        document = RVCorDocument::newInstance();
        document->setURL(QUrl::fromLocalFile(path));
        document->addWindowController(&window);
        RVScheduler::main().runUntilIdle();
    }

    rvtest::ScopedHome home;
    QTemporaryDir dir;
    QWidget window;
    std::shared_ptr<rvtest::ScriptedImageProcessor> processor = std::make_shared<rvtest::ScriptedImageProcessor>();
    RVHistoryManagerPtr history = RVCoreInjectorService::makeHistoryManager();
    std::shared_ptr<RVCorDocument> document;

    std::uint64_t launchMode = 0;
    bool fullScreen = false;
    std::optional<std::type_index> requestedProtocol;
    QStringList alerts;
    // Stays -1 until exitProcess is called, which tells an exit with status 0 from no exit.
    int exitStatus = -1;
    int emptyWindows = 0;
    int hostTerminations = 0;
    int hostPluginChecks = 0;
    int workspaceResets = 0;
    QStringList installedLooks;
    QList<bool> installedWhileRegistrationOff;
};
