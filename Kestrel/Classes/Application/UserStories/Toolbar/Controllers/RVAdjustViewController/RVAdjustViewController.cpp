#include "Controllers/RVAdjustViewController/RVAdjustViewController.h"

#include "Controllers/RVAdjustViewController/RVEffectViewModel.h"
#include "Controllers/RVEffectViewController/RVEffectViewController.h"

#include "RVCore/Protocols/RVLayerProtocol.h"

#include <QGraphicsOpacityEffect>
#include <QMouseEvent>
#include <QVBoxLayout>

RVAdjustViewController::RVAdjustViewController(QObject* parent)
    : RVSViewController(QStringLiteral("RVAdjustViewController"), parent)
{
}

RVAdjustViewController::~RVAdjustViewController()
{
    if (m_viewModel)
        m_viewModel->removeListener(this);
}

QWidget* RVAdjustViewController::loadView()
{
    auto* view = new QWidget;
    view->setObjectName(nibName());
    auto* outer = new QVBoxLayout(view);
    outer->setContentsMargins(0, 5, 0, kBottomSpace);
    m_list = new QWidget(view);
    m_list->setObjectName(QStringLiteral("outlineView"));
    m_layout = new QVBoxLayout(m_list);
    m_layout->setContentsMargins(0, 0, 0, 0);
    m_layout->setSpacing(0);
    outer->addWidget(m_list);
    m_opacity = new QGraphicsOpacityEffect(m_list);
    m_opacity->setOpacity(1.0);
    m_list->setGraphicsEffect(m_opacity);
    m_disabledView = new QWidget(view);
    m_disabledView->setObjectName(QStringLiteral("disabledView"));
    m_disabledView->hide();
    m_disabledView->installEventFilter(this);
    view->installEventFilter(this);
    return view;
}

void RVAdjustViewController::setViewModel(const std::shared_ptr<RVAdjustViewModel>& viewModel)
{
    if (viewModel == m_viewModel)
        return;
    if (m_viewModel)
        m_viewModel->removeListener(this);
    m_viewModel = viewModel;
    if (m_viewModel)
        m_viewModel->addListener(this);
    handleChangesWith(m_viewModel.get());
}

void RVAdjustViewController::setLayer(const RVLayerPtr& layer)
{
    if (layer.get() == m_layerIdentity && layer == m_layer.lock())
        return;
    m_layer = layer;
    m_layerIdentity = layer.get();
    configOutlineView();
}

QList<RVImageEffectPtr> RVAdjustViewController::childsForLayer(const RVLayerPtr& layer)
{
    QList<RVImageEffectPtr> effects;
    if (!layer)
        return effects;
    effects = layer->effects();
    for (const RVLayerPtr& sub : layer->subLayers())
        effects += childsForLayer(sub);
    return effects;
}

void RVAdjustViewController::configOutlineView()
{
    view();
    qDeleteAll(m_editors);
    m_editors.clear();
    const RVLayerPtr layer = m_layer.lock();
    const auto filterModel = m_viewModel ? m_viewModel->model() : nullptr;
    for (const RVImageEffectPtr& effect : childsForLayer(layer)) {
        auto viewModel = std::make_shared<RVEffectViewModel>(filterModel ? filterModel->mainModel() : nullptr);
        viewModel->setEffect(effect);
        viewModel->setLayer(layer);
        viewModel->setFilterModel(filterModel);
        auto* editor = new RVEffectViewController(this);
        editor->setViewModel(viewModel);
        m_layout->addWidget(editor->view());
        m_editors.append(editor);
    }
    if (m_heightChanged)
        m_heightChanged();
}

int RVAdjustViewController::preferredHeight()
{
    int height = 0;
    for (RVEffectViewController* editor : std::as_const(m_editors))
        height += editor->preferredHeight();
    return height == 0 ? 0 : height + 5 + kBottomSpace;
}

void RVAdjustViewController::handleChangesWith(RVAbstractModel* model)
{
    if (!m_viewModel || model != m_viewModel.get())
        return;
    setLayer(m_viewModel->model() ? m_viewModel->model()->layer() : nullptr);
    validateDisabledLook();
}

void RVAdjustViewController::adjustViewModelHasChanges(RVAdjustViewModel*)
{
    for (RVEffectViewController* editor : std::as_const(m_editors))
        editor->reloadValues();
}

bool RVAdjustViewController::isDisabledLookShown() const
{
    return m_disabledView && !m_disabledView->isHidden();
}

void RVAdjustViewController::validateDisabledLook()
{
    view();
    const bool enabled = m_viewModel && m_viewModel->isEnabled();
    if (enabled == m_disabledView->isHidden())
        return;
    m_disabledView->setHidden(enabled);
    if (!enabled) {
        m_disabledView->setGeometry(view()->rect());
        m_disabledView->raise();
    }
    m_opacity->setOpacity(enabled ? 1.0 : 0.3);
}

bool RVAdjustViewController::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == view() && event->type() == QEvent::Resize && m_disabledView)
        m_disabledView->setGeometry(view()->rect());
    if (event->type() == QEvent::MouseButtonPress && (watched == m_disabledView || watched == view())) {
        auto* mouse = static_cast<QMouseEvent*>(event);
        const bool menu = mouse->button() == Qt::RightButton
            || (mouse->button() == Qt::LeftButton && (mouse->modifiers() & Qt::MetaModifier));
        if (menu && m_viewModel) {
            m_viewModel->showMenuAction();
            return mouse->button() == Qt::RightButton;
        }
        if (watched == m_disabledView && mouse->button() == Qt::LeftButton) {
            if (const RVLayerPtr layer = m_layer.lock())
                layer->setEnabled(true);
            return true;
        }
    }
    return RVSViewController::eventFilter(watched, event);
}
