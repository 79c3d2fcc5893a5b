/*
 * Declares a controller that shows an effect's parameter controls one group at a time, with a
 * button and menu to pick the group. The controller has no field for the chosen index, so it has
 * to ask its delegate through one call and report a new choice through the other. Groups, menu
 * title, effect and delegate can be handed in separately, and the widget accessors ask for the
 * view before they return a widget.
 */
#pragma once
// An effect's pop-up groups: a labelled button that picks one group, over that group's controls.
// The chosen index lives with the delegate (the editor keeps it in the effect's "SelectedGroup").
#include "RVCore/Protocols/RVCoreTypes.h"
#include "RVFoundation/RVNotificationCenter.h"
#include "RVServices/Views/RVSViewController.h"
#include "Common/Controls/RVButton.h"

#include <QLabel>

#include <QList>
#include <QPointer>

#include <memory>

#include <QVBoxLayout>
class RVASuperMenu;
class RVEffectParametersPopupMenuGroupsViewController;

class RVEffectParametersPopupMenuGroupsViewControllerDelegate {
public:
    // Virtual, so that an implementer can be deleted through a pointer to this interface.
    virtual ~RVEffectParametersPopupMenuGroupsViewControllerDelegate() = default;
    virtual int popupMenuGroupsViewControllerSelectedTabIndex(RVEffectParametersPopupMenuGroupsViewController*) = 0;
    virtual void popupMenuGroupsViewControllerDidSelectGroup(RVEffectParametersPopupMenuGroupsViewController*, int index) = 0;
};

class RVEffectParametersPopupMenuGroupsViewController : public RVSViewController {
    Q_OBJECT
public:
    static constexpr int kButtonHeight = 30;

    explicit RVEffectParametersPopupMenuGroupsViewController(QObject* parent = nullptr);
    // Defined out of line because RVASuperMenu is only forward-declared here, and the unique_ptr
    // in m_menu needs the complete type where it is destroyed. Defaulting it in this header would
    // not compile.
    ~RVEffectParametersPopupMenuGroupsViewController() override;

    void setGroups(const QList<RVEffectParametersGroupPtr>& groups);
    QList<RVEffectParametersGroupPtr> groups() const { return m_groups; }
    void setGroupsMenuTitle(const QString& title);
    QString groupsMenuTitle() const { return m_groupsMenuTitle; }
    void setEffect(const RVImageEffectPtr& effect);
    RVImageEffectPtr effect() const { return m_effect; }
    void setDelegate(RVEffectParametersPopupMenuGroupsViewControllerDelegate* delegate) { m_delegate = delegate; }

    // view() is called first because m_button is null until there is a view to hold it.
    RVButton* groupSelectionButton() { view(); return m_button; }
    QLabel* menuLabel() { view(); return m_label; }
    RVASuperMenu* groupSelectionMenu();
    QList<RVSViewController*> controllers() const { return m_controllers; }

    int selectedGroupIndex();
    void setSelectedGroupIndex(int index);
    void groupSelected(int index);
    int preferredHeight() const;

protected:
    QWidget* loadView() override;
    void viewDidLoad() override;

private:
    void configure();

    QList<RVEffectParametersGroupPtr> m_groups;
    QString m_groupsMenuTitle;
    RVImageEffectPtr m_effect;
    // Not owned. Whoever sets it has to outlive this controller or set null before going away.
    RVEffectParametersPopupMenuGroupsViewControllerDelegate* m_delegate = nullptr;
    // The QPointers turn null when Qt deletes the widgets along with their parent view.
    QPointer<RVButton> m_button;
    QPointer<QLabel> m_label;
    QPointer<QVBoxLayout> m_listLayout;
    std::unique_ptr<RVASuperMenu> m_menu;
    QList<RVSViewController*> m_controllers;
    RVObserverRegistration m_resetObservation;
};
