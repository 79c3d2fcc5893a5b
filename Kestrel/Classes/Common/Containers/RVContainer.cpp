/*
 * Hosts widgets and keeps them placed as it resizes. The placement mode and shifts are stored as
 * dynamic properties on each child, so the container needs no list of its own, and one routine
 * reads them both on adding and on every resize.
 */
#include "Common/Containers/RVContainer.h"

namespace {
const char* const kFit = "rvContainerFit";
const char* const kXShift = "rvContainerXShift";
const char* const kYShift = "rvContainerYShift";
}

RVContainer::RVContainer(QWidget* parent) : QWidget(parent) {}

void RVContainer::addContentWithFitToSize(QWidget* view)
{
    if (!view)
        return;
    view->setParent(this);
    view->setProperty(kFit, true);
    place(view);
    view->show();
}

void RVContainer::updateContentWithFitToSize(QWidget* view)
{
    if (!view || view->parentWidget() == this)
        return;
    removeContent();
    addContentWithFitToSize(view);
}

void RVContainer::addContentWithAlignCenter(QWidget* view, double xShift, double yShift)
{
    if (!view)
        return;
    view->setParent(this);
    // Stored as false, not left unset: the resize handler skips children without this property.
    view->setProperty(kFit, false);
    view->setProperty(kXShift, xShift);
    view->setProperty(kYShift, yShift);
    // A view never sized has Qt's default size, which it drops for its size hint when first shown:
    // it takes that size now, so it is centred with the size it will show.
    if (view->size().isEmpty() || (!view->testAttribute(Qt::WA_Resized) && view->sizeHint().isValid()))
        view->resize(view->sizeHint());
    place(view);
    view->show();
}

void RVContainer::removeContent()
{
    // The list is a snapshot, so reparenting does not disturb the loop. Removed widgets are not
    // deleted; without a parent, their lifetime is up to the caller.
    for (QWidget* child : findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
        child->hide();
        child->setParent(nullptr);
    }
}

void RVContainer::setUserInteractionDisabled(bool disabled)
{
    m_interactionDisabled = disabled;
    setAttribute(Qt::WA_TransparentForMouseEvents, disabled);
}

void RVContainer::place(QWidget* view)
{
    if (view->property(kFit).toBool()) {
        view->setGeometry(rect());
        return;
    }
    // In a container 400 wide, a shift of 0.5 puts the centre at 300, so a view 100 wide starts at
    // x = 250; a shift of -1 centres it on the left edge.
    const double cx = width() / 2.0 * (1 + view->property(kXShift).toDouble());
    const double cy = height() / 2.0 * (1 + view->property(kYShift).toDouble());
    view->move(qRound(cx - view->width() / 2.0), qRound(cy - view->height() / 2.0));
}

void RVContainer::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    for (QWidget* child : findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
        if (child->property(kFit).isValid())
            place(child);
}
