#include "Controllers/CustomEffectViewControllers/Toning/RVAdjustableGradientEffectViewController.h"

#include "Controllers/RVCustomEffectViewController/RVFilterSettings.h"
#include "Service/Protocols/RVModes.h"
#include "Service/Settings/RVFilterSettings.h"

#include "RVServices/RVSLocalization.h"
#include "RVServices/Views/RVAbstractButton.h"

#include <QVBoxLayout>

RVAdjustableGradientEffectViewController::RVAdjustableGradientEffectViewController(QObject* parent)
    : RVSegmentModeEffectViewController(parent)
{
}

std::uint64_t RVAdjustableGradientEffectViewController::modeForEffect() const
{
    return RVModeAdjGradient;
}

std::shared_ptr<RVFilterSettingsProtocol> RVAdjustableGradientEffectViewController::makeEffectSettings() const
{
    return std::make_shared<RVAdjustableGradientSettings>();
}

void RVAdjustableGradientEffectViewController::viewDidLoad()
{
    RVSegmentModeEffectViewController::viewDidLoad();
    m_column = new QVBoxLayout(contentView());
    m_column->setContentsMargins(0, 0, 0, 0);
    m_column->setSpacing(0);
    if (RVAbstractButton* operation = operationButton()) {
        operation->setParent(contentView());
        operation->setText(RVSLocalization::localizedStringForKey(QStringLiteral("Place Gradient"), QStringLiteral("Graduated filter button")));
        m_column->addWidget(operation);
    }
    m_column->addStretch(1);
    m_rows.configure(this, m_column, 0);
}

void RVAdjustableGradientEffectViewController::configureEffectItems()
{
    RVSegmentModeEffectViewController::configureEffectItems();
    if (m_column)
        m_rows.configure(this, m_column, 0);
}
