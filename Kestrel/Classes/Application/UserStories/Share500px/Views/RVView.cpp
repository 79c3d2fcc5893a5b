/*
 * Swaps the content of a container: the old children are taken out and the new view is added and
 * shown.
 */
#include "Application/UserStories/Share500px/Views/RVView.h"

#include <QVBoxLayout>

RVView::RVView(QWidget* parent) : QWidget(parent) {}

void RVView::clearContainer(QWidget* container)
{
    if (!container->layout()) {
        auto* layout = new QVBoxLayout(container);
        layout->setContentsMargins(0, 0, 0, 0);
    }
    for (QWidget* child : container->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
        child->hide();
        // Deletion is deferred because a signal of this child may be running; setParent(nullptr)
        // below still hides it from findChild at once.
        child->deleteLater();
        container->layout()->removeWidget(child);
        child->setParent(nullptr);
    }
}

void RVView::addToContainer(QWidget* container, QWidget* view)
{
    container->layout()->addWidget(view);
    view->show();
}
