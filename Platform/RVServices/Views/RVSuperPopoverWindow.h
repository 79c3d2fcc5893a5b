#pragma once
// The frameless window a popover draws itself in: the rounded body, the arrow on the side facing
// the anchor, and the content inside the content insets.
#include "RVServices/Views/RVSuperPopoverController.h"

#include <QWidget>

class RVSuperPopoverWindow : public QWidget {
    Q_OBJECT
public:
    RVSuperPopoverWindow(RVSuperPopoverController* controller, QWidget* owner);

    RVSuperPopoverController* controller() const { return m_controller; }
    // Lays the content out for an arrow on `side` (the arrow direction) at `arrowX`/`arrowY` (local).
    void arrange(std::uint64_t arrowDirection, double arrowPosition);
    QSize bodySizeFor(QWidget* content) const;

protected:
    void paintEvent(QPaintEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    QRectF bodyRect() const;
    RVSuperPopoverController* m_controller;
    std::uint64_t m_direction = RVPopoverArrowUp;
    double m_arrowPosition = -1;
    bool m_closingInternally = false;
    friend class RVSuperPopoverController;
};
