#pragma once
// A coloured background that can also cover what lies behind it: with user interaction disabled it
// swallows every mouse event, so the views under it take none.
#include "RVServices/Views/RVSView.h"

class RVAbstractBackgroundView : public RVSView {
    Q_OBJECT
public:
    explicit RVAbstractBackgroundView(QWidget* parent = nullptr);
    QColor backgroundColor() const { return color(); }
    void setBackgroundColor(const QColor& color) { setColor(color); }
    bool isUserInteractionEnabled() const { return m_userInteractionEnabled; }
    void setUserInteractionEnabled(bool enabled);
protected:
    bool event(QEvent* event) override;
private:
    bool m_userInteractionEnabled = true;
};
