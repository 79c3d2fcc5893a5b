/*
 * Lays out Cancel and the apply button and turns their clicks into numbers for the delegate. The
 * apply button's title and its number come from the same question to the client's helper, so
 * updateTitle must be called after a sign-in or sign-out to keep them in step.
 */
#include "Application/UserStories/Share500px/Views/RVButtonView.h"

#include "Common/Controls/RVButton.h"
#include "RV500px/API/RVApiRequest.h"
#include "RVServices/RVSLocalization.h"

#include <QHBoxLayout>

namespace {

// False as well when there is no helper, which makes the row offer signing in.
bool oAuthReady()
{
    return RVApiRequest::apiHelper() && RVApiRequest::apiHelper()->oAuthReady();
}

} // namespace

RVButtonView::RVButtonView(RVButtonViewDelegate* delegate) : m_delegate(delegate)
{
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    m_cancelButton = new RVGreenHighlightButton(this);
    m_cancelButton->setObjectName(QStringLiteral("cancelButton"));
    m_cancelButton->setText(RVSLocalization::localizedStringForKey(QStringLiteral("Cancel"), QString()));
    m_cancelButton->setBackgroundColor(QColor(48, 48, 51));
    m_applyButton = new RVGreenHighlightButton(this);
    m_applyButton->setObjectName(QStringLiteral("applyButton"));
    m_applyButton->setBackgroundColor(QColor(0, 128, 128));
    m_applyButton->setFontColor(QColor(240, 240, 240));
    for (RVAbstractButton* button : {m_cancelButton, m_applyButton}) {
        button->setMinimumSize(110, 30);
        button->setFocusPolicy(Qt::StrongFocus);
    }
    layout->addStretch(1);
    layout->addWidget(m_cancelButton);
    layout->addWidget(m_applyButton);
    updateTitle();
    // Readiness is asked at the click and not when the row is built, so one row serves before and
    // after sign-in.
    connect(m_applyButton, &QAbstractButton::clicked, this,
            [this] { m_delegate->rvButtonView(this, oAuthReady() ? 2 : 1); });
    connect(m_cancelButton, &QAbstractButton::clicked, this, [this] { m_delegate->rvButtonView(this, 0); });
}

void RVButtonView::updateTitle()
{
    m_applyButton->setText(RVSLocalization::localizedStringForKey(
        oAuthReady() ? QStringLiteral("Upload") : QStringLiteral("Sign In"), QString()));
}
