/*
 * Stacks the header panel above a container for the amount row and reports their joint height.
 * Both viewDidLoad and configureEffectItems end in configureView, which may therefore run before
 * the view exists and again for the same effect. The header reports its height changes back
 * through the delegate set in the constructor.
 */
#include "Controllers/RVBlackWhiteHeader/RVBWChannelsViewController.h"

#include "Controllers/RVAdjustViewController/RVEffectViewModel.h"
#include "Controllers/RVEffectViewController/RVEffectRowHeight.h"

#include "Common/Containers/RVContainer.h"

#include <QVBoxLayout>

RVBWChannelsViewController::RVBWChannelsViewController(QObject* parent)
    : RVCustomEffectViewController(parent), m_header(new RVBWHeaderViewController(this))
{
    m_header->setDelegate(this);
}

RVBWChannelsViewController::~RVBWChannelsViewController() = default;

void RVBWChannelsViewController::viewDidLoad()
{
    RVCustomEffectViewController::viewDidLoad();
    QWidget* content = contentView();
    auto* layout = new QVBoxLayout(content);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(m_header->view());
    m_amountContainer = new RVContainer(content);
    m_amountContainer->setFixedHeight(0);
    layout->addWidget(m_amountContainer);
    layout->addStretch();
    configureView();
}

void RVBWChannelsViewController::configureEffectItems()
{
    RVCustomEffectViewController::configureEffectItems();
    configureView();
}

void RVBWChannelsViewController::configureView()
{
    m_header->setEffect(viewModel() ? viewModel()->effect() : nullptr);
    // The header takes the effect even before loading, but the amount container is made in
    // viewDidLoad, which calls this again.
    if (!isViewLoaded())
        return;
    configureContainer(m_amountContainer, QStringLiteral("Amount"));
    RVSViewController* row = paramViewControllerForIdentifier(QStringLiteral("Amount"));
    // Without an amount parameter the container shrinks to 0, so it adds nothing to
    // preferredContentSize.
    m_amountContainer->setFixedHeight(row && paramDict().contains(QStringLiteral("Amount")) ? RVEffectRowHeight::of(row) : 0);
    view()->updateGeometry();
    updateParameters();
}

QSize RVBWChannelsViewController::preferredContentSize()
{
    // A short header of 35, an amount row of 24 and an inset of 2 give 35 + 24 + 4 = 63.
    return QSize(0, m_header->heightForCurrentState() + (m_amountContainer ? m_amountContainer->height() : 0) + 2 * selectionInset());
}

void RVBWChannelsViewController::mbHeaderHeightDidChangeWithItem(RVBWHeaderViewController*)
{
    if (isViewLoaded())
        view()->updateGeometry();
}
