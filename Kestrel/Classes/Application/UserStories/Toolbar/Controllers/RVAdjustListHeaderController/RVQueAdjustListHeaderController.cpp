/*
 * Adapts the base header to a compact row with a reset button and a plain expand arrow. The base
 * loadView and handleChangesOnMain run first, and this class then hides the widgets it does not
 * use and lays its own state on top. Reset acts on the layer directly and reports a mark to the
 * document's reaction object. Hover and the enabled state decide which buttons show.
 */
#include "Controllers/RVAdjustListHeaderController/RVQueAdjustListHeaderController.h"

#include "Application/Document/Model/RVDocument.h"
#include "Service/Protocols/RVUIReactionProtocol.h"
#include "Service/Services/RVUIConst.h"

#include "RVCore/Protocols/RVImageProcessorProtocol.h"
#include "RVCore/Protocols/RVLayerProtocol.h"

#include <QBoxLayout>

RVQueAdjustListHeaderController::RVQueAdjustListHeaderController(QObject* parent) : RVAdjustListHeaderController(parent) {}

QWidget* RVQueAdjustListHeaderController::loadView()
{
    QWidget* view = RVAdjustListHeaderController::loadView();
    view->setFixedHeight(kCompactHeight);
    // The cast relies on the base class giving its view a QHBoxLayout, which is a QBoxLayout.
    auto* layout = static_cast<QBoxLayout*>(view->layout());
    m_expandImageView = new QLabel(view);
    m_expandImageView->setObjectName(QStringLiteral("expandImageView"));
    m_expandImageView->setFixedSize(16, 22);
    m_expandImageView->setStyleSheet(QStringLiteral("color: #d0d4da;"));
    layout->insertWidget(0, m_expandImageView);
    m_resetButton = new QToolButton(view);
    m_resetButton->setObjectName(QStringLiteral("resetButton"));
    m_resetButton->setText(QStringLiteral("↺"));
    m_resetButton->setToolTip(tr("Reset"));
    m_resetButton->setAutoRaise(true);
    m_resetButton->setFixedSize(22, 22);
    // Looks up the enable button's place in the layout, so reset lands directly to its left
    // whatever comes before.
    layout->insertWidget(layout->indexOf(enableButton()), m_resetButton);
    for (QWidget* unused : {static_cast<QWidget*>(expandButton()), static_cast<QWidget*>(brushButton()),
                            static_cast<QWidget*>(deleteButton()), static_cast<QWidget*>(maskImageView())})
        unused->hide();
    // Mouse events pass through the name to the strip, so a left click there toggles the row
    // instead of opening the menu.
    nameButton()->setAttribute(Qt::WA_TransparentForMouseEvents);
    connect(m_resetButton, &QToolButton::clicked, this, &RVQueAdjustListHeaderController::resetAction);
    connect(enableButton(), &QToolButton::clicked, this, &RVQueAdjustListHeaderController::btnEnablePressed);
    // setExpanded may have been called before the arrow label existed; this applies the stored
    // value.
    setExpanded(m_expanded);
    return view;
}

void RVQueAdjustListHeaderController::setExpanded(bool expanded)
{
    m_expanded = expanded;
    if (m_expandImageView)
        m_expandImageView->setText(expanded ? QStringLiteral("▾") : QStringLiteral("▸"));
}

// A non-null result means the view model and its model exist, which the button handlers rely on
// when they chain through both without checking again.
RVLayerPtr RVQueAdjustListHeaderController::layer() const
{
    const auto model = viewModel() ? viewModel()->model() : nullptr;
    return model ? model->layer() : nullptr;
}

// Compares by pointer with the active layer's sublayers, and is false if the active layer, the own
// layer or the list is missing or empty. A sole filter is both first and last.
bool RVQueAdjustListHeaderController::isFirstFilter() const
{
    const auto model = viewModel() ? viewModel()->model() : nullptr;
    const RVImageProcessorPtr processor = model ? model->imageProcessor() : nullptr;
    const RVLayerPtr active = processor ? processor->activeLayer() : nullptr;
    const RVLayerPtr own = layer();
    return own && active && !active->subLayers().isEmpty() && active->subLayers().first() == own;
}

bool RVQueAdjustListHeaderController::isLastFilter() const
{
    const auto model = viewModel() ? viewModel()->model() : nullptr;
    const RVImageProcessorPtr processor = model ? model->imageProcessor() : nullptr;
    const RVLayerPtr active = processor ? processor->activeLayer() : nullptr;
    const RVLayerPtr own = layer();
    return own && active && !active->subLayers().isEmpty() && active->subLayers().last() == own;
}

void RVQueAdjustListHeaderController::btnEnablePressed()
{
    const RVLayerPtr own = layer();
    if (!own)
        return;
    own->setEnabled(enableButton()->isChecked());
    const auto doc = viewModel()->model()->mainModel();
    if (doc && doc->reaction())
        doc->reaction()->reactionMark(RVUIIdFilterEnable);
}

void RVQueAdjustListHeaderController::resetAction()
{
    const RVLayerPtr own = layer();
    if (!own)
        return;
    const auto doc = viewModel()->model()->mainModel();
    if (doc && doc->reaction())
        doc->reaction()->reactionMark(RVUIIdFilterReset);
    // The reset goes ahead even without a document or reaction object; only the mark is left out.
    own->resetAll();
    own->setBlendMode(RVBlendModeType::Normal);
}

void RVQueAdjustListHeaderController::handleChangesOnMain()
{
    RVAdjustListHeaderController::handleChangesOnMain();
    const auto vm = viewModel();
    if (!vm)
        return;
    // No mask thumbnail, no expand, brush or delete button, no pointer arrow after the name.
    for (QWidget* unused : {static_cast<QWidget*>(expandButton()), static_cast<QWidget*>(brushButton()),
                            static_cast<QWidget*>(deleteButton()), static_cast<QWidget*>(maskImageView())})
        unused->hide();
    // Replaces the text set by the base, which may end in "▸".
    nameButton()->setText(QString(vm->filterName()).replace(QLatin1Char('&'), QStringLiteral("&&")));
    setExpanded(vm->expanded());
    validateMouseOverButtonsWithStatus(vm->mouseOver());
}

// An enabled filter shows reset and enable only under the pointer. A disabled one shows enable
// with or without hover, so it can be switched back on, and never reset.
void RVQueAdjustListHeaderController::validateMouseOverButtonsWithStatus(bool mouseOver)
{
    const bool enabled = viewModel() && viewModel()->layerEnabled();
    const bool shown = mouseOver && enabled;
    m_resetButton->setHidden(!shown);
    enableButton()->setHidden(!shown && enabled);
}
