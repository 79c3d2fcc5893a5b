#pragma once
// The check-box row of an on/off lens parameter (lens profile, chromatic aberration, defringe).
// The box is on while the value is above 0; turning it on writes the parameter's own "on" value.
#include "Controllers/RVParamViewController/RVParamViewController.h"

#include <QPointer>

#include <QCheckBox>
#include <QLabel>

class RVALCParameterViewController : public RVParamViewController {
    Q_OBJECT
public:
    static constexpr int kPreferredHeight = 23;

    explicit RVALCParameterViewController(const RVEffectParameterPtr& parameter, QObject* parent = nullptr);

    QCheckBox* ALCCheck() { view(); return m_ALCCheck; }
    QLabel* textFieldName() { view(); return m_textFieldName; }

    void onALCCheck();
    void validateALCCheck();
    // The value a switch stores when on: its largest listed value, else its maximum.
    static double onValueForParameter(const RVEffectParameterPtr& parameter);
    // Makes the row for the lens switches in every panel (the row factory's check-box type).
    static void registerRowType();

    int preferredHeight() const override { return kPreferredHeight; }

protected:
    QWidget* loadView() override;
    void viewDidLoad() override;
    void parameterDidChange() override;
    void parameterValueDidChange(const RVNotification&) override;
    void parameterValueReset(const RVNotification&) override;

private:
    void configureName();

    QPointer<QCheckBox> m_ALCCheck;
    QPointer<QLabel> m_textFieldName;
};
