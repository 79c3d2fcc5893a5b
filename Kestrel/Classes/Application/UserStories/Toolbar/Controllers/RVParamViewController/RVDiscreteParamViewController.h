#pragma once
// A parameter with a list of choices as a titled pop-up button. Choice i is written as the table's
// i-th discrete value (i × 10 when the table lists none but titles), and a value shows the choice
// whose stored value is nearest.
#include "Controllers/RVParamViewController/RVParamViewController.h"

#include <QPointer>

#include <memory>

#include "Common/Controls/RVButton.h"

#include <QLabel>

class RVASuperMenu;

class RVDiscreteParamViewController : public RVParamViewController {
    Q_OBJECT
public:
    static constexpr int kPreferredHeight = 23;

    explicit RVDiscreteParamViewController(const RVEffectParameterPtr& parameter, QObject* parent = nullptr);
    ~RVDiscreteParamViewController() override;

    RVButton* popUp() { view(); return m_popUp; }
    QLabel* titleField() { view(); return m_titleField; }
    RVASuperMenu* collectionMenu();

    // The titles of the choices and the value each one stores.
    QStringList choiceTitles() const;
    double valueForIndex(int index) const;
    // -1 when the value lies beyond the list.
    int indexForValue(double value) const;

    void onChangePopUp();
    void collectionSelected(int index);
    void validateCollectionMenuWithIndex(int index);

    int preferredHeight() const override { return kPreferredHeight; }

protected:
    QWidget* loadView() override;
    void viewDidLoad() override;
    void parameterDidChange() override;
    void parameterValueDidChange(const RVNotification&) override;
    void parameterValueReset(const RVNotification&) override;

private:
    void validateFromValue();

    QPointer<RVButton> m_popUp;
    QPointer<QLabel> m_titleField;
    std::unique_ptr<RVASuperMenu> m_collectionMenu;
};
