// The processor wrapper: the active layer's visible filters, their count and what it announces.
#include "PanelTestSupport.h"

#include "Service/Services/RVImageProcessorViewModel.h"

namespace {

// Records the announcements in order of arrival, so a test can check for silence as well as for a
// particular event.
struct Listener : RVToolbarModelObservingProtocol {
    void didChangeActiveLayer(RVImageProcessorViewModel*) override { events << QStringLiteral("layer"); }
    void didChangeFiltersCount(RVImageProcessorViewModel*) override { events << QStringLiteral("count"); }
    void didChangeExifInfo(RVImageProcessorViewModel*) override { events << QStringLiteral("exif"); }
    QStringList events;
};

using ImageProcessorViewModelTest = PanelTest;

TEST_F(ImageProcessorViewModelTest, CountsHiddenFiltersButListsOnlyVisibleOnesAndFollowsTheHiddenFlag)
{
    const auto wrapper = document->imageProcessorWrapper();
    Listener listener;
    wrapper->addListener(&listener);
    addFilter();
    const RVLayerPtr hidden = addFilter();
    addFilter();
    hidden->setHidden(true);
    // The wrapper catches up through the scheduler, so pending work is run before its lists are
    // read.
    RVScheduler::main().runUntilIdle();
    EXPECT_EQ(wrapper->filtersCount(), 3u);
    EXPECT_EQ(wrapper->visibleLayers().size(), 2);
    EXPECT_FALSE(wrapper->visibleLayers().contains(hidden));

    // Only the hidden flag changes: the list follows, the count (and so its announcement) does not.
    listener.events.clear();
    // The log was emptied after the first round, so an entry found below can come only from this
    // flag change. The count stays at 3 while the list grows from 2 to 3.
    hidden->setHidden(false);
    RVScheduler::main().runUntilIdle();
    EXPECT_EQ(wrapper->visibleLayers().size(), 3);
    EXPECT_TRUE(listener.events.isEmpty()) << listener.events.join(u',').toStdString();
    wrapper->removeListener(&listener);
}

TEST_F(ImageProcessorViewModelTest, ANilProcessorHasNothingAndSaysNothing)
{
    Listener listener;
    // Built without a processor, so each getter has to answer with an empty result instead of
    // reaching through a null pointer.
    RVImageProcessorViewModel wrapper;
    wrapper.addListener(&listener);
    EXPECT_EQ(wrapper.activeLayer(), nullptr);
    EXPECT_TRUE(wrapper.visibleLayers().isEmpty());
    EXPECT_EQ(wrapper.filtersCount(), 0u);
    EXPECT_FALSE(wrapper.hasExifInfo());
    // Null replaces null here, which is no change and must therefore produce no event.
    wrapper.setProcessor(nullptr);
    EXPECT_TRUE(listener.events.isEmpty());
    wrapper.removeListener(&listener);
}

TEST_F(ImageProcessorViewModelTest, ANewActiveLayerIsAnnouncedAfterItsFiltersAreCounted)
{
    const auto wrapper = document->imageProcessorWrapper();
    // Takes the count inside the callback, because a count read after the scheduler has run could
    // not show which came first. The initial -1 remains if the callback does not arrive, and then
    // fails the comparison.
    struct Order : RVToolbarModelObservingProtocol {
        void didChangeActiveLayer(RVImageProcessorViewModel* m) override { countAtLayer = int(m->filtersCount()); }
        int countAtLayer = -1;
    } order;
    wrapper->addListener(&order);
    const RVLayerPtr second = processor()->createLayerAtIndex(1);
    ASSERT_NE(second, nullptr);
    // The filter is added before the layer becomes active, so the new layer already has something
    // to count when it is announced.
    second->addLayer(processor()->effectsProvider().makeAdjustmentLayerWithIdentifier(
        QStringLiteral("ExposureAdjustmentLayer"), second.get()));
    processor()->setActiveLayer(second);
    RVScheduler::main().runUntilIdle();
    EXPECT_EQ(wrapper->activeLayer(), second);
    EXPECT_EQ(order.countAtLayer, int(second->subLayers().size()));
    // The listener is a local object while the document still holds the wrapper, so it is taken
    // off before the scope ends.
    wrapper->removeListener(&order);
}

} // namespace
