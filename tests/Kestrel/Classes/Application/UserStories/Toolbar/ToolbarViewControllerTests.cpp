// The panel container: its parts by protocol, and the three collapsible parts by the window's flags.
#include "PanelTestSupport.h"

#include "Controllers/RVAdjustListViewController/RVAdjustListViewController.h"
#include "Controllers/RVInfoViewController/RVInfoViewController.h"
#include "Controllers/RVToolbarParts.h"
#include "Controllers/RVToolbarViewController/RVToolbarViewController.h"

#include "Service/Services/RVAppStateService.h"

namespace {

// Replaces the maker of the panel's parts with one that builds the filter list and the information
// and returns null for other protocols, so the panel has to work without those parts.
class ToolbarTest : public PanelTest {
protected:
    void SetUp() override
    {
        PanelTest::SetUp();
        RVToolbarParts::setMaker([this](std::type_index protocol, const std::shared_ptr<RVMainModelProtocol>& model,
                                        QObject* parent) -> RVViewController* {
            RVViewController* made = nullptr;
            if (protocol == typeid(RVAdjustListProtocol))
                made = new RVAdjustListViewController(parent);
            else if (protocol == typeid(RVImageInfoProtocol))
                made = new RVInfoViewController(parent);
            if (made) {
                made->setMainModel(model);
                // Counts the parts that were made and given a model here, which lets a test notice
                // parts being made a second time.
                ++partsBound;
            }
            return made;
        });
    }
    void TearDown() override
    {
        // The maker is static and its lambda holds this fixture's address, so it must be cleared
        // before the fixture goes away.
        RVToolbarParts::setMaker({});
        PanelTest::TearDown();
    }
    int partsBound = 0;
};

TEST_F(ToolbarTest, WithEveryFlagOffTheFilterListStaysAndOnlyTheInformationFollowsItsOwnFlag)
{
    const auto state = document->appState();
    state->setHistogramVisible(false);
    state->setLayersVisible(false);
    state->setImageInfoAvailable(false);
    RVToolbarViewController panel;
    panel.setMainModel(document);
    panel.view();
    // Both parts are made although all three flags are off: the flags decide whether content is
    // visible, not whether a part exists.
    EXPECT_EQ(partsBound, 2);
    ASSERT_NE(panel.adjusterList(), nullptr);
    EXPECT_EQ(panel.toolbarStateModel()->editingEnabled(), true);
    EXPECT_FALSE(panel.histogramContainer()->isContentVisible());
    EXPECT_FALSE(panel.layersContainer()->isContentVisible());
    EXPECT_FALSE(panel.infoContainer()->isContentVisible());

    state->setImageInfoAvailable(true);
    // Read with no scheduler run in between, so the container has to follow the flag at once.
    EXPECT_TRUE(panel.infoContainer()->isContentVisible());
    EXPECT_FALSE(panel.histogramContainer()->isContentVisible());

    // The same document again is not passed on to the parts.
    panel.setMainModel(document);
    EXPECT_EQ(partsBound, 2);
}

TEST_F(ToolbarTest, TheInformationFollowsTheDocumentsWrapper)
{
    RVToolbarViewController panel;
    panel.setMainModel(document);
    panel.view();
    auto* info = dynamic_cast<RVInfoViewController*>(panel.infoController());
    // The cast gives null for any other controller type, and this stops the test before the
    // pointer is used.
    ASSERT_NE(info, nullptr);
    EXPECT_EQ(info->viewModel(), document->imageProcessorWrapper());
    EXPECT_FALSE(info->infoView()->isHidden());
}

} // namespace
