#pragma once
// The base of an editor with an orientation button, enabled only in the painting and hand modes
// while the active layer is the effect's layer or lies inside it.
#include "Controllers/RVCustomEffectViewController/RVCustomEffectViewController.h"

class RVAbstractButton;

class RVEffectWithOrientationViewController : public RVCustomEffectViewController {
    Q_OBJECT
public:
    explicit RVEffectWithOrientationViewController(QObject* parent = nullptr);

    // Set by the subclass's layout; held weakly.
    RVAbstractButton* showOrientationViewButton() const { return m_showOrientationViewButton; }
    void setShowOrientationViewButton(RVAbstractButton* button) { m_showOrientationViewButton = button; }

    bool isOrientationControlButtonEnabledForMode(std::uint64_t mode) const;

private:
    QPointer<RVAbstractButton> m_showOrientationViewButton;
};
