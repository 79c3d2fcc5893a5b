/*
 * Makes the view on the first view() call and runs viewDidLoad() once it is stored, so that hook
 * can call view() itself. The guarded pointer clears when a parent widget frees the view, and a
 * later view() call then loads a new one.
 */
#include "RVServices/Views/RVSViewController.h"

RVSViewController::RVSViewController(const QString& nibName, QObject* parent) : QObject(parent), m_nibName(nibName) {}

RVSViewController::~RVSViewController()
{
    // A view without a parent belongs to its controller.
    if (m_view && !m_view->parentWidget())
        delete m_view.data();
}

void RVSViewController::deleteWithView(RVSViewController* controller)
{
    if (!controller)
        return;
    // The view goes first: its guarded pointer is then null, and the destructor has nothing left
    // to free.
    delete controller->m_view.data();
    delete controller;
}

QWidget* RVSViewController::view()
{
    if (!m_view && !m_loading) {
        // Stops a view() call made inside loadView() from loading again.
        m_loading = true;
        setView(loadView());
        m_loading = false;
        viewDidLoad();
    }
    return m_view;
}

QWidget* RVSViewController::loadView()
{
    return new QWidget;
}

void RVSViewController::setView(QWidget* view)
{
    m_view = view;
    m_viewWasSet = m_viewWasSet || view;
    if (view && view->objectName().isEmpty())
        view->setObjectName(m_nibName.isEmpty() ? QString::fromLatin1(metaObject()->className()) : m_nibName);
}
