#pragma once
// The parameter slider of the panels. Until the user first moves it, a read-out of 0 shows as
// nothing.
#include "RVServices/Views/RVSSliderView.h"

#include <functional>

class RVCorvaneSliderView : public RVSSliderView {
    Q_OBJECT
public:
    explicit RVCorvaneSliderView(QWidget* parent = nullptr);
    bool isChangedValue() const { return m_changed; }
    QString validateStringValue(const QString& text) const override;
    // Told YES when the slider is pressed and NO when it is let go.
    void setHighlightedCallback(std::function<void(bool)> callback) { m_highlighted = std::move(callback); }

protected:
    void sliderDidChangeValue() override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    bool m_changed = false;
    bool m_held = false;
    std::function<void(bool)> m_highlighted;
};
