/*
 * Checks which concrete class the injector builds for each protocol, how a model and a parent
 * reach the result, and which controllers the window environment creates for its panels. Tables of
 * cases drive the parameterized suites, which look at the dynamic type of what was made. Some
 * tests first request an instance just for its side effect, because that request registers classes
 * or part makers they rely on. The updater binding, the shared window environment and the
 * strict-panel variable outlive a test body, so the tests that set them also undo them.
 */
#include "Application/Injector/RVInjectorService.h"
#include "Application/Document/Model/RVCorDocument.h"
#include "Application/Commands/RVProgressCoordinator.h"
#include "Application/Commands/RVUIReaction.h"
#include "Application/Commands/RVUIValidator.h"
#include "Application/UserStories/AuxiliaryWindows/RVUpdaterUtils.h"
#include "Application/UserStories/NavigationTool/RVNavigationToolViewController.h"
#include "Application/UserStories/Option/Controllers/RVOptionSegmentViewController.h"
#include "Application/UserStories/Onboarding/RVUserLevelViewController.h"
#include "Application/UserStories/Topbar/RVTopbarViewController.h"
#include "Application/UserStories/Layers/Histogram/RVHistogramViewController.h"
#include "Application/UserStories/Layers/RVLayerListViewController.h"
#include "Application/UserStories/Layers/RVLayersListHeaderController.h"
#include "Application/UserStories/Looks/RVPresetViewController.h"
#include "Application/UserStories/Toolbar/Controllers/RVEffectSelection/RVEffectSelectionController.h"
#include "Application/UserStories/Looks/RVPresetViewModel.h"
#include "Application/UserStories/Looks/RVSaveAsPresetViewController.h"
#include "Application/UserStories/Looks/RVWorkspaceSelectionController.h"
#include "Application/UserStories/HDRMerge/RVQueDocument.h"
#include "Application/UserStories/HDRMerge/RVQueOptionSegmentViewController.h"
#include "Application/UserStories/Main/RVApplicationWindowEnvironment.h"
#include "Application/UserStories/Main/RVDocumentController.h"
#include "Application/Startup/RVApplicationBindings.h"
#include "Application/Window/Main/RVMainViewController.h"
#include "Application/Window/OpenImage/RVOpenImageController.h"
#include "Application/UserStories/Preview/Controllers/RVPreviewViewController/RVPreviewViewController.h"
#include "Application/UserStories/HDRMerge/RVQueDocument.h"
#include "Application/UserStories/Toolbar/Controllers/RVAdjustListHeaderController/RVAdjustListHeaderController.h"
#include "Application/UserStories/Toolbar/Controllers/RVAdjustListHeaderController/RVQueAdjustListHeaderController.h"
#include "Application/UserStories/Toolbar/Controllers/RVToolbarParts.h"
#include "Application/UserStories/Toolbar/Controllers/RVAdjustListViewController/RVAdjustListViewController.h"
#include "Application/UserStories/Toolbar/Controllers/RVInfoViewController/RVInfoViewController.h"
#include "Application/UserStories/Toolbar/Controllers/RVToolbarViewController/RVToolbarViewController.h"
#include "Application/UserStories/Toolbar/Controllers/RVAdjustHeaderViewController/RVAdjustHeaderViewController.h"
#include "Application/UserStories/Toolbar/Controllers/RVHeaderToolsController/RVHeaderToolsController.h"
#include "Service/Services/RVAppStateService.h"
#include "TestPaths.h"

#include "RVCore/RVHistoryManager.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QLabel>
#include <QPointer>

#include <functional>
#include <typeindex>

namespace {

// Adds nothing to the protocol: its address is enough to show that mainModel() hands back the very
// object passed in.
struct Model : RVMainModelProtocol {};

// The dynamic type of what the injector makes for P.
template <class P>
std::type_index madeType()
{
    auto instance = RVInjectorService::makeInstanceByProtocol<P>();
    // No row of the table expects void, so a protocol that yields nothing fails as an ordinary
    // type mismatch instead of a null dereference.
    if (!instance)
        return typeid(void);
    // Through a reference to the polymorphic object typeid gives the dynamic type; applied to the
    // smart pointer it would give the pointer's own type.
    auto& ref = *instance;
    return typeid(ref);
}

// The maker is kept as a function pointer, so the instance is built when the test body runs and
// not while the table is being filled.
struct TypeCase {
    const char* protocol;
    std::type_index (*made)();
    std::type_index expected;
};

class Bindings : public testing::TestWithParam<TypeCase> {};

TEST_P(Bindings, MakeTheBoundClassOrItsProductClass)
{
    EXPECT_EQ(GetParam().made(), GetParam().expected) << GetParam().protocol;
}

// Turns a protocol and a class into one row: CASE(RVMainProtocol, RVMainViewController) becomes
// the text "RVMainProtocol", the address of madeType<RVMainProtocol> and the type of
// RVMainViewController. The text serves both as failure label and as test name.
#define CASE(P, C) TypeCase{#P, &madeType<P>, typeid(C)}

// Types are compared exactly, so a class derived from the listed one fails too; that is why the
// topbar, toolbar header and main model rows name the RVCor class. The closing lambda names each
// test after its protocol, and googletest wants those names unique, so a protocol can have one row
// here.
INSTANTIATE_TEST_SUITE_P(
    All, Bindings,
    testing::Values(CASE(RVMainProtocol, RVMainViewController), CASE(RVTopbarProtocol, RVCorTopbarViewController),
                    CASE(RVOptionSegmentProtocol, RVOptionSegmentViewController),
                    CASE(RVToolbarProtocol, RVToolbarViewController), CASE(RVPreviewProtocol, RVPreviewViewController),
                    CASE(RVPresetViewProtocol, RVPresetViewController),
                    CASE(RVNavigationToolProtocol, RVNavigationToolViewController),
                    CASE(RVImageInfoProtocol, RVInfoViewController),
                    CASE(RVOpenImageControllerProtocol, RVOpenImageController),
                    CASE(RVAdjustSavePresetProtocol, RVSaveAsPresetViewController),
                    CASE(RVOnboardingViewControllerProtocol, RVUserLevelViewController),
                    CASE(RVToolbarHeaderProtocol, RVCorAdjustHeaderViewController),
                    CASE(RVHistogramProtocol, RVHistogramViewController),
                    CASE(RVLayerListProtocol, RVLayerListViewController),
                    CASE(RVAdjustListProtocol, RVAdjustListViewController),
                    CASE(RVLayersListHeaderProtocol, RVLayersListHeaderController),
                    CASE(RVWorkspaceSelectionProtocol, RVWorkspaceSelectionController),
                    CASE(RVAdjustListHeaderProtocol, RVAdjustListHeaderController),
                    CASE(RVHeaderToolsProtocol, RVHeaderToolsController),
                    CASE(RVAppStateProtocol, RVAppStateService), CASE(RVUIValidatorProtocol, RVUIValidator),
                    CASE(RVUIReactionProtocol, RVUIReaction), CASE(RVProgressDelegate, RVProgressCoordinator),
                    CASE(RVMainModelProtocol, RVCorDocument), CASE(RVPresetViewModelProtocol, RVPresetViewModel),
                    CASE(RVHistoryManagerProtocol, RVHistoryManager)),
    [](const testing::TestParamInfo<TypeCase>& info) { return std::string(info.param.protocol); });

#undef CASE

class UnboundProtocol {
public:
    virtual ~UnboundProtocol() = default;
};

TEST(Injector, ViewControllersAreOwnedByTheirParentAndServicesGiveNone)
{
    // Declared first and so destroyed last: it deletes the controller as its child, and nothing
    // else here does.
    QObject parent;
    const auto document = RVInjectorService::makeInstanceByProtocol<RVMainModelProtocol>();
    QPointer<RVViewController> main = RVInjectorService::makeViewControllerByProtocol<RVMainProtocol>(document, &parent);
    ASSERT_TRUE(main);
    EXPECT_EQ(main->parent(), &parent);
    EXPECT_EQ(main->mainModel(), document);
    // The validator is bound, as the table above shows, but it is no view controller, so this call
    // gives null rather than an object of the wrong kind.
    EXPECT_EQ(RVInjectorService::makeViewControllerByProtocol<RVUIValidatorProtocol>(document, &parent), nullptr);
}

TEST(Injector, UnboundProtocolGivesNothing)
{
    // Both ways of asking must fail quietly: making gives a null pointer, resolving gives an empty
    // result.
    EXPECT_EQ(RVInjectorService::makeInstanceByProtocol<UnboundProtocol>(), nullptr);
    EXPECT_FALSE(RVInjectorService::resolveImplementationClassForProtocol<UnboundProtocol>());
}

TEST(Injector, MainModelReachesOnlyContentControllers)
{
    auto model = std::make_shared<Model>();
    auto toolbar = RVInjectorService::makeInstanceByProtocol<RVToolbarProtocol>(model);
    // A cast across to another interface of the same object; the toolbar pointer keeps ownership,
    // so content must not outlive it.
    auto* content = dynamic_cast<RVContentProtocol*>(toolbar.get());
    ASSERT_NE(content, nullptr);
    EXPECT_EQ(content->mainModel(), model);

    // The application state is no content controller: it is made, and nothing is set on it.
    EXPECT_NE(dynamic_cast<RVAppStateService*>(RVInjectorService::makeInstanceByProtocol<RVAppStateProtocol>(model).get()), nullptr);

    // The typed null pointer selects the call that takes a model. Passing a null model makes no
    // toolbar at all, whereas the call without arguments does make one.
    EXPECT_EQ(RVInjectorService::makeInstanceByProtocol<RVToolbarProtocol>(std::shared_ptr<RVMainModelProtocol>()), nullptr);
}

TEST(Injector, FilterRowsOfAnHdrDocumentGetTheCompactHeader)
{
    RVInjectorService::makeInstanceByProtocol<RVAppStateProtocol>();   // binds the panel's part maker
    QObject parent;
    const auto ordinary = RVInjectorService::makeInstanceByProtocol<RVMainModelProtocol>();
    // An empty list will do, since the header depends on the kind of document and not on its
    // images.
    const auto hdr = RVQueDocument::newInstance({});
    RVViewController* plainHeader = RVToolbarParts::make<RVAdjustListHeaderProtocol>(ordinary, &parent);
    EXPECT_TRUE(dynamic_cast<RVAdjustListHeaderController*>(plainHeader));
    // The cast above would also succeed for a class derived from the plain header, so the HDR one
    // is ruled out separately.
    EXPECT_FALSE(dynamic_cast<RVQueAdjustListHeaderController*>(plainHeader));
    EXPECT_TRUE(dynamic_cast<RVQueAdjustListHeaderController*>(RVToolbarParts::make<RVAdjustListHeaderProtocol>(hdr, &parent)));
}

TEST(Injector, EachRequestMakesANewInstance)
{
    // Both instances are held until the comparison. Had the first been freed, the second could
    // reuse its address and look like the same object.
    auto a = RVInjectorService::makeInstanceByProtocol<RVAppStateProtocol>();
    auto b = RVInjectorService::makeInstanceByProtocol<RVAppStateProtocol>();
    EXPECT_NE(a, b);
}

TEST(Injector, HistoryManagerWithParamsIgnoresThemAndIsFresh)
{
    const QVariantMap params{{QStringLiteral("NSImageKey"), QImage(4, 4, QImage::Format_RGB32)}};
    auto a = RVInjectorService::makeInstanceByProtocol<RVHistoryManagerProtocol>(params);
    auto b = RVInjectorService::makeInstanceByProtocol<RVHistoryManagerProtocol>(params);
    ASSERT_NE(dynamic_cast<RVHistoryManager*>(a.get()), nullptr);
    EXPECT_NE(a, b);
}

// Differs from the default updater in its type, which is all the test reads; its methods return
// empty values because none of them matters here.
class RegisteredUpdater : public RVUpdaterUtilsProtocol {
public:
    QObject* sharedUpdater() override { return nullptr; }
    QByteArray checkForUpdatesSelector() override { return {}; }
};

TEST(Injector, UpdaterResolvesToTheUpdaterUnlessTheRegistryBindsIt)
{
    // Resolving names the class without making an instance. With nothing registered, the injector
    // falls back to RVUpdaterUtils.
    auto resolved = RVInjectorService::resolveImplementationClassForProtocol<RVUpdaterUtilsProtocol>();
    ASSERT_TRUE(resolved);
    EXPECT_EQ(resolved->type, std::type_index(typeid(RVUpdaterUtils)));

    // The binding goes in through the base service, yet the top injector sees it and prefers it to
    // its own fallback, both when resolving and when making an instance.
    RVBaseInjectorService::bindProtocol<RVUpdaterUtilsProtocol, RegisteredUpdater>();
    resolved = RVInjectorService::resolveImplementationClassForProtocol<RVUpdaterUtilsProtocol>();
    EXPECT_EQ(resolved->type, std::type_index(typeid(RegisteredUpdater)));
    EXPECT_NE(dynamic_cast<RegisteredUpdater*>(RVInjectorService::makeResolvedInstance<RVUpdaterUtilsProtocol>().get()), nullptr);
    // Takes the binding out again so that later tests get the default updater. It must also come
    // before the last check, which expects the base injector to find nothing.
    RVBaseInjectorService::unbindProtocol<RVUpdaterUtilsProtocol>();

    // Only the top injector knows the updater.
    EXPECT_FALSE(RVInjectorServiceBase::resolveImplementationClassForProtocol<RVUpdaterUtilsProtocol>());
}

TEST(Injector, OnboardingScreenRemembersItWasShownInTheContainer)
{
    rvtest::ScopedHome home;
    auto onboarding = RVInjectorService::makeResolvedInstance<RVOnboardingViewControllerProtocol>();
    ASSERT_NE(onboarding, nullptr);
    EXPECT_FALSE(onboarding->onboardingAlreadyShown());
    onboarding->setOnboardingAlreadyShown();
    // Read through a second request instead of the first pointer, so the flag has to be kept where
    // both requests can reach it.
    EXPECT_TRUE(RVInjectorService::makeResolvedInstance<RVOnboardingViewControllerProtocol>()->onboardingAlreadyShown());
}

struct NameCase {
    const char* name;
    const char* proper;
};

class ProperClassName : public testing::TestWithParam<NameCase> {};

TEST_P(ProperClassName, ReadsTheFirstRVAsRVCor)
{
    EXPECT_EQ(RVProductClass::properClassName(QString::fromLatin1(GetParam().name)), QString::fromLatin1(GetParam().proper));
}

// The rows cover four situations. "RVDocument" gains Cor after its RV; "RVCorDocument" already has
// it and is not doubled; in "XRVDocRV" the first RV changes even though it is not at the start,
// while the last one stays; "GXCommon" has no RV and comes back unchanged.
INSTANTIATE_TEST_SUITE_P(Names, ProperClassName,
                         testing::Values(NameCase{"RVDocument", "RVCorDocument"}, NameCase{"RVCorDocument", "RVCorDocument"},
                                         NameCase{"XRVDocRV", "XRVCorDocRV"}, NameCase{"GXCommon", "GXCommon"}));

// Has no product class registered. The virtual destructor makes it polymorphic, so typeid on an
// instance reads the dynamic type.
class Plain {
public:
    virtual ~Plain() = default;
};

TEST(ProductClass, NewInstanceMakesTheProductClassWhenThereIsOne)
{
    RVInjectorService::makeInstanceByProtocol<RVMainModelProtocol>();   // registers the product classes
    auto document = RVProductClass::newInstance<RVDocument>();
    EXPECT_NE(dynamic_cast<RVCorDocument*>(document.get()), nullptr);
    // Asking for the product class by its own name gives that same class, not a further subclass.
    auto product = RVProductClass::newInstance<RVCorDocument>();
    EXPECT_EQ(typeid(*product), typeid(RVCorDocument));
    auto plain = RVProductClass::newInstance<Plain>();
    EXPECT_EQ(typeid(*plain), typeid(Plain));
    // newInstance falls back to the class itself when there is no product class;
    // newSubclassInstance has no such fallback and gives null.
    EXPECT_EQ(RVProductClass::newSubclassInstance<Plain>(), nullptr);
}

} // namespace

TEST(Injector, TheDocumentItMakesKnowsItsOwner)
{
    // Loading and saving hold the document weakly; that needs the owner to be the document's own.
    const std::shared_ptr<RVMainModelProtocol> model = RVInjectorService::makeInstanceByProtocol<RVMainModelProtocol>();
    auto* document = dynamic_cast<RVCorDocument*>(model.get());
    ASSERT_NE(document, nullptr);
    // The weak reference is filled when a shared_ptr takes ownership in a way the object knows of;
    // otherwise lock() gives null and the comparison fails. The cast brings both sides to the same
    // base pointer.
    EXPECT_EQ(document->weak_from_this().lock().get(), static_cast<RVDocument*>(document));
}

TEST(Injector, TheMainViewOfAnHdrDocumentHasTheHdrBarsAndHostsTheMergeScreen)
{
    rvtest::ScopedHome home;
    // The application's panels, as the editor installs them.
    RVWindowEnvironment::setShared(std::make_shared<RVApplicationWindowEnvironment>(nullptr));
    // A failed ASSERT returns from the test early, and the destructor still resets the shared
    // environment then. Declared before the document and the window, it runs after both are gone,
    // so they never outlive the environment.
    struct Restore {
        ~Restore() { RVWindowEnvironment::setShared(nullptr); }
    } restore;
    const auto document = RVQueDocument::newInstance(
        {QUrl::fromLocalFile(home.path() + "/a.jpg"), QUrl::fromLocalFile(home.path() + "/b.jpg")});
    // Declared after the document, so the window and the controllers parented to it are destroyed
    // while the document still exists.
    QWidget window;
    QPointer<RVViewController> main = document->makeMainViewController(&window);
    ASSERT_TRUE(main);
    EXPECT_EQ(main->mainModel(), document);
    EXPECT_NE(main->view()->findChild<QLabel*>(QStringLiteral("evLabel")), nullptr)
        << "the information bar is the one of the HDR kind";
    // The merge controller appears only once queued events have run. Each round ends when the
    // queue is empty or after about 50 ms, so the loop gives up after roughly one second at most.
    for (int i = 0; i < 20 && !document->mergeController(); ++i)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    ASSERT_NE(document->mergeController(), nullptr) << "the merge screen has its host";
    EXPECT_EQ(document->mergeController()->view()->parentWidget(), main->view());

    // Its tools' option bar is of the HDR kind too: darker blue-grey, no visible lower edge.
    RVViewController* options = RVWindowEnvironment::shared().makePanel(RVWindowPanel::OptionSegment, document, &window);
    ASSERT_NE(dynamic_cast<RVQueOptionSegmentViewController*>(options), nullptr);
    // Matches the literal text of the style sheet, so even a change of spacing in the colour
    // breaks this check. The alpha of 0 in the next one is what makes the edge invisible.
    EXPECT_TRUE(options->view()->styleSheet().contains(QStringLiteral("background: rgba(24, 29, 34, 230)")))
        << options->view()->styleSheet().toStdString();
    EXPECT_TRUE(options->view()->styleSheet().contains(QStringLiteral("solid rgba(255, 255, 255, 0)")));
}

namespace {

// Gives each class a plain function that fits PanelCase::isReal. Unlike the exact comparison in
// the type table, the cast accepts derived classes; a null controller gives false.
template <class T>
bool isA(RVViewController* made)
{
    return dynamic_cast<T*>(made) != nullptr;
}

struct PanelCase {
    RVWindowPanel panel;
    bool (*isReal)(RVViewController*);   // null: no controller at all
};

// The panels the editor's window asks for, each its real controller (no placeholder); nothing
// binds the documents navigation, so its container stays empty.
class WindowPanels : public testing::TestWithParam<PanelCase> {};

TEST_P(WindowPanels, AreTheirRealControllers)
{
    rvtest::ScopedHome home;
    const auto model = RVInjectorService::makeInstanceByProtocol<RVMainModelProtocol>();
    // Used directly and never set as the shared environment, so there is nothing to restore
    // afterwards.
    RVApplicationWindowEnvironment environment(nullptr);
    QWidget parent;
    RVViewController* made = environment.makePanel(GetParam().panel, model, &parent);
    const std::string name = RVWindowPanelName(GetParam().panel).toStdString();
    if (!GetParam().isReal) {
        // The message also guards against null, because typeid on a dereferenced null pointer
        // would throw.
        EXPECT_EQ(made, nullptr) << name << " made " << (made ? typeid(*made).name() : "");
        return;
    }
    // Has to be an ASSERT: the next line dereferences the pointer when it builds its message.
    ASSERT_NE(made, nullptr) << name;
    EXPECT_TRUE(GetParam().isReal(made)) << name << " made " << typeid(*made).name();
}

INSTANTIATE_TEST_SUITE_P(
    Editor, WindowPanels,
    testing::Values(PanelCase{RVWindowPanel::Main, isA<RVMainViewController>},
                    PanelCase{RVWindowPanel::Topbar, isA<RVTopbarViewController>},
                    PanelCase{RVWindowPanel::Toolbar, isA<RVToolbarViewController>},
                    PanelCase{RVWindowPanel::OptionSegment, isA<RVOptionSegmentViewController>},
                    PanelCase{RVWindowPanel::Preview, isA<RVPreviewViewController>},
                    PanelCase{RVWindowPanel::Presets, isA<RVPresetViewController>},
                    PanelCase{RVWindowPanel::FiltersCatalog, isA<RVEffectSelectionController>},
                    PanelCase{RVWindowPanel::OpenImage, isA<RVOpenImageController>},
                    PanelCase{RVWindowPanel::Onboarding, isA<RVUserLevelViewController>},
                    PanelCase{RVWindowPanel::DocList, nullptr}));

// A binding gone missing is told and, in a test run, ends the editor at once.
struct LosingOnePanel : RVApplicationWindowEnvironment {
    using RVApplicationWindowEnvironment::RVApplicationWindowEnvironment;
    RVViewController* makeBoundPanel(RVWindowPanel panel, const std::shared_ptr<RVMainModelProtocol>& model,
                                     QObject* parent) override
    {
        // Loses the presets panel alone; any other panel goes through the real binding.
        return panel == RVWindowPanel::Presets ? nullptr : RVApplicationWindowEnvironment::makeBoundPanel(panel, model, parent);
    }
};

TEST(WindowPanelsDeathTest, AnUnboundPanelEndsATestRunWithItsName)
{
    // In this style the child process starts the test binary afresh and runs up to the death
    // statement, instead of continuing from a bare fork, which is unreliable once threads exist.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // Set ahead of the death statement, so the variable is present in the child where the panel is
    // requested.
    qputenv("RV_STRICT_PANELS", "1");
    // The statement runs in the child; the parent then checks both the exit status and that the
    // error output contains the message. The null model and parent suffice because the override
    // returns before using either.
    EXPECT_EXIT(
        {
            LosingOnePanel environment(nullptr);
            environment.makePanel(RVWindowPanel::Presets, nullptr, nullptr);
        },
        testing::ExitedWithCode(RVApplicationWindowEnvironment::kUnboundPanelStatus), "no controller is bound for the presets panel");
    // The parent process carries on with other tests, which must not inherit the strict setting.
    qunsetenv("RV_STRICT_PANELS");
}

} // namespace
