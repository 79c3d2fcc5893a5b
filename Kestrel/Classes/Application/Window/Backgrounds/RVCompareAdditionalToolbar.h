#pragma once
// A two-button bar that switches a before/after compare between the curtain and the side-by-side
// arrangement; the button of the active arrangement stays disabled until the other is chosen.
#include "Common/Controls/RVButton.h"
#include "RVServices/Views/RVSViewController.h"

#include <QPointer>

class RVCompareAdditionalToolbarDelegate {
public:
    virtual ~RVCompareAdditionalToolbarDelegate() = default;
    virtual void curtainModeDidClick(bool on) = 0;
    virtual void verticalModeDidClick(bool on) = 0;
};

class RVCompareAdditionalToolbar : public RVSViewController {
    Q_OBJECT
public:
    explicit RVCompareAdditionalToolbar(QObject* parent = nullptr);

    void setDelegate(RVCompareAdditionalToolbarDelegate* delegate) { m_delegate = delegate; }
    RVButton* curtainButton() { view(); return m_curtainButton; }
    RVButton* verticalModeButton() { view(); return m_verticalModeButton; }

    void viewWillAppear() { update(); }
    // Announces the current arrangement (the curtain when none is chosen).
    void update();
    void showCurtainSender(RVButton* sender);
    void showVerticalModeSender(RVButton* sender);

protected:
    QWidget* loadView() override;

private:
    RVCompareAdditionalToolbarDelegate* m_delegate = nullptr;
    QPointer<RVButton> m_curtainButton;
    QPointer<RVButton> m_verticalModeButton;
};
