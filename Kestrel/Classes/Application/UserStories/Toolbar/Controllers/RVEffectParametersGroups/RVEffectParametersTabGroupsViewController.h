#pragma once
// An effect's tab groups: a segmented control over the controls of the chosen group. The chosen tab
// is view state only; every configuration starts on the group marked as default (else the first).
#include "RVCore/Protocols/RVCoreTypes.h"
#include "RVFoundation/RVNotificationCenter.h"
#include "RVServices/Views/RVSSegmentedControl.h"
#include "RVServices/Views/RVSViewController.h"

#include <QList>
#include <QPointer>

#include <QVBoxLayout>

inline const QString kRVChangeEffectTabGroup = QStringLiteral("kRVChangeEffectTabGroup");

class RVEffectParametersTabGroupsViewController : public RVSViewController {
    Q_OBJECT
public:
    static constexpr int kSegmentsHeight = 28;

    explicit RVEffectParametersTabGroupsViewController(QObject* parent = nullptr);
    ~RVEffectParametersTabGroupsViewController() override;

    QList<RVEffectParametersGroupPtr> groups() const { return m_groups; }
    void setGroups(const QList<RVEffectParametersGroupPtr>& groups);
    RVImageEffectPtr effect() const { return m_effect; }
    // Observations follow the effect, so tab commands of a re-bound editor reach it.
    void setEffect(const RVImageEffectPtr& effect);

    RVSSegmentedControl* segmentedControl() { view(); return m_segmentedControl; }
    QList<RVSViewController*> controllersModel() const { return m_controllers; }
    int selectedGroupIndex() const;
    int groupIndexByName(const QString& name) const;
    void onChangeSelectedSegment();
    int preferredHeight() const;

protected:
    QWidget* loadView() override;
    void viewDidLoad() override;

private:
    void configure();
    void reloadControllersModel();
    void dropControllers();

    QList<RVEffectParametersGroupPtr> m_groups;
    RVImageEffectPtr m_effect;
    QPointer<RVSSegmentedControl> m_segmentedControl;
    QPointer<QWidget> m_list;
    QPointer<QVBoxLayout> m_listLayout;
    QList<RVSViewController*> m_controllers;
    RVObserverRegistration m_tabObservation;
};
