#include "Controllers/RVPhotoFilterEditor/RVPhotoFilterViewController.h"

#include "Controllers/RVAdjustViewController/RVEffectViewModel.h"
#include "Controllers/RVEffectViewController/RVEffectRowHeight.h"

#include "Common/Containers/RVContainer.h"
#include "Common/Controls/RVButton.h"
#include "RVCore/Protocols/RVEffectParameterProtocol.h"
#include "RVCore/RVCoreNotifications.h"
#include "RVServices/RVSLocalization.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

namespace {
const QString kPreserveLuminosity = QStringLiteral("PreserveLuminosity");
constexpr int kButtonStripHeight = 34;
} // namespace

RVPhotoFilterViewController::RVPhotoFilterViewController(QObject* parent) : RVCustomEffectViewController(parent) {}

RVPhotoFilterViewController::~RVPhotoFilterViewController() = default;

void RVPhotoFilterViewController::viewDidLoad()
{
    RVCustomEffectViewController::viewDidLoad();
    QWidget* content = contentView();
    auto* layout = new QVBoxLayout(content);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    for (QPointer<RVContainer>* container : {&m_amountContainer, &m_hueContainer, &m_saturationContainer}) {
        *container = new RVContainer(content);
        (*container)->setFixedHeight(0);
        layout->addWidget(*container);
    }
    auto* strip = new QWidget(content);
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
    layout->addStretch();
    connect(m_preserveLuminocityButton, &QAbstractButton::clicked, this, [this] { preserveLuminocityAction(); });
    configureView();
}

QSize RVPhotoFilterViewController::preferredContentSize()
{
    int height = kButtonStripHeight + 2 * selectionInset();
    for (RVContainer* c : {m_amountContainer.data(), m_hueContainer.data(), m_saturationContainer.data()})
        if (c)
            height += c->height();
    return QSize(0, height);
}

void RVPhotoFilterViewController::configureEffectItems()
{
    // The effect changed: its parameters are looked up again, so the button follows the new one.
    RVCustomEffectViewController::configureEffectItems();
    configureView();
}

void RVPhotoFilterViewController::configureView()
{
    if (!isViewLoaded())
        return;
    const std::pair<RVContainer*, const char*> rows[] = {
        {m_amountContainer, "Amount"}, {m_hueContainer, "Hue"}, {m_saturationContainer, "Saturation"}};
    for (const auto& [container, identifier] : rows) {
        configureContainer(container, QString::fromLatin1(identifier));
        RVSViewController* row = paramViewControllerForIdentifier(QString::fromLatin1(identifier));
        container->setFixedHeight(row && paramDict().contains(QString::fromLatin1(identifier)) ? RVEffectRowHeight::of(row) : 0);
    }
    view()->updateGeometry();
    configureLuminocityButton();
    updateParameters();
}

void RVPhotoFilterViewController::configureLuminocityButton()
{
    const RVEffectParameterPtr p = paramDict().value(kPreserveLuminosity);
    if (m_preserveLuminocityButton) {
        m_preserveLuminocityButton->setPushed(p && p->value() > 0);
        m_preserveLuminocityButton->setEnabled(p != nullptr);
    }
}

void RVPhotoFilterViewController::preserveLuminocityAction()
{
    const RVEffectParameterPtr p = paramDict().value(kPreserveLuminosity);
    if (!p)
        return;
    // The press toggles the shown state; the value follows it.
    p->setValue(p->value() > 0 ? 0 : 10);
    configureLuminocityButton();
}

void RVPhotoFilterViewController::effectViewModelEffectParameterDidChange(RVEffectViewModel* model, const QVariantMap& info)
{
    RVCustomEffectViewController::effectViewModelEffectParameterDidChange(model, info);
    const auto changed = info.value(kRVChangedParameterUserInfoKey).value<RVEffectParameterPtr>();
    if (!changed || changed->identifier() == kPreserveLuminosity)
        configureLuminocityButton();
}
