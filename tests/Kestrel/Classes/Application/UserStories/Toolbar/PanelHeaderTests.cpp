// The panel header's all-filters menu and buttons, and the header tools' buttons and labels.
#include "PanelTestSupport.h"

#include "Controllers/RVAdjustHeaderViewController/RVAdjustHeaderViewController.h"
#include "Controllers/RVHeaderToolsController/RVHeaderToolsController.h"

#include "MainModelDouble.h"
#include "SyntheticDng.h"
#include "TestPaths.h"

#include "Common/Menus/RVASuperMenu.h"

#include <QCoreApplication>
#include <QLabel>
#include "RVCore/RVCoreNotifications.h"
#include "Service/Services/RVAppStateService.h"

namespace {

// Enabled state of each titled item of the menu.
QMap<QString, bool> enabledItems(RVASuperMenu& menu)
{
    QMap<QString, bool> items;
    for (RVSuperMenuItem* item : menu.itemArray())
        if (!item->isSeparatorItem())
            items.insert(item->title(), item->isEnabled());
    return items;
}

} // namespace

TEST_F(PanelTest, AllFiltersMenuFollowsFiltersAndMode)
{
    RVCorAdjustHeaderViewController header;
    header.setMainModel(document);
    header.view();
    RVScheduler::main().runUntilIdle();
    const QString collapse = QStringLiteral("\u0421ollapse All");
    auto empty = header.makeAllFiltersMenu();
    const auto none = enabledItems(*empty);
    ASSERT_TRUE(none.contains(collapse)) << "the key begins with the Cyrillic Es";
    EXPECT_FALSE(none.value(QStringLiteral("Reset All")));
    EXPECT_FALSE(none.value(QStringLiteral("Delete All")));
    EXPECT_FALSE(none.value(collapse));
    EXPECT_TRUE(none.value(QStringLiteral("Single View Mode")));
    EXPECT_FALSE(header.restartEffectsButton()->isEnabled());
    EXPECT_FALSE(header.createPresetButton()->isEnabled());
    // The product's header hides the lens and transform buttons.
    EXPECT_TRUE(header.lensButton()->isHidden());

    addFilter();
    RVScheduler::main().runUntilIdle();
    auto filled = header.makeAllFiltersMenu();
    EXPECT_TRUE(enabledItems(*filled).value(QStringLiteral("Reset All")));
    EXPECT_TRUE(header.restartEffectsButton()->isEnabled());
}

TEST_F(PanelTest, TheProductsHeaderLeavesTheLensModeWhenTheActiveLayerChanges)
{
    RVCorAdjustHeaderViewController header;
    header.setMainModel(document);
    header.view();
    const auto state = document->appState();
    state->forceTransit(2);
    state->forceTransit(1007);
    RVNotificationCenter::defaultCenter().post(kRVImageProcessorActiveLayerDidChange, processor().get());
    RVScheduler::main().runUntilIdle();
    EXPECT_EQ(state->currentMode(), 2u) << "back to the mode the lens correction was entered from";
    // In the ordinary mode a new active layer changes no mode.
    RVNotificationCenter::defaultCenter().post(kRVImageProcessorActiveLayerDidChange, processor().get());
    RVScheduler::main().runUntilIdle();
    EXPECT_EQ(state->currentMode(), 2u);
}

TEST_F(PanelTest, AddFiltersButtonOpensClosesAndFollowsTheCatalogue)
{
    RVCorAdjustHeaderViewController header;
    header.setMainModel(document);
    RVAbstractButton* add = header.addFiltersButton();
    const auto state = document->appState();
    add->click();
    EXPECT_TRUE(state->isFilterCatalogVisible());
    EXPECT_TRUE(add->pushed());
    add->click();
    EXPECT_FALSE(state->isFilterCatalogVisible());
    state->setFilterCatalogVisible(true);   // from a menu or key
    RVScheduler::main().runUntilIdle();
    EXPECT_TRUE(add->pushed());
}

TEST_F(PanelTest, HeaderToolsShowSizeDepthAndToggleTheHistogram)
{
    RVHeaderToolsController tools;
    tools.setMainModel(document);
    tools.view();
    tools.updateLabels();
    EXPECT_EQ(tools.sizeLabel()->text(), QStringLiteral("96 x 72 px"));
    EXPECT_EQ(tools.bitsLabel()->text(), QStringLiteral("8-bit")) << "the fixture is an 8-bit picture";
    const auto state = document->appState();
    const bool shown = state->histogramVisible();
    tools.histogramButton()->click();
    EXPECT_EQ(state->histogramVisible(), !shown);
    EXPECT_EQ(tools.histogramButton()->pushed(), !shown);
    tools.histogramButton()->click();
    EXPECT_EQ(state->histogramVisible(), shown);
    EXPECT_EQ(tools.histogramButton()->pushed(), shown);
}

// The header's buttons reach the window's state through the main model's own services: a model
// that is no document drives them as the document does.
TEST(HeaderToolsOnAMainModel, ButtonsToggleThePanelsOfAnyMainModel)
{
    rvtest::ScopedHome home;
    const auto model = std::make_shared<rvtest::MainModelDouble>();
    RVHeaderToolsController tools;
    tools.setMainModel(model);
    const auto& state = model->state;
    struct Case {
        const char* name;
        RVButton* button;
        std::function<bool()> shown;
    } cases[] = {
        {"histogram", tools.histogramButton(), [&] { return state->histogramVisible(); }},
        {"layers", tools.layersButton(), [&] { return state->layersVisible(); }},
        {"image information", tools.infoButton(), [&] { return state->isImageInfoAvailable(); }},
    };
    for (const Case& c : cases) {
        const bool before = c.shown();
        c.button->click();
        EXPECT_EQ(c.shown(), !before) << c.name;
        EXPECT_EQ(c.button->pushed(), !before) << c.name;
        c.button->click();
        EXPECT_EQ(c.shown(), before) << c.name;
    }
}

namespace {

// The same photo with 16 bits a channel.
class DeepPhotoPanelTest : public PanelTest {
protected:
    QImage photoPixels() const override { return PanelTest::photoPixels().convertToFormat(QImage::Format_RGBX64); }
};

// A camera file: its picture is developed with 16 bits a channel.
class CameraFilePanelTest : public PanelTest {
protected:
    QString writePhoto() const override
    {
        rvtest::SyntheticDng dng;
        dng.width = 96;
        dng.height = 72;
        const QString path = dir.filePath(QStringLiteral("photo.dng"));
        return dng.write(path.toStdString()) ? path : QString();
    }
};

// A large photo: its size label is as long as a camera's.
class LargePhotoPanelTest : public PanelTest {
protected:
    QImage photoPixels() const override
    {
        QImage pixels(8000, 1000, QImage::Format_RGB32);
        pixels.fill(QColor(90, 120, 150));
        return pixels;
    }
};

// The size and depth labels the header tools show for a document.
void expectLabels(const std::shared_ptr<RVCorDocument>& document, const QString& size, const QString& bits)
{
    RVHeaderToolsController tools;
    tools.setMainModel(document);
    tools.view();
    tools.updateLabels();
    EXPECT_EQ(tools.sizeLabel()->text(), size);
    EXPECT_EQ(tools.bitsLabel()->text(), bits);
}

} // namespace

TEST_F(CameraFilePanelTest, HeaderToolsShowTheDevelopedDepth)
{
    expectLabels(document, QStringLiteral("96 x 72 px"), QStringLiteral("16-bit"));
}

TEST_F(DeepPhotoPanelTest, HeaderToolsShowTheFilesOwnDepth)
{
    expectLabels(document, QStringLiteral("96 x 72 px"), QStringLiteral("16-bit"));
}

// The strip at the width the window's panel gives it (300 px) shows both labels whole.
TEST_F(LargePhotoPanelTest, HeaderToolsShowTheWholeSizeAndDepthAtThePanelsWidth)
{
    RVHeaderToolsController tools;
    tools.setMainModel(document);
    QWidget* view = tools.view();
    tools.updateLabels();
    ASSERT_EQ(tools.sizeLabel()->text(), QStringLiteral("8000 x 1000 px"));
    view->setFixedWidth(300);   // the panel holds it at its own width, whatever the strip would want
    view->show();
    QCoreApplication::processEvents();
    for (QLabel* label : {tools.sizeLabel(), tools.bitsLabel()}) {
        EXPECT_GE(label->width(), label->sizeHint().width()) << label->text().toStdString();
        EXPECT_LE(label->geometry().right(), view->width()) << label->text().toStdString();
    }
}
