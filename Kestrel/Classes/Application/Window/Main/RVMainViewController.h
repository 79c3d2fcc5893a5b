/*
 * The interface is built on demand: each container accessor and backgroundView() call view()
 * before reading its pointer, while the accessors for panel controllers just return what is held
 * at that moment, possibly null. Those controllers sit in the containers, and the panel layout is
 * kept beside them as plain integers that can be read without building the view. Entry points such
 * as reload() and openImageShow() are public, whereas the steps around transitions and the history
 * handling are private.
 */
#pragma once
// The content of a document window: six containers filled with panel controllers made for the
// document, the first-mode choice, the open-image and onboarding screens shown at their
// transitions, the panel layout as visibility changes, and the window's edited mark.
#include "Common/Containers/RVContainer.h"
#include "Common/Controllers/RVViewController.h"
#include "Service/Protocols/RVInjectableProtocols.h"

#include "RVServices/Views/RVAbstractBackgroundView.h"
#include "RVServices/Views/RVSView.h"

#include <QPointer>

// Declarations are enough here because both types appear only inside shared_ptr return types. A
// source file that calls through document() or appState() needs the full definitions.
class RVWindowDocumentProtocol;
class RVAppStateProtocol;

// The text lacks the leading k of the identifier, while the mask notification below keeps it. Pass
// the constants around instead of typing the text, since a name retyped from the identifier would
// not match.
inline const QString kRVAdjustPanelDidChangeVisibilityNotification =
    QStringLiteral("RVAdjustPanelDidChangeVisibilityNotification");
inline const QString kRVBrushSettingsShowMaskDidChangeNotification =
    QStringLiteral("kRVBrushSettingsShowMaskDidChangeNotification");
inline const QString kRVHistoryCurrentLevelDidChangeNotification =
    QStringLiteral("RVHistoryCurrentLevelDidChangeNotification");
inline const QString kRVHistoryLastSavedLevelDidChangeNotification =
    QStringLiteral("RVHistoryLastSavedLevelDidChangeNotification");

// RVViewController has to stay first in the base list, because Qt's meta-object compiler expects
// the QObject base there; the protocol is a plain interface added after it.
class RVMainViewController : public RVViewController, public RVMainProtocol {
    Q_OBJECT
public:
    explicit RVMainViewController(QObject* parent = nullptr);
    ~RVMainViewController() override;

    void setMainModel(const std::shared_ptr<RVMainModelProtocol>& model) override;
    RVNotificationObserverList notificationObserversForMainModel() override;
    // Chooses the first mode of the window.
    void reload() override;

    // Containers and their controllers.
    RVContainer* toolContainer() { view(); return m_toolContainer; }
    RVContainer* presetContainer() { view(); return m_presetContainer; }
    RVContainer* optionContainer() { view(); return m_optionContainer; }
    RVContainer* previewContainer() { view(); return m_previewContainer; }
    RVContainer* filtersCatalogContainer() { view(); return m_filtersCatalogContainer; }
    RVContainer* documentsNavigationContainer() { view(); return m_documentsNavigationContainer; }
    RVSView* backgroundView() { view(); return m_backgroundView; }
    // Unlike the container accessors, this one and those below it are const and do not load the
    // view, so callers must be ready for null.
    RVViewController* previewHandler() const { return m_previewHandler; }
    RVViewController* openImageHandler() const { return m_openImageHandler; }
    RVViewController* onboardingController() const { return m_onboardingController; }
    RVViewController* toolHandler() const { return m_toolHandler; }
    RVViewController* presetHandler() const { return m_presetHandler; }
    RVViewController* optionHandler() const { return m_optionHandler; }
    RVViewController* effectSelectionController() const { return m_effectSelectionController; }

    void configContainer();
    void clearAllContainers();
    void setContainersHidden(bool hidden);

    // Panel layout (the constraint constants of the interface).
    void adjustPresetsVisibility(bool visible);
    void adjustAdjustersVisibility(bool visible);
    void adjustFiltersCatalogVisibility(bool visible);
    void allToolVisibility(bool visible);
    int presetsContainerBottomSpace() const { return m_presetsBottomSpace; }
    int adjustersContainerRightSpace() const { return m_adjustersRightSpace; }
    int presetContainerRight() const { return m_presetRight; }
    // The filter catalogue reaches up to the top of the view (else it starts below the option bar).
    bool filtersCatalogReachesTop() const { return m_catalogTopToSuperview > m_catalogTopToOption; }

    void openImageShow(bool show);
    void startOnboarding();

protected:
    QWidget* loadView() override;
    void viewDidLoad() override;

private:
    std::shared_ptr<RVWindowDocumentProtocol> document() const;
    std::shared_ptr<RVAppStateProtocol> appState() const;
    void startTransitToMode(std::uint64_t mode);
    RVViewController* makePanel(int panel);
    // The held pointer comes in by non-const reference so that the member itself can be repointed;
    // pass the member, not a temporary copy.
    void replaceContent(QPointer<RVViewController>& held, RVViewController* controller, RVContainer* container);
    bool isInside(RVViewController* controller, RVContainer* container) const;

    void configOptionContainer();
    void configPreviewContainer();
    void configRightToolbar();
    void configPresetsBar();
    void configDocListContainer();
    void configureFiltersCatalog();
    void makeFiltersCatalog();

    void appTransitPreEscape();
    void appTransitPreEnter();
    void appTransitEnd();
    void imageFullScreenDidChange();
    void validateMaskVisibility();
    void historyManagerDidChangeState();
    void observeHistoryManager();
    void layoutContainers();

    // QPointer members do not own their objects. They turn null by themselves when a widget or
    // controller is deleted elsewhere, so test them before use.
    QPointer<RVSView> m_backgroundView;
    QPointer<RVAbstractBackgroundView> m_topbarShadowView;
    QPointer<RVContainer> m_toolContainer;
    QPointer<RVContainer> m_presetContainer;
    QPointer<RVContainer> m_optionContainer;
    QPointer<RVContainer> m_previewContainer;
    QPointer<RVContainer> m_filtersCatalogContainer;
    QPointer<RVContainer> m_documentsNavigationContainer;

    QPointer<RVViewController> m_toolHandler;
    QPointer<RVViewController> m_effectSelectionController;
    QPointer<RVViewController> m_previewHandler;
    QPointer<RVViewController> m_optionHandler;
    QPointer<RVViewController> m_presetHandler;
    QPointer<RVViewController> m_docListHandler;
    QPointer<RVViewController> m_openImageHandler;
    QPointer<RVViewController> m_onboardingController;

    int m_presetsBottomSpace = 0;
    int m_adjustersRightSpace = 0;
    int m_presetRight = 0;
    // With these starting values filtersCatalogReachesTop() compares 250 > 750 and gives false, so
    // the catalogue begins below the option bar. Equal values would give false as well.
    int m_catalogTopToSuperview = 250;
    int m_catalogTopToOption = 750;
    // Being the last data member, this vector is destroyed before the pointers declared above it.
    std::vector<RVObserverRegistration> m_historyObservers;
    // The friend can use the private members, so check RVMainView as well when renaming or
    // changing them.
    friend class RVMainView;
};
