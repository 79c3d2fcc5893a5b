/*
 * Builds the nested frame and content widgets of a filter editor and fills containers in them with
 * parameter rows. A row request looks its identifier up in a dictionary built lazily from the view
 * model, then either re-binds the controller remembered for that identifier or has the factory
 * make one. Since rows outlive a reconfiguration, configureEffectItems() has to drop the
 * dictionary before containers are configured again, or the rows would be bound to the previous
 * parameters. Changes of the edited layer take a separate path: they set the selected flag, which
 * widens or narrows the side margins of the frame.
 */
#include "Controllers/RVCustomEffectViewController/RVCustomEffectViewController.h"

#include "Controllers/RVParamViewController/RVParamViewController.h"
#include "Controllers/RVParamViewController/RVParamViewControllersFactory.h"

#include "Application/Protocols/RVWindowDocumentProtocol.h"
#include "Common/Containers/RVContainer.h"
#include "RVCore/Protocols/RVEffectParameterProtocol.h"
#include "RVCore/Protocols/RVImageEffectProtocol.h"
#include "RVCore/Protocols/RVImageProcessorProtocol.h"
#include "RVCore/Protocols/RVLayerProtocol.h"

#include <QVBoxLayout>

namespace {
// The editor's outer view: its height is the one the editor asks for.
class RVCustomEffectView : public QWidget {
public:
    explicit RVCustomEffectView(RVCustomEffectViewController* owner) : m_owner(owner) {}
    QSize sizeHint() const override
    {
        // The view may outlive its controller, hence the weak owner. A dimension that is zero or
        // negative falls back to the plain widget hint, so an answer of {0, 284} fixes the height
        // at 284 and leaves the width alone.
        const QSize wanted = m_owner ? m_owner->preferredContentSize() : QSize();
        return QSize(wanted.width() > 0 ? wanted.width() : QWidget::sizeHint().width(),
                     wanted.height() > 0 ? wanted.height() : QWidget::sizeHint().height());
    }
private:
    QPointer<RVCustomEffectViewController> m_owner;
};
} // namespace

RVCustomEffectViewController::RVCustomEffectViewController(QObject* parent) : RVEffectViewController(parent) {}

RVCustomEffectViewController::~RVCustomEffectViewController()
{
    // The row controllers belong to this editor. One that was destroyed elsewhere reads as null
    // through its QPointer, and deleting null does nothing.
    for (const QPointer<RVSViewController>& controller : std::as_const(m_paramControllers))
        delete controller.data();
}

QWidget* RVCustomEffectViewController::loadView()
{
    auto* view = new RVCustomEffectView(this);
    view->setObjectName(QString::fromLatin1(metaObject()->className()));
    auto* outer = new QVBoxLayout(view);
    outer->setContentsMargins(0, 0, 0, 0);
    m_selectionFrame = new QWidget(view);
    m_selectionFrame->setObjectName(QStringLiteral("selectionFrame"));
    outer->addWidget(m_selectionFrame);
    auto* frame = new QVBoxLayout(m_selectionFrame);
    frame->setSpacing(0);
    m_contentView = new QWidget(m_selectionFrame);
    m_contentView->setObjectName(QStringLiteral("contentView"));
    frame->addWidget(m_contentView);
    // A selection set before the view was loaded had no frame to act on; it takes effect here.
    applySelectionInset();
    return view;
}

void RVCustomEffectViewController::viewDidLoad() {}

QWidget* RVCustomEffectViewController::contentView()
{
    // Asked for its side effect: m_contentView stays null until loadView() has run.
    view();
    return m_contentView;
}

QSize RVCustomEffectViewController::preferredContentSize()
{
    return {};
}

void RVCustomEffectViewController::configureEffectItems()
{
    m_paramDict.reset();
    updateParameters();
}

RVParamDict RVCustomEffectViewController::paramDict() const
{
    if (!m_paramDict) {
        RVParamDict dict;
        const auto model = viewModel();
        if (const RVImageEffectPtr effect = model ? model->effect() : nullptr)
            for (const RVEffectParameterPtr& parameter : effect->parameters())
                if (parameter)
                    dict.insert(parameter->identifier(), parameter);
        // Added after the effect's own parameters, so on a shared identifier the one from the
        // layer tree wins.
        if (model)
            addParametersFromLayer(model->layer(), dict);
        // An empty result is kept too: a dictionary built before the view model was set stays
        // empty until it is reset.
        m_paramDict = dict;
    }
    return *m_paramDict;
}

void RVCustomEffectViewController::addParametersFromLayer(const RVLayerPtr& layer, RVParamDict& dict)
{
    if (!layer)
        return;
    for (const RVImageEffectPtr& effect : layer->effects())
        if (effect)
            for (const RVEffectParameterPtr& parameter : effect->parameters())
                if (parameter)
                    dict.insert(parameter->identifier(), parameter);
    for (const RVLayerPtr& sublayer : layer->subLayers())
        addParametersFromLayer(sublayer, dict);
}

bool RVCustomEffectViewController::isEqualToLayerOrItsAncestors(const RVLayerProtocol* layer,
                                                                 const RVLayerProtocol* ancestor)
{
    if (!ancestor)
        return false;
    // The walk starts at the layer itself, so a layer counts as its own ancestor; a null layer
    // skips the loop and gives false.
    for (const RVLayerProtocol* at = layer; at; at = at->superlayer())
        if (at == ancestor)
            return true;
    return false;
}

void RVCustomEffectViewController::configureContainer(RVContainer* container, const QString& identifier)
{
    if (!container)
        return;
    const RVEffectParameterPtr parameter = paramDict().value(identifier);
    if (!parameter)
        return;
    if (RVSViewController* known = paramViewControllerForIdentifier(identifier)) {
        // Controllers of other classes take no parameter here; they are only placed.
        if (auto* row = qobject_cast<RVParamViewController*>(known)) {
            row->setParameter(parameter);
            row->setMainModel(mainModel());
        }
        // A row whose view went with an earlier layout is placed again.
        if (!known->isViewLoaded() || known->view()->parentWidget() != container)
            container->updateContentWithFitToSize(known->view());
        return;
    }
    RVSViewController* made = RVParamViewControllersFactory::controllerForParameter(parameter);
    if (!made)
        return;
    if (auto* row = qobject_cast<RVParamViewController*>(made)) {
        row->setParameter(parameter);
        row->setMainModel(mainModel());
    }
    // From here on the destructor deletes the controller.
    setParamViewController(made, identifier);
    container->addContentWithFitToSize(made->view());
}

RVSViewController* RVCustomEffectViewController::paramViewControllerForIdentifier(const QString& identifier) const
{
    return m_paramControllers.value(identifier);
}

void RVCustomEffectViewController::setParamViewController(RVSViewController* controller, const QString& identifier)
{
    // Replacing a row deletes the earlier controller, while storing the same one again must leave
    // it alive.
    if (const QPointer<RVSViewController> old = m_paramControllers.value(identifier); old && old != controller)
        delete old.data();
    if (controller)
        m_paramControllers.insert(identifier, controller);
    else
        m_paramControllers.remove(identifier);
}

void RVCustomEffectViewController::setSelected(bool selected)
{
    if (selected == m_selected)
        return;
    m_selected = selected;
    applySelectionInset();
}

void RVCustomEffectViewController::applySelectionInset()
{
    if (!m_selectionFrame)
        return;
    const int inset = selectionInset();
    m_selectionFrame->layout()->setContentsMargins(inset, 0, inset, 0);
    // Applies the new margins at once instead of at the next layout pass.
    m_selectionFrame->layout()->activate();
}

void RVCustomEffectViewController::effectViewModelEditedLayerDidChange(RVEffectViewModel*)
{
    const auto model = viewModel();
    const RVLayerPtr layer = model ? model->layer() : nullptr;
    // Handled apart because two null pointers compare equal: without this, an editor with no layer
    // would show as selected whenever no layer is being edited.
    if (!layer) {
        setSelected(false);
        return;
    }
    const auto doc = document();
    const RVImageProcessorPtr processor = doc ? doc->imageProcessor() : nullptr;
    setSelected(processor && processor->editedLayer() == layer);
}

std::shared_ptr<RVWindowDocumentProtocol> RVCustomEffectViewController::document() const
{
    return RVWindowDocument(mainModel());
}
