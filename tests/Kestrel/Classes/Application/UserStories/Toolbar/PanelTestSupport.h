#pragma once
// A document with the real engine, loaded from a small photo, with helpers to give its active layer
// filters. The manual clock drives the panel's delays.
#include "DocumentTestSupport.h"

#include "RVCore/Protocols/RVEffectsProviderProtocol.h"
#include "RVCore/Protocols/RVImageProcessorProtocol.h"
#include "RVCore/Protocols/RVLayerProtocol.h"

#include <QImage>
#include <QThreadPool>

class PanelTest : public DocumentTest {
protected:
    void SetUp() override
    {
        DocumentTest::SetUp();
        RVDocumentFactory::reset();   // the engine's own processor and history manager
        const QString path = writePhoto();
        ASSERT_FALSE(path.isEmpty());
        open(path);
        waitForEngine();
        ASSERT_TRUE(document->documentLoaded());
        // Only the filters a test adds.
        const RVLayerPtr active = processor()->activeLayer();
        for (const RVLayerPtr& filter : active->subLayers())
            active->removeLayer(filter);
        RVScheduler::main().runUntilIdle();
    }

    static void waitForEngine()
    {
        for (int i = 0; i < 20; ++i) {
            QThreadPool::globalInstance()->waitForDone();
            RVScheduler::main().runUntilIdle();
            if (QThreadPool::globalInstance()->activeThreadCount() == 0 && RVScheduler::main().pendingCount() == 0)
                return;
        }
    }

    // Writes the photo the document opens; its path, empty when it could not be written.
    virtual QString writePhoto() const
    {
        const QString path = dir.filePath(QStringLiteral("photo.png"));
        return photoPixels().save(path) ? path : QString();
    }

    // The pixels of that photo.
    virtual QImage photoPixels() const
    {
        QImage pixels(96, 72, QImage::Format_RGB32);
        pixels.fill(QColor(90, 120, 150));
        return pixels;
    }

    RVImageProcessorPtr processor() const { return document->imageProcessor(); }
    RVLayerPtr activeLayer() const { return processor()->activeLayer(); }

    // A new filter below the ones the active layer has (the last row).
    RVLayerPtr addFilter(const QString& identifier = QStringLiteral("ExposureAdjustmentLayer"))
    {
        const RVLayerPtr active = activeLayer();
        RVLayerPtr filter = processor()->effectsProvider().makeAdjustmentLayerWithIdentifier(identifier, active.get());
        active->insertLayer(filter, active->subLayers().size());
        return filter;
    }
};
