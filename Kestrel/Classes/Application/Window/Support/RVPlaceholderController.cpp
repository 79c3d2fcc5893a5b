/*
 * Builds an empty widget whose object name is the panel's name.
 */
#include "Support/RVPlaceholderController.h"

#include <QWidget>

QWidget* RVPlaceholderController::loadView()
{
    auto* view = new QWidget;
    view->setObjectName(m_name);
    return view;
}
