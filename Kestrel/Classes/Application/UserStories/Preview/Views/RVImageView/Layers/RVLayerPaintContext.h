#pragma once
// What a layer gets to paint itself: the painter set to its space (y up), and, on an OpenGL host,
// the context and the map from the layer's space to the framebuffer.
#include <QSize>
#include <QTransform>

class QImage;
class QPainter;
class QOpenGLContext;
class QOpenGLWidget;

struct RVLayerPaintContext {
    QPainter* painter = nullptr;
    QTransform layerToDevice;        // layer space → host pixels (top-left origin, logical)
    QSize deviceSize;                // host size in logical pixels
    double devicePixelRatio = 1.0;
    double opacity = 1.0;
    bool compositingFilters = false;       // the root applies layers' blend filters
    QOpenGLContext* glContext = nullptr;   // null on a raster host
    QOpenGLWidget* glHost = nullptr;       // the widget that owns glContext
    QImage* frame = nullptr;               // the picture painted so far, while blend filters apply
};
