#include "Controllers/CustomEffectViewControllers/Toning/RVSunLightRaysEffectViewController.h"

#include "Controllers/RVCustomEffectViewController/RVFilterSettings.h"
#include "Service/Protocols/RVModes.h"
#include "Service/Settings/RVFilterSettings.h"

#include "RVServices/RVSLocalization.h"
#include "RVServices/Views/RVAbstractButton.h"

#include <QVBoxLayout>

RVSunLightRaysEffectViewController::RVSunLightRaysEffectViewController(QObject* parent)
    : RVSegmentModeEffectViewController(parent)
{
}

std::uint64_t RVSunLightRaysEffectViewController::modeForEffect() const
{
    return RVModeSunLightRays;
}

std::shared_ptr<RVFilterSettingsProtocol> RVSunLightRaysEffectViewController::makeEffectSettings() const
{
    return std::make_shared<RVBoundFilterSettings<RVSunLightRaysSettings>>();
}

void RVSunLightRaysEffectViewController::viewDidLoad()
{
    RVSegmentModeEffectViewController::viewDidLoad();
    m_column = new QVBoxLayout(contentView());
    m_column->setContentsMargins(0, 0, 0, 0);
    m_column->setSpacing(0);
    if (RVAbstractButton* operation = operationButton()) {
        operation->setParent(contentView());
        operation->setText(RVSLocalization::localizedStringForKey(QStringLiteral("Place Sun"), QStringLiteral("Sun rays button")));
        m_column->addWidget(operation);
    }
    m_column->addStretch(1);
    m_rows.configure(this, m_column, 0);
}

void RVSunLightRaysEffectViewController::configureEffectItems()
{
    RVSegmentModeEffectViewController::configureEffectItems();
    if (m_column)
        m_rows.configure(this, m_column, 0);
}
