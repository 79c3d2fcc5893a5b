#pragma once
// The strip above the layer list: add a layer (Alt-click adds an adjustment layer at once), delete
// the selection, the active layer's opacity and blend mode, its menu and the merge menu.
#include "Application/DocumentActions/LayerMenu/RVLayerMenuController.h"
#include "Common/Controllers/RVViewController.h"
#include "Common/Menus/RVSingleSliderPopoverController.h"
#include "Service/Protocols/RVInjectableProtocols.h"
#include "RVFoundation/RVNotificationCenter.h"

#include <QLabel>
#include <QPointer>
#include <QToolButton>

class RVLayerListViewController;

class RVLayersListHeaderController : public RVViewController, public RVLayersListHeaderProtocol {
    Q_OBJECT
public:
    explicit RVLayersListHeaderController(QObject* parent = nullptr);

    void setMainModel(const std::shared_ptr<RVMainModelProtocol>& model) override;
    RVNotificationObserverList notificationObserversForMainModel() override;
    void imageProcessorDidChange() override;
    void setDelegate(RVLayerListViewController* list) { m_delegate = list; }
    void setAddNewLayerButtonEnabled(bool enabled);

    // The opacity as the button shows it: 0.754 reads "75%".
    static QString opacityTitle(double amount);

    void onAddLayer(bool optionHeld);
    void onDeleteLayer();
    void opacityButtonPressed();
    QMenu* blendModeMenu();     // the caller shows it; it previews on hover
    void setOpacity(double amount);   // what the popover's slider does

    QToolButton* addLayerButton() { view(); return m_addButton; }
    QToolButton* deleteLayerButton() { view(); return m_deleteButton; }
    QToolButton* opacityButton() { view(); return m_opacityButton; }
    QToolButton* blendModeButton() { view(); return m_blendButton; }
    QToolButton* listButton() { view(); return m_listButton; }
    QToolButton* mergeButton() { view(); return m_mergeButton; }
    QLabel* opacityLabel() { view(); return m_opacityLabel; }
    RVSingleSliderPopoverController* layerOpacityPopoverController() const { return m_opacityPopover; }

protected:
    QWidget* loadView() override;
    void viewDidLoad() override;

private:
    RVImageProcessorPtr processor() const;
    std::shared_ptr<RVLayerMenuController> menuController();
    void validateAddDeleteButtons();
    void validateActiveLayer();
    void showMenu(QMenu* menu, QToolButton* from);
    void logTitles() const;

    RVLayerListViewController* m_delegate = nullptr;
    QPointer<QToolButton> m_addButton, m_deleteButton, m_opacityButton, m_blendButton, m_listButton, m_mergeButton;
    QPointer<QLabel> m_opacityLabel;
    QPointer<RVSingleSliderPopoverController> m_opacityPopover;
    RVObserverRegistration m_amountObservation;
    RVObserverRegistration m_blendObservation;
    bool m_addEnabled = true;
};
