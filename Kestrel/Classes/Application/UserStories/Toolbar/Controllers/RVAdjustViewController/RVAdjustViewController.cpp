/*
 * Fills a vertical list with borrowed editors and keeps the list, its margins and the dimming
 * overlay in step with the view model. A change notice reaches handleChangesWith, which hands the
 * layer to setLayer and then settles the disabled look. setLayer rebuilds through
 * configOutlineView just when the layer differs, while adjustViewModelNeedsReload calls
 * configOutlineView directly, so a new effect list in the same layer still rebuilds. Editors are
 * lent under reuseIdentifier, so they are given back before a rebuild and on destruction, not
 * deleted here.
 */
#include "Controllers/RVAdjustViewController/RVAdjustViewController.h"

#include "Controllers/RVAdjustViewController/RVEffectViewModel.h"
#include "Controllers/RVAdjustViewController/RVFilterEditorSource.h"

#include "RVCore/Protocols/RVImageEffectProtocol.h"
#include "RVCore/Protocols/RVLayerProtocol.h"
#include "RVCore/RVImageEffectID.h"

#include <QUuid>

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
    // Borrowed editors go back to their pool, out of this area's views.
    for (RVSViewController* editor : std::as_const(m_editors))
        if (editor->isViewLoaded() && m_layout)
            m_layout->removeWidget(editor->view());
    // configOutlineView makes the identifier before it borrows, so an empty one means there is
    // nothing to give back.
    if (!m_reuseIdentifier.isEmpty())
        RVFilterEditorSource::deactivateFilterViewControllersForOwnerIdentifier(m_reuseIdentifier);
}

QWidget* RVAdjustViewController::loadView()
{
    auto* view = new QWidget;
    view->setObjectName(nibName());
    auto* outer = new QVBoxLayout(view);
    m_outer = outer;
    outer->setContentsMargins(0, m_topMargin, 0, kBottomSpace);
    m_list = new QWidget(view);
    m_list->setObjectName(QStringLiteral("outlineView"));
    m_layout = new QVBoxLayout(m_list);
    m_layout->setContentsMargins(0, 0, 0, 0);
    m_layout->setSpacing(0);
    outer->addWidget(m_list);
    // The effect sits on the list alone, so the overlay, a sibling of the list, is not faded with
    // it. setGraphicsEffect gives the list ownership, hence the raw pointer.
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
    if (!rebindModelListener(m_viewModel, viewModel, this))
        return;
    handleChangesWith(m_viewModel.get());
}

void RVAdjustViewController::setLayer(const RVLayerPtr& layer)
{
    // The raw address tells a layer that has died from no layer at all: once it expires, lock()
    // gives null, and setLayer(nullptr) would look unchanged and leave the old editors in place.
    // The lock() test covers the reverse, a new layer at a dead one's address.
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

bool RVAdjustViewController::currentLayerNeedsSpecialController() const
{
    const RVLayerPtr layer = m_layer.lock();
    const QString id = layer ? layer->identifier() : QString();
    return id == u"DevelopAdjustmentLayer" || id == u"DodgeBurnAdjustmentLayer";
}

QString RVAdjustViewController::reuseIdentifier()
{
    if (m_reuseIdentifier.isEmpty())
        m_reuseIdentifier = QUuid::createUuid().toString(QUuid::WithoutBraces);
    return m_reuseIdentifier;
}

bool RVAdjustViewController::isFullWidthIdentifier(const QString& identifier)
{
    return identifier == RVImageEffectID::textureOverlay() || identifier == u"VESKBWChannelsEffect"
        || identifier == u"VESKAdjustableGraduatedEffect" || identifier == u"VESKAdjustableGraduatedEffectHDR"
        || identifier == RVImageEffectID::developCommon() || identifier == RVImageEffectID::developCommonRaw()
        || identifier == u"VESKToolGraduatedNaturalDensityEffect";
}

void RVAdjustViewController::configOutlineView()
{
    // Loads the view first, since the layouts used below are made in loadView.
    view();
    const RVLayerPtr layer = m_layer.lock();
    const QList<RVImageEffectPtr> effects = childsForLayer(layer);
    // No margin above editors that reach the edges (full-width editors, tab groups).
    for (const RVImageEffectPtr& effect : effects) {
        const bool flush = isFullWidthIdentifier(effect->identifier()) || !effect->tabGroups().isEmpty();
        m_topMargin = flush ? 0 : kDefaultTopMargin;
        if (flush)
            break;
    }
    for (RVSViewController* editor : std::as_const(m_editors))
        if (editor->isViewLoaded())
            m_layout->removeWidget(editor->view());
    // Dropped before the editors are returned, so the list holds no pointer to an editor that this
    // area no longer borrows.
    m_editors.clear();
    RVFilterEditorSource::deactivateFilterViewControllersForOwnerIdentifier(reuseIdentifier());
    const auto filterModel = m_viewModel ? m_viewModel->model() : nullptr;
    // With three effects, a special layer gets one row, built from the first effect and keyed by
    // the layer's identifier; another layer gets up to three, each keyed by its own effect. The
    // min keeps an empty list at zero rows, so effects[0] is not read from it.
    const int rows = currentLayerNeedsSpecialController() ? std::min<int>(1, int(effects.size())) : int(effects.size());
    for (int i = 0; i < rows; ++i) {
        const RVImageEffectPtr& effect = effects[i];
        auto viewModel = std::make_shared<RVEffectViewModel>(filterModel ? filterModel->mainModel() : nullptr);
        viewModel->setEffect(effect);
        viewModel->setLayer(layer);
        viewModel->setFilterModel(filterModel);
        const QString key = currentLayerNeedsSpecialController() ? layer->identifier() : effect->identifier();
        RVSViewController* editor = RVFilterEditorSource::filterVCForIdentifier(key, viewModel, reuseIdentifier());
        if (!editor)
            continue;
        m_layout->addWidget(editor->view());
        editor->view()->show();
        m_editors.append(editor);
    }
    if (m_outer)
        m_outer->setContentsMargins(0, m_topMargin, 0, kBottomSpace);
    // Runs last, so a callback that asks for preferredHeight sees the new editors and margin.
    if (m_heightChanged)
        m_heightChanged();
}

int RVAdjustViewController::preferredHeight()
{
    int height = 0;
    for (RVSViewController* editor : std::as_const(m_editors))
        height += editor->view()->sizeHint().height();
    // Editors of 40 and 60 with the default margin give 100 + 5 + 5 = 110; with no height to show,
    // the margins are dropped too.
    return height == 0 ? 0 : height + m_topMargin + kBottomSpace;
}

void RVAdjustViewController::handleChangesWith(RVAbstractModel* model)
{
    if (!m_viewModel || model != m_viewModel.get())
        return;
    setLayer(m_viewModel->model() ? m_viewModel->model()->layer() : nullptr);
    validateDisabledLook();
}

bool RVAdjustViewController::isDisabledLookShown() const
{
    return m_disabledView && !m_disabledView->isHidden();
}

void RVAdjustViewController::validateDisabledLook()
{
    view();
    const bool enabled = m_viewModel && m_viewModel->isEnabled();
    // Nothing to do when the two flags agree, since an enabled filter wants the overlay hidden.
    // isHidden reads the widget's own flag, so the test also works while the window is off screen.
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
    // The overlay is in no layout, so its geometry has to follow the view here.
    if (watched == view() && event->type() == QEvent::Resize && m_disabledView)
        m_disabledView->setGeometry(view()->rect());
    if (event->type() == QEvent::MouseButtonPress && (watched == m_disabledView || watched == view())) {
        auto* mouse = static_cast<QMouseEvent*>(event);
        const bool menu = mouse->button() == Qt::RightButton
            || (mouse->button() == Qt::LeftButton && (mouse->modifiers() & Qt::MetaModifier));
        if (menu && m_viewModel) {
            m_viewModel->showMenuAction();
            // A right press ends here, while a Control-click (MetaModifier on macOS) is passed on
            // to the widget. Either way the layer is not switched on.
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
