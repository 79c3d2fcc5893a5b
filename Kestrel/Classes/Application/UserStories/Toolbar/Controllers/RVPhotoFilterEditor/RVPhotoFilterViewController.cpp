/*
 * Shows three parameter rows and a push button, and keeps the button in step with its parameter.
 * viewDidLoad builds the widgets, configureView fills them, and configureEffectItems runs that
 * again for another effect. The button's state is derived from the parameter's value, and the
 * parameter is looked up in paramDict() at each use, so no pointer into a former effect is kept.
 */
#include "Controllers/RVPhotoFilterEditor/RVPhotoFilterViewController.h"

#include "Controllers/RVAdjustViewController/RVEffectViewModel.h"

#include "Common/Controls/RVButton.h"
#include "RVCore/Protocols/RVEffectParameterProtocol.h"
#include "RVCore/RVCoreNotifications.h"
#include "RVServices/RVSLocalization.h"

namespace {
const QString kPreserveLuminosity = QStringLiteral("PreserveLuminosity");
} // namespace

RVPhotoFilterViewController::RVPhotoFilterViewController(QObject* parent) : RVCustomEffectViewController(parent) {}

RVPhotoFilterViewController::~RVPhotoFilterViewController() = default;

void RVPhotoFilterViewController::viewDidLoad()
{
    RVCustomEffectViewController::viewDidLoad();
    m_preserveLuminocityButton = m_column.build(contentView(), {QStringLiteral("Amount"), QStringLiteral("Hue"), QStringLiteral("Saturation")},
                                                QStringLiteral("preserveLuminocityButton"));
    m_preserveLuminocityButton->setText(RVSLocalization::localizedStringForKey(QStringLiteral("Preserve Luminosity")));
    connect(m_preserveLuminocityButton, &QAbstractButton::clicked, this, [this] { preserveLuminocityAction(); });
    configureView();
}

QSize RVPhotoFilterViewController::preferredContentSize()
{
    return QSize(0, m_column.preferredHeight(selectionInset()));
}

void RVPhotoFilterViewController::configureEffectItems()
{
    // The effect changed: its parameters are looked up again, so the button follows the new one.
    RVCustomEffectViewController::configureEffectItems();
    configureView();
}

void RVPhotoFilterViewController::configureView()
{
    // An effect can be set before the view exists; viewDidLoad calls this again once the column is
    // built.
    if (!isViewLoaded())
        return;
    m_column.configureRows(*this);
    view()->updateGeometry();
    configureLuminocityButton();
    updateParameters();
}

void RVPhotoFilterViewController::configureLuminocityButton()
{
    const RVEffectParameterPtr p = paramDict().value(kPreserveLuminosity);
    // The reset and preset callbacks come here directly, possibly before viewDidLoad has made the
    // button. A missing parameter leaves it released and disabled.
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
    // A change that names no parameter could concern this one, so it refreshes the button too.
    if (!changed || changed->identifier() == kPreserveLuminosity)
        configureLuminocityButton();
}
