#pragma once
// Draws a layer tree with QPainter, back to front, at the values on screen now (animations
// applied). The host's y-down widget space is entered here and nowhere else.
#include <QSize>

class QPainter;
class QOpenGLWidget;
class RVLayer;

class RVLayerCompositor {
public:
    // Paints `root` into a host of `size` logical pixels; the root layer's space is y up with its
    // origin at the host's bottom left.
    static void composite(QPainter& painter, RVLayer* root, QSize size, double devicePixelRatio,
                          QOpenGLWidget* glHost = nullptr);
};
