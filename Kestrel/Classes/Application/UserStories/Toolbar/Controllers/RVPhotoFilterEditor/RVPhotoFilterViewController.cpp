#include "Controllers/RVPhotoFilterEditor/RVPhotoFilterViewController.h"

#include "Controllers/RVAdjustViewController/RVEffectViewModel.h"
#include "Controllers/RVEffectViewController/RVEffectRowHeight.h"
#include "Controllers/RVFiltersVCFactory/RVFiltersVCFactory.h"
#include "Controllers/RVParamViewController/RVParamViewController.h"
#include "Controllers/RVParamViewController/RVParamViewControllersFactory.h"

#include "Common/Controls/RVButton.h"
#include "RVCore/Protocols/RVEffectParameterProtocol.h"
#include "RVCore/Protocols/RVImageEffectProtocol.h"
#include "RVCore/RVCoreNotifications.h"
#include "RVServices/RVSLocalization.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

namespace {
const QString kPreserveLuminosity = QStringLiteral("PreserveLuminosity");
constexpr int kButtonStripHeight = 34;
} // namespace

RVPhotoFilterViewController::RVPhotoFilterViewController(QObject* parent) : RVEffectViewController(parent) {}

RVPhotoFilterViewController::~RVPhotoFilterViewController()
{
    qDeleteAll(m_controls);
}

void RVPhotoFilterViewController::registerEditor()
{
    RVFiltersVCFactory::registerEditor(QStringLiteral("VESKPhotoFilterEffect"), [] { return new RVPhotoFilterViewController; });
}

QWidget* RVPhotoFilterViewController::loadView()
{
    auto* view = new QWidget;
    view->setObjectName(QStringLiteral("RVPhotoFilterViewController"));
    auto* layout = new QVBoxLayout(view);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    for (QPointer<QWidget>* container : {&m_amountContainer, &m_hueContainer, &m_saturationContainer}) {
        *container = new QWidget(view);
        auto* hosted = new QVBoxLayout(*container);
        hosted->setContentsMargins(0, 0, 0, 0);
        layout->addWidget(*container);
    }
    auto* strip = new QWidget(view);
    strip->setFixedHeight(kButtonStripHeight);
    auto* stripLayout = new QHBoxLayout(strip);
    stripLayout->setContentsMargins(20, 4, 20, 6);
    m_preserveLuminocityButton = new RVButton(strip);
    m_preserveLuminocityButton->setObjectName(QStringLiteral("preserveLuminocityButton"));
    m_preserveLuminocityButton->setText(RVSLocalization::localizedStringForKey(QStringLiteral("Preserve Luminosity")));
    m_preserveLuminocityButton->setFixedHeight(24);
    m_preserveLuminocityButton->setBackgroundColor(QColor(0x3a, 0x3a, 0x3a));
    stripLayout->addWidget(m_preserveLuminocityButton);
    layout->addWidget(strip);
    connect(m_preserveLuminocityButton, &QAbstractButton::clicked, this, [this] { preserveLuminocityAction(); });
    return view;
}

void RVPhotoFilterViewController::viewDidLoad()
{
    configureView();
}

void RVPhotoFilterViewController::configureEffectItems()
{
    // The effect changed: the view model already reports the new effect's parameters.
    configureView();
}

RVEffectParameterPtr RVPhotoFilterViewController::parameter(const QString& identifier) const
{
    const RVImageEffectPtr effect = viewModel() ? viewModel()->effect() : nullptr;
    return effect ? effect->parameterWithIdentifier(identifier) : nullptr;
}

RVSViewController* RVPhotoFilterViewController::controllerForParamIdentifier(const QString& identifier) const
{
    return m_controls.value(identifier);
}

void RVPhotoFilterViewController::configureView()
{
    if (!isViewLoaded())
        return;
    configureContainer(m_amountContainer, QStringLiteral("Amount"));
    configureContainer(m_hueContainer, QStringLiteral("Hue"));
    configureContainer(m_saturationContainer, QStringLiteral("Saturation"));
    int height = kButtonStripHeight;
    for (RVSViewController* c : std::as_const(m_controls))
        height += RVEffectRowHeight::of(c);
    view()->setFixedHeight(height);
    configureLuminocityButton();
    updateParameters();
}

void RVPhotoFilterViewController::configureContainer(QWidget* container, const QString& identifier)
{
    if (!container)
        return;
    const RVEffectParameterPtr p = parameter(identifier);
    RVSViewController* control = m_controls.value(identifier);
    auto* row = qobject_cast<RVParamViewController*>(control);
    if (!p || !row) {
        delete control;
        m_controls.remove(identifier);
        control = p ? RVParamViewControllersFactory::controllerForParameter(p) : nullptr;
        row = qobject_cast<RVParamViewController*>(control);
        if (control) {
            m_controls.insert(identifier, control);
            container->layout()->addWidget(control->view());
        }
    }
    if (row) {
        row->setParameter(p);
        row->setMainModel(mainModel());
    }
    container->setFixedHeight(control ? RVEffectRowHeight::of(control) : 0);
}

void RVPhotoFilterViewController::configureLuminocityButton()
{
    const RVEffectParameterPtr p = parameter(kPreserveLuminosity);
    if (m_preserveLuminocityButton) {
        m_preserveLuminocityButton->setPushed(p && p->value() > 0);
        m_preserveLuminocityButton->setEnabled(p != nullptr);
    }
}

void RVPhotoFilterViewController::preserveLuminocityAction()
{
    const RVEffectParameterPtr p = parameter(kPreserveLuminosity);
    if (!p)
        return;
    // The press toggles the shown state; the value follows it.
    p->setValue(p->value() > 0 ? 0 : 10);
    configureLuminocityButton();
}

void RVPhotoFilterViewController::effectViewModelEffectParameterDidChange(RVEffectViewModel* model, const QVariantMap& info)
{
    RVEffectViewController::effectViewModelEffectParameterDidChange(model, info);
    const auto changed = info.value(kRVChangedParameterUserInfoKey).value<RVEffectParameterPtr>();
    if (!changed || changed->identifier() == kPreserveLuminosity)
        configureLuminocityButton();
}
