/*
 * Builds the vignette panel as a column of row containers with a centre button below, and turns a
 * point picked on the canvas into the effect's two offset parameters. A static table gives the
 * rows their order, and the containers are created in that same order, so an index means the same
 * row in both. Setting a view model subscribes to the offset notification of that model's effect;
 * its arrival leads to validateOffset(), which writes the parameters and closes the operation.
 * Configuration can be asked for before the view is loaded and does nothing until the containers
 * exist.
 */
#include "Controllers/CustomEffectViewControllers/Toning/RVVignetteEffectViewController.h"

#include "Controllers/CustomEffectViewControllers/Toning/RVToningEditorKit.h"

#include "Common/Containers/RVContainer.h"
#include "Controllers/RVEffectViewController/RVEffectRowHeight.h"
#include "Controllers/RVCustomEffectViewController/RVFilterSettings.h"
#include "Service/Protocols/RVModes.h"
#include "Service/Settings/RVFilterSettings.h"
#include "Service/Settings/RVFilterSettingsNotifications.h"

#include "RVCore/Protocols/RVEffectParameterProtocol.h"
#include "RVCore/Protocols/RVHistoryManagerProtocol.h"
#include "RVCore/Protocols/RVImageEffectProtocol.h"
#include "RVCore/Protocols/RVImageProcessorProtocol.h"
#include "RVCore/Protocols/RVLayerProtocol.h"
#include "RVServices/RVSLocalization.h"

#include <QTimer>

#include <cmath>
#include <QVBoxLayout>

RVVignetteEffectViewController::RVVignetteEffectViewController(QObject* parent)
    : RVSegmentModeEffectViewController(parent)
{
}

// Each pair is the container's object name and the parameter identifier it shows. Reordering
// entries reorders the rows on screen; m_containers follows because it is filled from this table.
const QList<std::pair<const char*, const char*>>& RVVignetteEffectViewController::containerTable()
{
    static const QList<std::pair<const char*, const char*>> table{
        {"styleContainer", "DarkMode"},       {"amountContainer", "Amount"},       {"sizeContainer", "Vignette Size"},
        {"roundnessContainer", "Roundness"}, {"featherContainer", "Feather"},     {"brightnessContainer", "Inner Light"},
        {"cropModeContainer", "CropMode"},
    };
    return table;
}

QSize RVVignetteEffectViewController::preferredContentSize()
{
    int height = 30;   // the button
    // With seven rows of 26 the sum is 30 + 182 + 4 = 216, so the floor of 228 wins. If one row
    // grows to 60, the sum is 250 and is used. A destroyed container still counts as 26.
    for (const QPointer<RVContainer>& c : std::as_const(m_containers))
        height += c ? c->height() : 26;
    return QSize(0, std::max(198 + 30, height + 4));
}

std::uint64_t RVVignetteEffectViewController::modeForEffect() const
{
    return RVModeVingette;
}

std::shared_ptr<RVFilterSettingsProtocol> RVVignetteEffectViewController::makeEffectSettings() const
{
    auto settings = std::make_shared<RVBoundFilterSettings<RVVignetteSettings>>();
    // The settings start from the effect's present crop mode, cut to a whole number. Without that
    // parameter they keep their own default.
    if (const RVEffectParameterPtr cropMode = paramDict().value(QStringLiteral("CropMode")))
        settings->setCropMode(int(std::trunc(cropMode->value())));
    return settings;
}

void RVVignetteEffectViewController::viewDidLoad()
{
    RVSegmentModeEffectViewController::viewDidLoad();
    QWidget* content = contentView();
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(0, 2, 0, 2);
    column->setSpacing(0);
    for (const auto& [name, identifier] : containerTable()) {
        auto* container = new RVContainer(content);
        container->setObjectName(QString::fromLatin1(name));
        container->setFixedHeight(26);
        column->addWidget(container);
        m_containers << container;
    }
    if (RVAbstractButton* operation = operationButton()) {
        operation->setParent(content);
        operation->setText(RVSLocalization::localizedStringForKey(QStringLiteral("Set Center"), QStringLiteral("Vignette centre button")));
        column->addWidget(operation);
    }
    column->addStretch(1);
    // Needed here as well as in setViewModel(): a model set before loading found no containers to
    // configure.
    configureView();
}

RVContainer* RVVignetteEffectViewController::containerFor(const QString& identifier) const
{
    // Bounded by both lists, so before the view is loaded the answer is null, as it is for an
    // unknown identifier.
    for (int i = 0; i < containerTable().size() && i < m_containers.size(); ++i)
        if (identifier == QLatin1String(containerTable()[i].second))
            return m_containers[i];
    return nullptr;
}

void RVVignetteEffectViewController::setViewModel(const std::shared_ptr<RVEffectViewModel>& viewModel)
{
    // The observation of the previous effect is dropped first, so its offsets can't reach the new
    // one. With no model or effect it stays empty.
    m_offsetObservation.reset();
    RVSegmentModeEffectViewController::setViewModel(viewModel);
    if (const RVImageEffectPtr effect = viewModel ? viewModel->effect() : nullptr) {
        QPointer<RVVignetteEffectViewController> self(this);
        m_offsetObservation = RVNotificationCenter::defaultCenter().observe(
            kRVVignetteOffsetNotification, effect.get(), [self](const RVNotification& n) {
                if (self)
                    self->validateOffset(n.userInfo.value(QStringLiteral("offset")).toPointF());
            });
    }
    configureView();
}

void RVVignetteEffectViewController::configureView()
{
    if (m_containers.isEmpty())
        return;
    for (int i = 0; i < containerTable().size() && i < m_containers.size(); ++i) {
        const QString identifier = QString::fromLatin1(containerTable()[i].second);
        configureContainer(m_containers[i], identifier);
        // As tall as the row placed in it asks.
        if (RVSViewController* row = paramViewControllerForIdentifier(identifier))
            m_containers[i]->setFixedHeight(std::max(26, RVEffectRowHeight::of(row)));
    }
    QPointer<RVVignetteEffectViewController> self(this);
    // Logging waits 300 ms, giving the layout time to settle. The timer is bound to this
    // controller, and the guarded pointer covers the later calls made on scrolling.
    QTimer::singleShot(300, this, [self] {
        if (self)
            RVToningEditorKit::logNowAndOnScroll(self->view(), [self] {
                if (self)
                    RVToningEditorKit::logControls(QStringLiteral("Vignette"), {{QStringLiteral("operation"), self->operationButton()}});
            });
    });
}

void RVVignetteEffectViewController::validateOffset(QPointF offset)
{
    const auto model = viewModel();
    const RVImageEffectPtr effect = model ? model->effect() : nullptr;
    if (!effect)
        return;
    RVLayerProtocol* layer = effect->parent();
    // The step is named before either value changes. An effect without a layer or history still
    // gets its new offsets, just without a named step.
    if (const RVHistoryManagerPtr history = layer ? layer->historyManager() : nullptr)
        history->registerHistoryWithActionName(
            RVSLocalization::localizedStringForKey(QStringLiteral("Vignette: Center adjusted"), QStringLiteral("History step name")));
    const auto dict = RVToningEditorKit::parametersOf(effect);
    const RVEffectParameterPtr x = dict.value(QStringLiteral("Offset X")), y = dict.value(QStringLiteral("Offset Y"));
    // Both offsets in the one named step.
    if (x)
        x->setInContinuousChange(true);
    if (x)
        x->setValue(offset.x());
    // The vertical axis is flipped: an offset of (0.2, 0.3) is stored as Offset X 0.2 and Offset Y
    // -0.3.
    if (y)
        y->setValue(-offset.y());
    if (x)
        x->setInContinuousChange(false);
    closeOperation();
}
