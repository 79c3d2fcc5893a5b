#include "RVOpenGLSupport.h"

#include "../../Layers/RVLayerHostWidget.h"

#include <QGuiApplication>
#include <QOffscreenSurface>
#include <QOpenGLContext>

#include <future>

namespace {

// A context of the core profile is made (the first one in the process loads the driver).
bool coreProfileContextCreates(QOpenGLContext& context)
{
    context.setFormat(RVLayerGLHostWidget::coreProfileFormat());
    if (!context.create())
        return false;
    const QSurfaceFormat made = context.format();
    return made.version() >= qMakePair(3, 2) && made.profile() == QSurfaceFormat::CoreProfile;
}

// The background try; used on the main thread only.
std::shared_future<bool>& backgroundTry()
{
    static std::shared_future<bool> attempt;
    return attempt;
}

// Platforms whose GL contexts may be made off the main thread. Asking Qt (supportsThreadedOpenGL)
// makes a context on the main thread itself, the very cost this avoids.
bool contextsMayBeMadeOffMainThread()
{
    const QString platform = QGuiApplication::platformName();
    return platform == QLatin1String("xcb") || platform.startsWith(QLatin1String("wayland"));
}

} // namespace

void RVOpenGLSupport::prepareInBackground()
{
    if (!qGuiApp || backgroundTry().valid() || !contextsMayBeMadeOffMainThread())
        return;
    backgroundTry() = std::async(std::launch::async, [] {
                          QOpenGLContext context;
                          return coreProfileContextCreates(context);
                      }).share();
}

void RVOpenGLSupport::finishBackground()
{
    if (backgroundTry().valid())
        backgroundTry().wait();
}

bool RVOpenGLSupport::canCreateCoreProfileContext()
{
    static const bool available = [] {
        if (!qGuiApp)
            return false;
        if (backgroundTry().valid() && !backgroundTry().get())
            return false;
        // The context made here must also become current on a surface of this thread.
        QOpenGLContext context;
        if (!coreProfileContextCreates(context))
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
