/*
 * Builds layer stacks on a loaded document and replaces the two dialogs that would block a test:
 * alerts are recorded in a list, and each test supplies its own file choice. Both replacements are
 * global hooks, set for one test and cleared after it. Engine work finishes on queues, so tests
 * change something, settle, and only then check.
 */
#pragma once
// A loaded document with the real engine and helpers to build a layer stack.
#include "PanelTestSupport.h"

#include "Application/DocumentActions/LayerMenu/RVLayerMenuController.h"
#include "Common/Helpers/RVQueValidateURLs.h"

#include "RVCore/Protocols/RVHistoryManagerProtocol.h"

#include <QCoreApplication>

class LayersTest : public PanelTest {
public:
    using DocumentTest::makeFile;
    // Public because the case tables call it through a LayersTest&, which a derived test class may
    // not do with protected members.
    QString writeImage(const QString& name, QSize size, QColor colour = QColor(200, 40, 40))
    {
        QImage pixels(size, QImage::Format_RGB32);
        pixels.fill(colour);
        const QString path = dir.filePath(name);
        pixels.save(path);
        return path;
    }

protected:
    void SetUp() override
    {
        PanelTest::SetUp();
        RVQueValidateURLs::setAlertPresenter([this](const QString& m, const QString& i) { shownAlerts << m << i; });
    }
    void TearDown() override
    {
        // The presenter captures this, so it must not outlive the fixture.
        RVQueValidateURLs::setAlertPresenter({});
        RVLayerMenuController::setFileChooser({});
        PanelTest::TearDown();
    }

    std::shared_ptr<RVLayerMenuController> menus() { return RVLayerMenuController::forDocument(document); }
    RVHistoryManagerPtr undo() { return document->historyManager(); }

    // Layers on top of the base one, each above the last; the last one made is active.
    RVLayerList addLayers(int count)
    {
        RVLayerList made;
        for (int i = 0; i < count; ++i) {
            made << processor()->createLayerAtIndex(processor()->layers().size());
            made.last()->setName(QStringLiteral("L%1").arg(i + 1));
        }
        if (!made.isEmpty())
            processor()->setActiveLayer(made.last());
        settle();
        return made;
    }

    void settle()
    {
        // The engine goes first, as its finished work may post events and main-queue tasks that
        // the next two lines run.
        waitForEngine();
        QCoreApplication::processEvents();
        RVScheduler::main().runUntilIdle();
    }

    QStringList shownAlerts;
};
