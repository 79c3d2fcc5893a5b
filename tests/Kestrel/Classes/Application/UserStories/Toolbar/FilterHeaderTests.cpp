// The filter row header: which buttons it shows, and the name's colour once the filter changes; the
// compact header: its reset and enable buttons by hover, its reset, and no clicks but the menu's.
#include "PanelTestSupport.h"

#include "Controllers/RVAdjustListHeaderController/RVAdjustListHeaderController.h"
#include "Controllers/RVAdjustListHeaderController/RVAdjustListHeaderViewModel.h"
#include "Controllers/RVAdjustListHeaderController/RVQueAdjustListHeaderController.h"

#include "RVCore/Protocols/RVEffectParameterProtocol.h"
#include "RVCore/Protocols/RVImageEffectProtocol.h"
#include "RVCore/Protocols/RVMaskProtocol.h"

#include <QCoreApplication>
#include <QMouseEvent>

namespace {

struct Buttons {
    const char* identifier;
    bool enabled, hovered, edited;
    bool brushShown, enableShown, deleteShown;
};

// googletest finds this printer by argument-dependent lookup, so it has to stay in the namespace
// of Buttons. The second table row prints as "ExposureAdjustmentLayer off", where without it a
// failure would show the raw bytes of the struct.
void PrintTo(const Buttons& c, std::ostream* os)
{
    *os << c.identifier << (c.enabled ? " on" : " off") << (c.hovered ? " hovered" : "") << (c.edited ? " edited" : "");
}

class FilterHeaderButtons : public PanelTest, public testing::WithParamInterface<Buttons> {};

// Drives the view model alone, with no controller bound, and reads its three flags for one table
// row.
TEST_P(FilterHeaderButtons, FollowKindHoverEditAndEnabledState)
{
    const Buttons& c = GetParam();
    const RVLayerPtr filter = addFilter(QString::fromLatin1(c.identifier));
    ASSERT_NE(filter, nullptr);
    filter->setEnabled(c.enabled);
    if (c.edited)
        processor()->setEditedLayer(filter);
    auto model = std::make_shared<RVFilterModel>();
    model->setMainModel(document);
    model->setLayer(filter);
    RVAdjustListHeaderViewModel header;
    header.setModel(model);
    header.setMouseOver(c.hovered);
    // The main scheduler is not run in this test, so the highlight is brought up to date by hand,
    // after the last input is set and before the flags are read.
    header.validateHighlight();
    // Go by the negation, not the name: canEnterBrushMode() is expected to be true exactly in the
    // rows where brushShown is false, such as a plain filter that is on and neither hovered nor
    // edited.
    EXPECT_EQ(!header.canEnterBrushMode(), c.brushShown);
    EXPECT_EQ(!header.enableButtonHidden(), c.enableShown);
    EXPECT_EQ(!header.deleteButtonHidden(), c.deleteShown);
    header.setModel(nullptr);
}

constexpr const char* kPlain = "ExposureAdjustmentLayer";
constexpr const char* kDevelop = "DevelopAdjustmentLayer";
constexpr const char* kDodgeBurn = "DodgeBurnAdjustmentLayer";

// A plain filter shows delete when hovered or edited, the brush when it is also on, and enable
// when it is off, hovered or edited. The develop rows differ in that the brush stays away and
// enable shows only while the filter is off. The dodge and burn rows lack just the brush.
INSTANTIATE_TEST_SUITE_P(
    Kinds, FilterHeaderButtons,
    testing::Values(
        //      kind        on     hover  edited   brush  enable delete
        Buttons{kPlain,     true,  false, false,   false, false, false},
        Buttons{kPlain,     false, false, false,   false, true,  false},
        Buttons{kPlain,     true,  true,  false,   true,  true,  true},
        Buttons{kPlain,     true,  false, true,    true,  true,  true},
        Buttons{kPlain,     false, true,  false,   false, true,  true},
        Buttons{kDevelop,   true,  true,  false,   false, false, true},
        Buttons{kDevelop,   false, false, false,   false, true,  false},
        Buttons{kDevelop,   true,  false, true,    false, false, true},
        Buttons{kDodgeBurn, true,  false, true,    false, true,  true},
        Buttons{kDodgeBurn, true,  true,  false,   false, true,  true}));

using FilterHeaderName = PanelTest;

TEST_F(FilterHeaderName, TurnsOrangeWithAChangeAndWhiteAfterAReset)
{
    const RVLayerPtr filter = addFilter();
    auto model = std::make_shared<RVFilterModel>();
    model->setMainModel(document);
    model->setLayer(filter);
    auto header = std::make_shared<RVAdjustListHeaderViewModel>();
    header->setModel(model);
    RVAdjustListHeaderController controller;
    controller.setViewModel(header);
    // The controller is brought up to date through the main scheduler, so it has to run until idle
    // before each read of the colour or text.
    RVScheduler::main().runUntilIdle();
    EXPECT_EQ(controller.nameColor(), RVAdjustListHeaderController::nameDefaultFontColor());
    // Comparing with the raw name works only for a name without an ampersand, because the button
    // text doubles that character.
    EXPECT_EQ(controller.nameButton()->text(), filter->name());

    // The value has to differ from the parameter's default, or there would be no change to colour
    // the name for.
    filter->effects().first()->parameterWithIdentifier(QStringLiteral("Exposure"))->setValue(0.5);
    RVScheduler::main().runUntilIdle();
    EXPECT_EQ(controller.nameColor(), QColor(QStringLiteral("#FDB841")));

    filter->resetAll();
    RVScheduler::main().runUntilIdle();
    EXPECT_EQ(controller.nameColor(), RVAdjustListHeaderController::nameDefaultFontColor());
    // Unbinds from the outside in, controller from header and then header from model, while all of
    // them are still alive.
    controller.setViewModel(nullptr);
    header->setModel(nullptr);
}

TEST_F(FilterHeaderName, AnAmpersandInTheNameIsShownNotTakenAsAShortcutMark)
{
    const RVLayerPtr filter = addFilter(QStringLiteral("DodgeBurnAdjustmentLayer"));
    filter->setName(QStringLiteral("Dodge & Burn"));
    auto model = std::make_shared<RVFilterModel>();
    model->setMainModel(document);
    model->setLayer(filter);
    auto header = std::make_shared<RVAdjustListHeaderViewModel>();
    header->setModel(model);
    RVAdjustListHeaderController controller;
    controller.setViewModel(header);
    RVScheduler::main().runUntilIdle();
    // Qt button text takes a single ampersand as a mnemonic mark and a doubled one as a literal
    // character, so the text differs from the layer's name here.
    EXPECT_EQ(controller.nameButton()->text(), QStringLiteral("Dodge && Burn"));
    controller.setViewModel(nullptr);
    header->setModel(nullptr);
}

TEST_F(FilterHeaderName, TheBrushButtonOffersTheMaskToolsOutsideAMaskMode)
{
    const RVLayerPtr filter = addFilter();
    auto model = std::make_shared<RVFilterModel>();
    model->setMainModel(document);
    model->setLayer(filter);
    auto header = std::make_shared<RVAdjustListHeaderViewModel>();
    header->setModel(model);
    RVAdjustListHeaderController controller;
    controller.setViewModel(header);
    RVScheduler::main().runUntilIdle();
    // click() has to return for the checks below to run, so the menu must not be opened in a
    // blocking event loop.
    controller.brushButton()->click();
    ASSERT_TRUE(controller.brushTools());
    QStringList items;
    for (QAction* item : controller.brushTools()->menu()->actions())
        if (!item->isSeparator())
            items << item->text();
    // QStringList equality also fixes the order of the tools, while separators were left out above
    // and may move freely.
    EXPECT_EQ(items, (QStringList{"Brush", "Radial Mask", "Gradient Mask", "Luminosity"}));
    controller.brushTools()->menu()->hide();
    controller.setViewModel(nullptr);
    header->setModel(nullptr);
}

class CompactFilterHeader : public PanelTest {
protected:
    void SetUp() override
    {
        PanelTest::SetUp();
        filter = addFilter();
        auto model = std::make_shared<RVFilterModel>();
        model->setMainModel(document);
        model->setLayer(filter);
        header = std::make_shared<RVAdjustListHeaderViewModel>();
        header->setModel(model);
        controller.setViewModel(header);
        RVScheduler::main().runUntilIdle();
    }
    // The controller and header are members and outlive this call, so they are unbound here,
    // before the base fixture is torn down.
    void TearDown() override
    {
        controller.setViewModel(nullptr);
        header->setModel(nullptr);
        PanelTest::TearDown();
    }
    // Sends the press and release straight to the widget, so neither window focus nor hit testing
    // matters. A widget 40 wide is hit at x = 20. The buttons still held are the pressed one for
    // the press and none for the release, as Qt reports them.
    void click(QWidget* widget, Qt::MouseButton button)
    {
        const QPointF at(widget->width() / 2.0, widget->height() / 2.0);
        for (QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease}) {
            QMouseEvent event(type, at, widget->mapToGlobal(at), button,
                              type == QEvent::MouseButtonPress ? button : Qt::NoButton, Qt::NoModifier);
            QCoreApplication::sendEvent(widget, &event);
        }
        RVScheduler::main().runUntilIdle();
    }
    RVLayerPtr filter;
    std::shared_ptr<RVAdjustListHeaderViewModel> header;
    RVQueAdjustListHeaderController controller;
};

TEST_F(CompactFilterHeader, ShowsResetAndEnableWhileAnEnabledFilterIsHovered)
{
    struct Case {
        bool enabled, hovered;
        bool resetShown, enableShown;
    };
    EXPECT_EQ(controller.preferredHeight(), 39);
    // isHidden() reads the widget's own state. isVisible() would also need its ancestors shown,
    // and the fixture shows no window.
    EXPECT_TRUE(controller.maskImageView()->isHidden());
    // The cases run in turn on the same filter and header, so each pass sets both inputs anew.
    // Reset needs a filter that is on and hovered, while enable shows when it is hovered or off.
    for (const Case& c : {Case{true, false, false, false}, Case{true, true, true, true}, Case{false, true, false, true},
                          Case{false, false, false, true}}) {
        SCOPED_TRACE(testing::Message() << (c.enabled ? "on" : "off") << (c.hovered ? " hovered" : ""));
        filter->setEnabled(c.enabled);
        header->setMouseOver(c.hovered);
        // Hands the model over explicitly, so the checks do not depend on what the two setters
        // announce by themselves.
        header->handleChangesWith(header->model().get());
        RVScheduler::main().runUntilIdle();
        EXPECT_EQ(!controller.resetButton()->isHidden(), c.resetShown);
        EXPECT_EQ(!controller.enableButton()->isHidden(), c.enableShown);
        EXPECT_EQ(controller.nameButton()->text(), filter->name()) << "no pointer arrow after the name";
    }
}

TEST_F(CompactFilterHeader, ResetRestoresTheEffectsAndBlendModeButKeepsTheSwitchAndMask)
{
    const auto exposure = filter->effects().first()->parameterWithIdentifier(QStringLiteral("Exposure"));
    exposure->setValue(0.5);
    filter->setBlendMode(RVBlendModeType::Multiply);
    filter->setEnabled(false);
    ASSERT_TRUE(filter->mask());
    filter->mask()->fill(128);
    // Read after the fill and before the reset, so the later check compares the two states instead
    // of assuming a value.
    const bool masked = filter->hasMask();

    controller.resetButton()->click();
    RVScheduler::main().runUntilIdle();
    EXPECT_DOUBLE_EQ(exposure->value(), exposure->defaultValue());
    EXPECT_EQ(filter->blendMode(), RVBlendModeType::Normal);
    EXPECT_FALSE(filter->isEnabled());
    EXPECT_EQ(filter->hasMask(), masked);

    // The switch sets the flag it shows.
    controller.enableButton()->setChecked(true);
    // In Qt, setChecked() does not emit clicked(), so the press handler is called directly once
    // the button shows the wanted state.
    controller.btnEnablePressed();
    EXPECT_TRUE(filter->isEnabled());
}

TEST_F(CompactFilterHeader, OnlyARightClickDoesAnything)
{
    const bool expanded = header->expanded();
    click(controller.view(), Qt::LeftButton);
    click(controller.nameButton(), Qt::LeftButton);
    EXPECT_EQ(header->expanded(), expanded);
    // Still false after two left clicks, which proves that the true below comes from the right
    // click.
    EXPECT_FALSE(header->nameButtonPushed());
    click(controller.view(), Qt::RightButton);
    EXPECT_TRUE(header->nameButtonPushed()) << "the filter menu was asked for";
}

} // namespace
