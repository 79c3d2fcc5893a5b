#pragma once
// The stand-in content of a container whose panel has no class of its own: an empty, transparent view.
#include "Common/Controllers/RVViewController.h"

class RVPlaceholderController : public RVViewController {
    Q_OBJECT
public:
    explicit RVPlaceholderController(const QString& name, QObject* parent = nullptr)
        : RVViewController(parent), m_name(name) {}
    QString name() const { return m_name; }

protected:
    QWidget* loadView() override;

private:
    QString m_name;
};
