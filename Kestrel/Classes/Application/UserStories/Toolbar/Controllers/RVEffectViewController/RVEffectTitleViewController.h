#pragma once
// The title row of an effect inside its filter's editor (the effect's name).
#include "RVServices/Views/RVSViewController.h"

#include <QPointer>

#include <QLabel>

class RVEffectTitleViewController : public RVSViewController {
    Q_OBJECT
public:
    static constexpr int kPreferredHeight = 20;
    explicit RVEffectTitleViewController(QObject* parent = nullptr);
    QString name() const { return m_name; }
    void setName(const QString& name);
    int preferredHeight() const { return kPreferredHeight; }

protected:
    QWidget* loadView() override;

private:
    QString m_name;
    QPointer<QLabel> m_label;
};
