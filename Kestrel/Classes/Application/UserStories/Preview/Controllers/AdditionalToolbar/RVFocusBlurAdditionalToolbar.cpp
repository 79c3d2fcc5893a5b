/*
 * Turns clicks on two buttons, and the toolbar's own showing and hiding, into delegate calls.
 * Changes of the toggle made by code go through simulateFocusAreaButtonPushed, so the delegate
 * hears of them as it would of a click. The delegate is a plain pointer that is not owned: it must
 * outlive the toolbar or be reset to null.
 */
#include "RVFocusBlurAdditionalToolbar.h"

#include "RVServices/RVSLocalization.h"

#include <QHBoxLayout>
#include <QPushButton>

RVFocusBlurAdditionalToolbar::RVFocusBlurAdditionalToolbar(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("RVFocusBlurAdditionalToolbar"));
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(8, 4, 8, 4);
    m_focusArea = new QPushButton(RVSLocalization::localizedStringForKey(QStringLiteral("Blur Area")), this);
    m_focusArea->setObjectName(QStringLiteral("focusAreaButton"));
    m_focusArea->setCheckable(true);
    m_apply = new QPushButton(RVSLocalization::localizedStringForKey(QStringLiteral("Apply")), this);
    m_apply->setObjectName(QStringLiteral("applyButton"));
    row->addWidget(m_focusArea);
    row->addStretch(1);
    row->addWidget(m_apply);
    // Connected to clicked, not toggled: setChecked emits only toggled, so a simulated push
    // reaches the delegate once instead of twice.
    connect(m_focusArea, &QPushButton::clicked, this, [this] { focusButtonDidClick(); });
    connect(m_apply, &QPushButton::clicked, this, [this] { applyButtonDidClick(); });
}

void RVFocusBlurAdditionalToolbar::simulateFocusAreaButtonPushed(bool pushed)
{
    m_focusArea->setChecked(pushed);
    focusButtonDidClick();
}

void RVFocusBlurAdditionalToolbar::focusButtonDidClick()
{
    if (m_delegate)
        m_delegate->focusButtonDidClick(m_focusArea->isChecked());
}

void RVFocusBlurAdditionalToolbar::applyButtonDidClick()
{
    // The delegate hears that the toggle was released before it hears of the apply. The apply
    // button is not checkable, so the value passed below is false.
    simulateFocusAreaButtonPushed(false);
    if (m_delegate)
        m_delegate->applyButtonDidClick(m_apply->isChecked());
}

void RVFocusBlurAdditionalToolbar::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    simulateFocusAreaButtonPushed(true);
}

void RVFocusBlurAdditionalToolbar::hideEvent(QHideEvent* event)
{
    QWidget::hideEvent(event);
    // After an apply this reports false a second time, so the delegate must accept a repeated
    // state.
    simulateFocusAreaButtonPushed(false);
}
