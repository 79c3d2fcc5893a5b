#pragma once
// Widgets that show a root layer: a raster one, and an OpenGL one (3.2 core profile) whose native
// layers draw straight into its framebuffer. Both leave input to the widget underneath.
#include "RVLayer.h"

#include <QOpenGLWidget>
#include <QWidget>

class RVLayerRasterHostWidget : public QWidget, public RVLayerHost {
public:
    explicit RVLayerRasterHostWidget(std::shared_ptr<RVLayer> root, QWidget* parent = nullptr);
    ~RVLayerRasterHostWidget() override;
    void layerTreeDidChange() override { update(); }
protected:
    void paintEvent(QPaintEvent*) override;
private:
    std::shared_ptr<RVLayer> m_root;
};

class RVLayerGLHostWidget : public QOpenGLWidget, public RVLayerHost {
public:
    explicit RVLayerGLHostWidget(std::shared_ptr<RVLayer> root, QWidget* parent = nullptr);
    ~RVLayerGLHostWidget() override;
    void layerTreeDidChange() override { update(); }
    // The surface format of the context this host asks for.
    static QSurfaceFormat coreProfileFormat();
protected:
    void initializeGL() override;
    void paintGL() override;
private:
    // The tree's GL names go while this widget's context can still be made current.
    void releaseGraphicsResources();

    std::shared_ptr<RVLayer> m_root;
    QMetaObject::Connection m_contextGoing;
};
