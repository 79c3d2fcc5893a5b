/*
 * Builds two fixed-height rows without input handling, one with a coloured line and one empty.
 */
#include "Controllers/RVParamViewController/RVEffectSeparatorViewController.h"

#include <QVBoxLayout>

RVEffectSeparatorViewController::RVEffectSeparatorViewController(QObject* parent)
    : RVSViewController(QStringLiteral("RVEffectSeparatorViewController"), parent)
{
}

QWidget* RVEffectSeparatorViewController::loadView()
{
    auto* view = new QWidget;
    view->setObjectName(nibName());
    view->setFixedHeight(kPreferredHeight);
    auto* layout = new QVBoxLayout(view);
    // Margins of 5 above and below the line of 1 add up to kPreferredHeight, 11, so these numbers
    // must change together.
    layout->setContentsMargins(0, 5, 0, 5);
    m_line = new QWidget(view);
    m_line->setObjectName(QStringLiteral("separatorColorView"));
    m_line->setAttribute(Qt::WA_StyledBackground);
    m_line->setFixedHeight(1);
    layout->addWidget(m_line);
    // Applies the default colour or one set before the view was loaded.
    setSeparatorColor(m_color);
    return view;
}

void RVEffectSeparatorViewController::setSeparatorColor(const QColor& color)
{
    // Stored even when the line does not exist yet, so that loadView can apply it.
    m_color = color;
    if (m_line)
        m_line->setStyleSheet(QStringLiteral("background: %1;").arg(color.name()));
}

RVParamHeaderViewController::RVParamHeaderViewController(QObject* parent)
    : RVSViewController(QStringLiteral("RVParamHeaderViewController"), parent)
{
}

QWidget* RVParamHeaderViewController::loadView()
{
    auto* view = new QWidget;
    view->setObjectName(nibName());
    view->setFixedHeight(kPreferredHeight);
    return view;
}
