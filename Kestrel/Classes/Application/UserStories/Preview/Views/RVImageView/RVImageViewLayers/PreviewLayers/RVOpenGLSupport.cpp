#include "RVOpenGLSupport.h"

#include "../../Layers/RVLayerHostWidget.h"

#include <QGuiApplication>
#include <QOffscreenSurface>
#include <QOpenGLContext>

bool RVOpenGLSupport::canCreateCoreProfileContext()
{
    static const bool available = [] {
        if (!qGuiApp)
            return false;
        QOpenGLContext context;
        context.setFormat(RVLayerGLHostWidget::coreProfileFormat());
        if (!context.create())
            return false;
        const QSurfaceFormat made = context.format();
        if (made.version() < qMakePair(3, 2) || made.profile() != QSurfaceFormat::CoreProfile)
            return false;
        QOffscreenSurface surface;
        surface.setFormat(context.format());
        surface.create();
        if (!surface.isValid() || !context.makeCurrent(&surface))
            return false;
        context.doneCurrent();
        return true;
    }();
    return available;
}
