#pragma once
// The cursors of the on-canvas handles: a named image turned about its centre (hot spot at the
// centre) for turning, resizing and rescaling, and the polygon lasso's cursor. A name the bundle
// lacks gets a drawn picture of the same kind, so a handle never shows a blank cursor.
#include <QCursor>
#include <QImage>
#include <QPoint>
#include <QString>

class RVControlCursors {
public:
    struct Image {
        QImage image;
        QPoint hotSpot;
    };
    RVControlCursors() = delete;

    // The named image turned by `radians` (counter-clockwise on screen) about its centre.
    static Image imageWithName(const QString& name, double radians);
    static QCursor cursorWithImageName(const QString& name, double radians);
    static QCursor rotationCursor(double radians);    // "gr_rotate_icon" at the angle
    static QCursor resizingCursor(double radians);    // "cursor-resize-n" at the angle minus a quarter turn
    static QCursor rescalingCursor(double radians);   // "cursor-rescale" at the angle plus a quarter turn
    static Image polygonalImage();                    // "poly_lasso_cursor", hot spot (15, 15)
    static QCursor polygonalCursor();
    static Image pickerImage();                       // "picker_cursor", hot spot (2, 20): the pipette's tip
    static QCursor pickerCursor();
};
