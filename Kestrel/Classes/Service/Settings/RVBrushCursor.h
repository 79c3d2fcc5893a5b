#pragma once
// The round brush cursor of the canvas tools, drawn from a diameter (in screen points) and a
// softness: an outer white ring, an inner dark ring, an orange ring where the soft edge begins and,
// above 20 points, a mark in the centre telling what a click does.
#include <QCursor>
#include <QImage>
#include <QPoint>

class RVBrushCursor {
public:
    enum Type : unsigned {
        None = 0,     // neither adds nor removes
        Minus = 1,    // erasing
        Plus = 2,     // drawing
        Adjust = 3,   // a value being adjusted: arrows, on a 400 by 400 canvas
    };
    static constexpr int kAdjustCanvas = 400;

    struct Image {
        QImage image;
        QPoint hotSpot;
    };

    RVBrushCursor() = delete;

    static QCursor brushCursorWithDiameter(double diameter, double softness, bool erase, bool showsAdjustArrows);
    static QCursor brushCursorWithDiameter(double diameter, double softness, unsigned type);
    // The picture and hot spot the cursor is made of.
    static Image brushCursorImage(double diameter, double softness, unsigned type);
    static unsigned typeFor(bool erase, bool showsAdjustArrows) { return showsAdjustArrows ? Adjust : erase ? Minus : Plus; }
};
