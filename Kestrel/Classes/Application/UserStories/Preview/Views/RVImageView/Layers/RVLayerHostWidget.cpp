/*
 * Two widgets register as the root layer's host, repaint when the tree changes and composite it
 * over the window colour. The OpenGL one also hands itself to the compositor and has to release
 * the tree's graphics resources while its context exists. On destruction both detach from the root
 * and from any open transaction, which would otherwise keep a dangling pointer.
 */
#include "RVLayerHostWidget.h"

#include "RVLayerCompositor.h"
#include "RVLayerTransaction.h"

#include <QOpenGLContext>
#include <QOpenGLFunctions>
#include <QPainter>

RVLayerRasterHostWidget::RVLayerRasterHostWidget(std::shared_ptr<RVLayer> root, QWidget* parent)
    : QWidget(parent), m_root(std::move(root))
{
    setAttribute(Qt::WA_TransparentForMouseEvents);
    // Qt no longer clears the background, so paintEvent has to fill the whole rectangle itself.
    setAttribute(Qt::WA_OpaquePaintEvent);
    m_root->setHost(this);
}

RVLayerRasterHostWidget::~RVLayerRasterHostWidget()
{
    m_root->setHost(nullptr);
    RVLayerTransaction::forget(this);
}

void RVLayerRasterHostWidget::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), palette().window());
    RVLayerCompositor::composite(painter, m_root.get(), size(), devicePixelRatioF());
}

QSurfaceFormat RVLayerGLHostWidget::coreProfileFormat()
{
    QSurfaceFormat format;
    format.setVersion(3, 2);
    format.setProfile(QSurfaceFormat::CoreProfile);
    format.setRedBufferSize(8);
    format.setGreenBufferSize(8);
    format.setBlueBufferSize(8);
    format.setAlphaBufferSize(8);
    format.setSwapBehavior(QSurfaceFormat::DoubleBuffer);
    return format;
}

RVLayerGLHostWidget::RVLayerGLHostWidget(std::shared_ptr<RVLayer> root, QWidget* parent)
    : QOpenGLWidget(parent), m_root(std::move(root))
{
    // The format must be set before the widget creates its context, which happens when it is first
    // shown.
    setFormat(coreProfileFormat());
    setAttribute(Qt::WA_TransparentForMouseEvents);
    m_root->setHost(this);
}

RVLayerGLHostWidget::~RVLayerGLHostWidget()
{
    // The base class deletes the context after this body; by then the tree is released.
    QObject::disconnect(m_contextGoing);
    // Runs here because context() and m_root are still alive; with the signal disconnected, the
    // base destructor cannot call back into a half-destroyed object.
    releaseGraphicsResources();
    m_root->setHost(nullptr);
    RVLayerTransaction::forget(this);
}

void RVLayerGLHostWidget::initializeGL()
{
    // A new top-level window gives the widget a new context; the old one's names go first.
    QObject::disconnect(m_contextGoing);
    m_contextGoing = connect(context(), &QOpenGLContext::aboutToBeDestroyed, this,
                             &RVLayerGLHostWidget::releaseGraphicsResources, Qt::DirectConnection);
}

void RVLayerGLHostWidget::releaseGraphicsResources()
{
    // A widget that was never shown has no context, and so nothing to release.
    if (!context() || !context()->isValid())
        return;
    makeCurrent();
    m_root->releaseGraphicsResourcesInTree();
    doneCurrent();
}

void RVLayerGLHostWidget::paintGL()
{
    QPainter painter(this);
    painter.fillRect(rect(), palette().window());
    RVLayerCompositor::composite(painter, m_root.get(), size(), devicePixelRatioF(), this);
}
