#pragma once
// The parameter slider of the panels. Until the user first moves it, a read-out of 0 shows as
// nothing.
#include "RVServices/Views/RVSSliderView.h"

class RVCorvaneSliderView : public RVSSliderView {
    Q_OBJECT
public:
    explicit RVCorvaneSliderView(QWidget* parent = nullptr);
    bool isChangedValue() const { return m_changed; }
    QString validateStringValue(const QString& text) const override;

protected:
    void sliderDidChangeValue() override;

private:
    bool m_changed = false;
};
