/*
 * Shows an effect's name as a small label, localized and in upper case, while name() keeps the
 * text as it was given.
 */
#include "Controllers/RVEffectViewController/RVEffectTitleViewController.h"

#include "RVServices/RVSLocalization.h"

#include <QHBoxLayout>
#include <QLabel>

RVEffectTitleViewController::RVEffectTitleViewController(QObject* parent)
    : RVSViewController(QStringLiteral("RVEffectTitleViewController"), parent)
{
}

QWidget* RVEffectTitleViewController::loadView()
{
    auto* view = new QWidget;
    view->setObjectName(nibName());
    view->setFixedHeight(kPreferredHeight);
    auto* row = new QHBoxLayout(view);
    row->setContentsMargins(10, 0, 10, 0);
    m_label = new QLabel(view);
    m_label->setObjectName(QStringLiteral("name"));
    m_label->setStyleSheet(QStringLiteral("color: #8a929c; font-size: 10px;"));
    row->addWidget(m_label);
    // The name may have been set before the view was loaded, when there was no label to receive
    // it.
    m_label->setText(RVSLocalization::localizedStringForKey(m_name).toUpper());
    return view;
}

void RVEffectTitleViewController::setName(const QString& name)
{
    m_name = name;
    // Before loading, only m_name is updated, and loadView applies it.
    if (m_label)
        m_label->setText(RVSLocalization::localizedStringForKey(name).toUpper());
}
