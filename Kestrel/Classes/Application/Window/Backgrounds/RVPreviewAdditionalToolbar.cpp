/*
 * Holds a guest view in a column without margins and fixes the slot's height to the guest's, or to
 * zero after hide. showView appends without taking out an earlier view, so hide has to come
 * between two guests.
 */
#include "Backgrounds/RVPreviewAdditionalToolbar.h"

#include <QVBoxLayout>

RVPreviewAdditionalToolbar::RVPreviewAdditionalToolbar(QObject* parent) : RVSViewController({}, parent) {}

QWidget* RVPreviewAdditionalToolbar::loadView()
{
    auto* slot = new QWidget;
    m_layout = new QVBoxLayout(slot);
    m_layout->setContentsMargins(0, 0, 0, 0);
    m_layout->setSpacing(0);
    return slot;
}

void RVPreviewAdditionalToolbar::setHeight(int height)
{
    m_height = height;
    view()->setFixedHeight(height);
}

void RVPreviewAdditionalToolbar::hide()
{
    view();
    if (QLayoutItem* first = m_layout->itemAt(0)) {
        if (QWidget* shown = first->widget()) {
            m_layout->removeWidget(shown);
            // Leaving the layout does not change the parent; without this the slot would still own
            // the view and delete it with itself.
            shown->setParent(nullptr);
        }
    }
    setHeight(0);
}

void RVPreviewAdditionalToolbar::showView(QWidget* shown)
{
    if (!shown)
        return;
    view();
    shown->setFixedWidth(shown->width());
    m_layout->addWidget(shown, 0, Qt::AlignLeft);
    shown->show();
    setHeight(shown->height());
}
