#pragma once
// The two passive rows of an editor: a separator line between effects or groups, and a thin header.
#include "RVServices/Views/RVSViewController.h"

#include <QColor>
#include <QPointer>

class RVEffectSeparatorViewController : public RVSViewController {
    Q_OBJECT
public:
    static constexpr int kPreferredHeight = 11;
    explicit RVEffectSeparatorViewController(QObject* parent = nullptr);
    QColor separatorColor() const { return m_color; }
    void setSeparatorColor(const QColor& color);
    int preferredHeight() const { return kPreferredHeight; }

protected:
    QWidget* loadView() override;

private:
    QColor m_color = QColor(0x2c, 0x31, 0x38);
    QPointer<QWidget> m_line;
};

class RVParamHeaderViewController : public RVSViewController {
    Q_OBJECT
public:
    static constexpr int kPreferredHeight = 1;
    explicit RVParamHeaderViewController(QObject* parent = nullptr);
    int preferredHeight() const { return kPreferredHeight; }

protected:
    QWidget* loadView() override;
};
