/*
 * Builds the dodge and burn editor as one column, with the amount slider above the operation
 * button. A new view model picks the filter layer's first sublayer as the tone layer, and
 * configureView() then points the slider at it. That can happen before or after the view loads, so
 * both setViewModel() and viewDidLoad() end in configureView().
 */
#include "Controllers/RVDodgeBurnEditor/RVDodgeBurnViewController.h"

#include "Controllers/CustomEffectViewControllers/Toning/RVToningEditorKit.h"
#include "Controllers/RVAdjustViewController/RVEffectViewModel.h"
#include "RVLayerAmountViewController.h"
#include "Service/Protocols/RVModes.h"

#include "RVCore/Protocols/RVLayerProtocol.h"
#include "RVServices/RVSLocalization.h"
#include "RVServices/Views/RVAbstractButton.h"

#include <QTimer>
#include <QVBoxLayout>

RVDodgeBurnViewController::RVDodgeBurnViewController(QObject* parent) : RVSegmentModeEffectViewController(parent) {}

RVDodgeBurnViewController::~RVDodgeBurnViewController() = default;

std::uint64_t RVDodgeBurnViewController::modeForEffect() const
{
    return RVModeDodgeBurn;
}

std::shared_ptr<RVBoundDodgeBurnSettings> RVDodgeBurnViewController::settings() const
{
    // Made on first call and then kept, so makeEffectSettings() hands out the same object each
    // time.
    if (!m_settings)
        m_settings = std::make_shared<RVBoundDodgeBurnSettings>();
    return m_settings;
}

void RVDodgeBurnViewController::setViewModel(const std::shared_ptr<RVEffectViewModel>& viewModel)
{
    RVSegmentModeEffectViewController::setViewModel(viewModel);
    const RVLayerPtr layer = viewModel ? viewModel->layer() : nullptr;
    const RVLayerList subs = layer ? layer->subLayers() : RVLayerList();
    // A missing view model, a missing layer or an empty sublayer list all leave the tone layer
    // null.
    m_dodgeBurnLayer = subs.isEmpty() ? nullptr : subs.first();
    configureView();
}

void RVDodgeBurnViewController::viewDidLoad()
{
    RVSegmentModeEffectViewController::viewDidLoad();
    m_column = new QVBoxLayout(contentView());
    m_column->setContentsMargins(0, 0, 0, 0);
    m_column->setSpacing(2);
    if (RVAbstractButton* operation = operationButton()) {
        operation->setParent(contentView());
        operation->setText(RVSLocalization::localizedStringForKey(QStringLiteral("Paint"), QStringLiteral("Dodge and burn button")));
        m_column->addWidget(operation);
    }
    configureView();
    QPointer<RVDodgeBurnViewController> self(this);
    QTimer::singleShot(300, this, [self] {
        if (self)
            RVToningEditorKit::logNowAndOnScroll(self->view(), [self] {
                if (self)
                    RVToningEditorKit::logControls(QStringLiteral("DodgeBurn"), {{QStringLiteral("operation"), self->operationButton()}});
            });
    });
}

void RVDodgeBurnViewController::configureView()
{
    // The column exists only once viewDidLoad() has run; until then the layer is just remembered.
    if (!m_column)
        return;
    if (!m_amountViewController)
        m_amountViewController = new RVLayerAmountViewController(m_dodgeBurnLayer, this);
    else
        m_amountViewController->setLayer(m_dodgeBurnLayer);
    QWidget* amount = m_amountViewController->view();
    // Index 0 keeps the slider above the button added earlier, and the parent check stops later
    // calls from inserting it again.
    if (!amount->parentWidget() || amount->parentWidget() != contentView()) {
        amount->setParent(contentView());
        m_column->insertWidget(0, amount);
    }
}
