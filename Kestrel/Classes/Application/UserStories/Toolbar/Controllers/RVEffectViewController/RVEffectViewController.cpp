#include "Controllers/RVEffectViewController/RVEffectViewController.h"

#include "Controllers/RVEffectViewController/RVContinuousParamViewController.h"

#include "RVCore/Protocols/RVEffectParameterProtocol.h"
#include "RVCore/Protocols/RVImageEffectProtocol.h"

#include <QVBoxLayout>

namespace {
bool isContinuous(const RVEffectParameterProtocol& parameter)
{
    const auto kind = parameter.kind();
    return (kind == RVEffectParameterProtocol::Kind::Scalar || kind == RVEffectParameterProtocol::Kind::Integer)
        && parameter.discreteValues().isEmpty() && parameter.minValue() < parameter.maxValue();
}
} // namespace

RVEffectViewController::RVEffectViewController(QObject* parent)
    : RVSViewController(QStringLiteral("RVEffectViewController"), parent)
{
}

RVEffectViewController::~RVEffectViewController()
{
    if (m_viewModel)
        m_viewModel->removeListener(this);
}

QWidget* RVEffectViewController::loadView()
{
    auto* view = new QWidget;
    view->setObjectName(nibName());
    m_layout = new QVBoxLayout(view);
    m_layout->setContentsMargins(0, 0, 0, 0);
    m_layout->setSpacing(0);
    return view;
}

void RVEffectViewController::setViewModel(const std::shared_ptr<RVEffectViewModel>& viewModel)
{
    if (viewModel == m_viewModel)
        return;
    if (m_viewModel)
        m_viewModel->removeListener(this);
    m_viewModel = viewModel;
    if (m_viewModel)
        m_viewModel->addListener(this);
    rebuildRows();
    if (m_viewModel)
        m_viewModel->validateAndNotifyEffectChildsEnabledState();
}

void RVEffectViewController::rebuildRows()
{
    view();
    qDeleteAll(m_controllers);
    m_controllers.clear();
    const RVImageEffectPtr effect = m_viewModel ? m_viewModel->effect() : nullptr;
    if (!effect)
        return;
    for (const RVEffectParameterPtr& parameter : effect->parameters()) {
        if (!parameter || !isContinuous(*parameter))
            continue;
        auto* row = new RVContinuousParamViewController(parameter, this);
        m_layout->addWidget(row->view());
        m_controllers.append(row);
    }
}

void RVEffectViewController::reloadValues()
{
    for (RVContinuousParamViewController* row : std::as_const(m_controllers))
        row->parameterValueDidChange();
}

int RVEffectViewController::preferredHeight()
{
    int height = 0;
    for (RVContinuousParamViewController* row : std::as_const(m_controllers))
        height += row->preferredHeight();
    return height;
}
