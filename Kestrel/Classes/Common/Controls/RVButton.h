#pragma once
// The application's buttons: the plain one (title 2 points lower), and one whose title turns teal
// under the pointer.
#include "RVServices/Views/RVAbstractButton.h"

#include <QRectF>

class RVButton : public RVAbstractButton {
    Q_OBJECT
public:
    explicit RVButton(QWidget* parent = nullptr);
    // The title rectangle of the application's button cell: 16 high, placed for the panels' nibs.
    static QRectF titleRectForBounds(const QRectF& bounds, const QRectF& baseTitleRect);
};

class RVGreenHighlightButton : public RVAbstractButton {
    Q_OBJECT
public:
    explicit RVGreenHighlightButton(QWidget* parent = nullptr);
};
