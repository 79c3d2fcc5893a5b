/*
 * Keeps a small mask picture in step with a layer. A refresh first settles the cases it can draw
 * itself, no mask and a mask switched off, and otherwise asks the document's image processor for a
 * preview that arrives through a callback. The controller and the label each hold the layer
 * weakly, so neither keeps a removed layer alive. A rising request number ties each answer to the
 * refresh that asked for it. The label handles clicks on its own and draws only the switched-off
 * picture; the picture of an enabled mask comes from the controller.
 */
#include "RVMaskPreviewController.h"

#include "Application/DocumentActions/RVDocumentBrushMenus.h"
#include "Application/DocumentActions/Reactions/RVDocumentReactions.h"

#include "RVCore/Protocols/RVImageProcessorProtocol.h"
#include "RVCore/Protocols/RVImageProtocol.h"
#include "RVCore/Protocols/RVLayerProtocol.h"
#include "RVCore/Protocols/RVMaskProtocol.h"

#include <QMenu>
#include <QMouseEvent>
#include <QPainter>

RVMaskImageView::RVMaskImageView(QWidget* parent) : QLabel(parent)
{
    setObjectName(QStringLiteral("maskImageView"));
    setAlignment(Qt::AlignCenter);
}

QPixmap RVMaskImageView::noMaskPicture(QSize size)
{
    // An empty size gives a null pixmap, which maskOffPicture checks for before it opens a painter
    // on it.
    if (size.width() <= 0 || size.height() <= 0)
        return {};
    QPixmap picture(size);
    picture.fill(QColor(0x9e, 0x9f, 0xa0));
    QPainter painter(&picture);
    painter.setPen(QColor(0x60, 0x60, 0x60));
    // A one-pixel outline reaches one pixel past the rectangle's width and height, so a 19 × 15
    // picture needs an 18 × 14 rectangle to keep its right and bottom edges visible.
    painter.drawRect(QRect(QPoint(0, 0), size - QSize(1, 1)));
    return picture;
}

QPixmap RVMaskImageView::maskOffPicture(QSize size)
{
    QPixmap picture = noMaskPicture(size);
    if (picture.isNull())
        return picture;
    QPainter painter(&picture);
    painter.setPen(QPen(QColor(0xd0, 0x30, 0x30), 2));
    // The stroke runs from the bottom left to the top right, for 19 × 15 from (0, 15) to (19, 0).
    painter.drawLine(0, size.height(), size.width(), 0);
    return picture;
}

void RVMaskImageView::setAssociatedLayer(const RVLayerPtr& layer)
{
    // Setting the same layer again returns early and leaves the present picture alone.
    if (layer == associatedLayer())
        return;
    m_layer = layer;
    updateMaskImage();
}

void RVMaskImageView::updateMaskImage()
{
    const RVLayerPtr layer = associatedLayer();
    if (layer && layer->hasMask() && layer->mask() && !layer->mask()->isEnabled())
        setPixmap(maskOffPicture(size().isEmpty() ? QSize(19, 15) : size()));
}

bool RVMaskImageView::shiftClick()
{
    const RVLayerPtr layer = associatedLayer();
    if (!layer || !layer->hasMask() || !layer->mask())
        return false;
    // The document's command, as the menus' "Enable" and "Disable" give it.
    if (const auto document = m_document.lock())
        RVDocumentReactions::perform(document, RVDocumentReactions::kMaskEnable, RVDocumentReactions::layerObject(layer));
    else
        layer->mask()->setEnabled(!layer->mask()->isEnabled());
    updateMaskImage();
    return true;
}

void RVMaskImageView::mousePressEvent(QMouseEvent* event)
{
    // Both are locked for the whole handler, so layer and document stay alive while the menu's
    // exec runs its own event loop.
    const RVLayerPtr layer = associatedLayer();
    const auto document = m_document.lock();
    if (event->button() == Qt::RightButton && layer && document) {
        // The document's mask menu of the layer.
        QMenu menu;
        menu.setObjectName(QStringLiteral("RVMaskMenu"));
        RVDocumentBrushMenus::fillMaskMenu(menu, document, layer, 1);
        if (!menu.isEmpty())
            menu.exec(event->globalPosition().toPoint());
        return;
    }
    // A Shift-click is consumed even when the layer has no mask and nothing was toggled.
    if (event->button() == Qt::LeftButton && (event->modifiers() & Qt::ShiftModifier)) {
        shiftClick();
        return;
    }
    QLabel::mousePressEvent(event);
}

RVMaskPreviewController::RVMaskPreviewController(QObject* parent) : RVViewController(parent) {}

int64_t RVMaskPreviewController::orientation() const
{
    const auto doc = mainModel();
    // Without a document or processor the orientation is 1, so fitSize gives the unturned 19 × 15
    // box.
    const auto p = doc ? doc->imageProcessor() : nullptr;
    return p ? p->orientation() : 1;
}

QSize RVMaskPreviewController::fitSize() const
{
    return orientation() > 4 ? QSize(15, 19) : QSize(19, 15);
}

void RVMaskPreviewController::show(const QPixmap& picture)
{
    if (!m_maskImageView)
        return;
    m_maskImageView->setPixmap(picture);
    // A null picture clears the label but keeps its last fixed size, so the row does not collapse.
    if (!picture.isNull())
        m_maskImageView->setFixedSize(picture.size());
}

void RVMaskPreviewController::scheduleMaskPreviewUpdate()
{
    QPointer<RVMaskPreviewController> self(this);
    m_scheduled.arm(0.2, [self] {
        if (self)
            self->updateMaskPreview();
    });
}

void RVMaskPreviewController::updateMaskPreview()
{
    // A direct refresh makes a waiting scheduled one needless, so its timer is stopped.
    m_scheduled.cancel();
    ++m_refreshes;
    // The number rises before the early returns, so even a refresh that ends with a fixed picture,
    // or with no layer, outdates an answer still on its way.
    const std::uint64_t request = ++m_request;
    const RVLayerPtr l = layer();
    const QSize fit = fitSize();
    if (!l || !m_maskImageView)
        return;
    if (!l->hasMask()) {
        show(RVMaskImageView::noMaskPicture(fit));
        return;
    }
    if (l->mask() && !l->mask()->isEnabled()) {
        show(RVMaskImageView::maskOffPicture(fit));
        return;
    }
    const auto doc = mainModel();
    const auto p = doc ? doc->imageProcessor() : nullptr;
    if (!p)
        return;
    QPointer<RVMaskPreviewController> self(this);
    std::weak_ptr<RVLayerProtocol> weak = l;
    p->obtainMaskPreview(l, QSizeF(fit), [self, weak, request, fit](RVImagePtr image) {
        // If request 4 is answered after refresh 5 has begun, 4 no longer equals m_request and the
        // late picture is dropped. The pointer check comes first because the controller may be
        // gone by then.
        if (!self || request != self->m_request)
            return;
        const RVLayerPtr layer = weak.lock();
        // A mask switched off meanwhile shows no picture of its old content.
        if (!image || image->CGImage().isNull() || !layer || !layer->hasMask() || !layer->mask()->isEnabled()) {
            self->show(RVMaskImageView::noMaskPicture(fit));
            return;
        }
        self->show(QPixmap::fromImage(image->CGImage()));
    });
}
