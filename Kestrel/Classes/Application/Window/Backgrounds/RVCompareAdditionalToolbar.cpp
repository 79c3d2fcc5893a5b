/*
 * Keeps two push buttons exclusive by hand and tells the delegate which compare arrangement is on.
 * A click pushes its own button and then runs the matching show method, which releases and
 * re-enables the other button, disables the clicked one and reports its pushed state. The delegate
 * is a plain pointer that is not owned, so it has to outlive the bar or be reset to null.
 */
#include "Backgrounds/RVCompareAdditionalToolbar.h"

#include "RVServices/RVSLocalization.h"

#include <QHBoxLayout>

RVCompareAdditionalToolbar::RVCompareAdditionalToolbar(QObject* parent) : RVSViewController({}, parent) {}

QWidget* RVCompareAdditionalToolbar::loadView()
{
    auto* bar = new QWidget;
    auto* row = new QHBoxLayout(bar);
    row->setContentsMargins(6, 2, 6, 2);
    m_curtainButton = new RVButton(bar);
    m_curtainButton->setText(RVSLocalization::localizedStringForKey(QStringLiteral("Curtain")));
    m_verticalModeButton = new RVButton(bar);
    m_verticalModeButton->setText(RVSLocalization::localizedStringForKey(QStringLiteral("Side by Side")));
    row->addWidget(m_curtainButton);
    row->addWidget(m_verticalModeButton);
    connect(m_curtainButton, &QAbstractButton::clicked, this, [this] {
        // Pushed is set explicitly so that the delegate is told true whatever the click itself did
        // to the button's state.
        m_curtainButton->setPushed(true);
        showCurtainSender(m_curtainButton);
    });
    connect(m_verticalModeButton, &QAbstractButton::clicked, this, [this] {
        m_verticalModeButton->setPushed(true);
        showVerticalModeSender(m_verticalModeButton);
    });
    return bar;
}

void RVCompareAdditionalToolbar::update()
{
    // The buttons exist only once loadView has run.
    view();
    const bool curtain = m_curtainButton->pushed();
    const bool vertical = m_verticalModeButton->pushed();
    // The curtain is taken when neither button is pushed, and it also wins if both are.
    if (curtain || !vertical) {
        m_curtainButton->setPushed(true);
        if (m_delegate)
            m_delegate->curtainModeDidClick(true);
    } else if (m_delegate) {
        m_delegate->verticalModeDidClick(true);
    }
}

void RVCompareAdditionalToolbar::showCurtainSender(RVButton* sender)
{
    m_verticalModeButton->setPushed(false);
    m_verticalModeButton->setEnabled(true);
    sender->setEnabled(false);
    if (m_delegate)
        m_delegate->curtainModeDidClick(sender->pushed());
}

void RVCompareAdditionalToolbar::showVerticalModeSender(RVButton* sender)
{
    m_curtainButton->setPushed(false);
    m_curtainButton->setEnabled(true);
    sender->setEnabled(false);
    if (m_delegate)
        m_delegate->verticalModeDidClick(sender->pushed());
}
