/*
 * Lays out a heading, a text and two buttons, and connects them to opening the tour or moving on.
 * The address is read and checked each time it is needed: once while the view is built, to enable
 * the open button, and again on the click. Moving on records onboarding as shown and then starts
 * the transition out.
 */
#include "RVOnboardTourViewController.h"

#include "Application/Document/Model/RVDocument.h"
#include "Common/Helpers/GXCommon.h"
#include "Service/Protocols/RVModes.h"
#include "Service/Protocols/RVAppStateProtocol.h"

#include "RVFoundation/RVLog.h"
#include "RVServices/RVSLocalization.h"
#include "RVServices/RVServiceUtils.h"

#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace {
const QString kTourLinkKey = QStringLiteral("RVOnboardTour");
QString loc(const char* key) { return RVSLocalization::localizedStringForKey(QString::fromUtf8(key)); }
} // namespace

// An address that fails the check gives the same empty string as a missing one, so callers need a
// single test.
QString RVOnboardTourViewController::tourLink()
{
    const QString link = RVServiceUtils::externalPropertyForKey(kTourLinkKey);
    return GXCommon::isWebLink(link) ? link : QString();
}

QWidget* RVOnboardTourViewController::loadView()
{
    auto* root = new QWidget;
    root->setObjectName(QStringLiteral("onboardTourScreen"));
    root->setAttribute(Qt::WA_StyledBackground);
    // The background rule is tied to the object name set above, so it does not spread to child
    // widgets; renaming the root would lose it.
    root->setStyleSheet(QStringLiteral("#onboardTourScreen { background: rgb(24, 24, 30); } QLabel { color: white; }"
                                       " QPushButton { color: white; background: rgb(71, 88, 129); border: none; border-radius: 5px;"
                                       " padding: 8px 18px; } QPushButton:hover { background: rgb(40, 139, 131); }"
                                       " QPushButton:disabled { color: #888; background: #333; }"));
    root->setAcceptDrops(false);
    auto* column = new QVBoxLayout(root);
    column->addStretch();
    auto* heading = new QLabel(loc("Take the tour"), root);
    heading->setAlignment(Qt::AlignCenter);
    heading->setStyleSheet(QStringLiteral("font-size: 20px;"));
    column->addWidget(heading);
    auto* text = new QLabel(loc("A short tour of looks, adjustments and layers opens in your web browser."), root);
    text->setAlignment(Qt::AlignCenter);
    text->setWordWrap(true);
    column->addWidget(text);
    // Made without a parent; addLayout() below hands it to the column.
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    m_openButton = new QPushButton(loc("Open the Tour"), root);
    m_openButton->setObjectName(QStringLiteral("openTourButton"));
    // Decided once, when the view is built; an address that appears later does not enable the
    // button.
    m_openButton->setEnabled(!tourLink().isEmpty());
    connect(m_openButton, &QPushButton::clicked, this, [this] { openTour(); });
    buttons->addWidget(m_openButton);
    m_skipButton = new QPushButton(loc("Continue"), root);
    m_skipButton->setObjectName(QStringLiteral("skipTourButton"));
    connect(m_skipButton, &QPushButton::clicked, this, [this] { skipPcView(); });
    buttons->addWidget(m_skipButton);
    buttons->addStretch();
    column->addLayout(buttons);
    column->addStretch();
    return root;
}

bool RVOnboardTourViewController::openTour()
{
    const QString link = tourLink();
    // Tested again because this method can be called without the button. The log names the key,
    // not the rejected value.
    if (link.isEmpty()) {
        RV_LOG_WARNING(QStringLiteral("no https address for the tour under \"%1\"").arg(kTourLinkKey));
        return false;
    }
    return GXCommon::openLink(link);
}

void RVOnboardTourViewController::skipPcView()
{
    // Recorded first, so the mark is already stored when the transition begins.
    storeOnboardingAlreadyShown();
    startTransitFromOnboarding();
}

// Heads for RVModeLoad; without a document or a mode machine nothing happens and the screen stays.
void RVOnboardTourViewController::newUserTransitFromOnboarding()
{
    const auto doc = document();
    if (const auto state = modeMachineOf(doc ? doc->appState() : nullptr))
        state->transitStartWithRelease(RVModeLoad);
}
