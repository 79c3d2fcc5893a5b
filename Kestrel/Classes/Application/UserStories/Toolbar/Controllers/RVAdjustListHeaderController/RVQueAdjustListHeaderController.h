#pragma once
// The 39-point header of a compact filter list: the name (no clicks of its own), an arrow showing
// the expanded state, and reset and enable buttons that show while the pointer is over an enabled
// filter (a disabled filter always shows its switch). A right click still opens the filter menu.
#include "Controllers/RVAdjustListHeaderController/RVAdjustListHeaderController.h"

class RVQueAdjustListHeaderController : public RVAdjustListHeaderController {
    Q_OBJECT
public:
    static constexpr int kCompactHeight = 39;

    explicit RVQueAdjustListHeaderController(QObject* parent = nullptr);

    int preferredHeight() const override { return kCompactHeight; }
    QToolButton* resetButton() { view(); return m_resetButton; }
    QLabel* expandImageView() { view(); return m_expandImageView; }
    bool expanded() const { return m_expanded; }
    void setExpanded(bool expanded);
    bool isFirstFilter() const;
    bool isLastFilter() const;

    void btnEnablePressed();
    // Mark 150 (its mode rule and validation), then the filter's defaults and the normal blend mode;
    // its enabled flag and mask stay.
    void resetAction();

protected:
    QWidget* loadView() override;
    void setupGestureRecognizers() override {}
    void handleChangesOnMain() override;

private:
    void validateMouseOverButtonsWithStatus(bool mouseOver);
    RVLayerPtr layer() const;

    QPointer<QToolButton> m_resetButton;
    QPointer<QLabel> m_expandImageView;
    bool m_expanded = false;
};
