#pragma once
// The strip across the top of a document window: the open image's icon and name, open, batch and
// share, tools and crop, the zoom buttons with the zoom pop-up, the two compares, undo, redo and
// the history popover, the four panel toggles and, when a host started the editor, Apply and
// Cancel. Buttons hand marks to the document's reaction or call the application state; their
// states follow the mode machine, the rules, the history and the notifications of the state.
#include "Common/Controllers/RVViewController.h"
#include "Service/Protocols/RVInjectableProtocols.h"

#include <QPointer>

#include <memory>

class QLabel;
class QHBoxLayout;
class RVAbstractButton;
class RVAppStateService;
class RVCorShareModel;
class RVDocument;
#include "RVHistoryPopoverController.h"
class RVOpenSelectionController;
class RVSuperPopoverController;
class RVToolsSelectionController;
class RVUIValidatorProtocol;
class RVZoomSelectionController;

class RVTopbarViewController : public RVViewController, public RVTopbarProtocol {
    Q_OBJECT
public:
    explicit RVTopbarViewController(QObject* parent = nullptr);
    ~RVTopbarViewController() override;

    void setMainModel(const std::shared_ptr<RVMainModelProtocol>& model) override;
    RVNotificationObserverList notificationObserversForMainModel() override;

    QString imagePath() const { return m_imagePath; }
    void setImagePath(const QString& path);
    void validateUI();
    void validateZoom();
    void validateHistoryButtons();
    void validateCompareButtons();
    // Debug lines with where each button is on the screen.
    void logControls() const;
    // A debug line naming the shown buttons that are disabled, whenever that list changes.
    void logDisabledControls() const;
    // The window is never made narrower than the bar's buttons need.
    void keepWindowWideEnoughForBar();

    // The "%lu%%" title of a scale, rounded to the nearest whole percent.
    static QString zoomTitleForScale(double scale);

    // Actions.
    void presetsVisibleButtonClick();
    void adjustersVisibleButtonClick();
    void toolPanelsNeedVisibilityChange();
    void btnHistoryPressed();
    void btnZoomPressed();
    void openDocumentPressed();
    void onCropClick();
    void cancelPlugin();
    void applyPlugin();

    // Controls, for the window and tests.
    RVAbstractButton* button(const QString& name) const;
    RVHistoryPopoverController* historyPopover() const { return m_historyPopover; }
    RVZoomSelectionController* zoomSelectionController();
    bool savedPresetsVisibility() const { return m_presetsVisibilityState; }
    bool savedAdjustersVisibility() const { return m_adjustersVisibilityState; }

protected:
    QWidget* loadView() override;
    void viewDidLoad() override;
    std::shared_ptr<RVDocument> document() const;
    std::shared_ptr<RVAppStateService> appState() const { return m_appState; }
    virtual void addProductButtons(QHBoxLayout*) {}
    RVAbstractButton* addButton(QHBoxLayout* row, const QString& name, const QString& title, std::function<void()> action);

private:
    void setAppState(const std::shared_ptr<RVAppStateService>& state);
    void appTransitEnd();
    void validateFileTitle();
    void validateCropButton();
    void validateLayerAndHistogramButtons();
    void simulateClickToolPanelsVisibilityState();
    void observeHistoryManager();
    void sendMark(std::int64_t mark);
    // The mark of the named button's identifier.
    void sendMarkOf(const QString& name);
    std::shared_ptr<RVUIValidatorProtocol> validator() const;
    // The named button's enabled or hidden state by the validator's answer for its identifier.
    void enableValidate(const QString& name);
    void hiddenValidate(const QString& name);
    // The share button: the share pop-up under it, the button pushed while it shows.
    void exportToImage();
    bool isCurrentMode(std::initializer_list<std::int32_t> modes) const;
    bool isToMode(std::initializer_list<std::int32_t> modes) const;

    QString m_imagePath;
    std::shared_ptr<RVAppStateService> m_appState;
    std::vector<RVObserverRegistration> m_appStateObservers;
    RVObserverRegistration m_historyObserver;
    bool m_presetsVisibilityState = false;
    bool m_adjustersVisibilityState = false;
    QHash<QString, QPointer<RVAbstractButton>> m_buttons;
    QPointer<RVCorShareModel> m_shareModel;
    QPointer<QLabel> m_fileIcon;
    QPointer<QLabel> m_fileName;
    QPointer<QWidget> m_applyCancelContainer;
    std::unique_ptr<RVZoomSelectionController> m_zoomSelection;
    std::unique_ptr<RVOpenSelectionController> m_openSelection;
    std::unique_ptr<RVSuperPopoverController> m_popoverController;
    QPointer<RVHistoryPopoverController> m_historyPopover;
    bool m_documentLoadSeen = false;
    mutable QString m_loggedDisabledControls;

protected:
    std::unique_ptr<RVToolsSelectionController> m_toolsSelection;
};

// The product's top bar: a Tools button, enabled once the document has loaded.
class RVCorTopbarViewController : public RVTopbarViewController {
    Q_OBJECT
public:
    using RVTopbarViewController::RVTopbarViewController;
    RVNotificationObserverList notificationObserversForMainModel() override;
    RVToolsSelectionController* toolsSelectionController();

protected:
    void addProductButtons(QHBoxLayout* row) override;
    void viewDidLoad() override;
};
