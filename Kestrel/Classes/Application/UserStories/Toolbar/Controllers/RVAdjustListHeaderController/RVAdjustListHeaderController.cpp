/*
 * Builds the header strip of a filter row and keeps its widgets in step with the view model.
 * Clicks go out as view model actions; the view model answers with a notification, and
 * handleChangesOnMain copies its flags onto the widgets. Full refreshes and name recolouring go
 * through the main scheduler, because Qt widgets may only be touched on the GUI thread. The mask
 * thumbnail is delivered through a callback of the image processor.
 */
#include "Controllers/RVAdjustListHeaderController/RVAdjustListHeaderController.h"

#include "Application/Document/Model/RVDocument.h"

#include "RVCore/Protocols/RVImageProcessorProtocol.h"
#include "RVCore/Protocols/RVImageProtocol.h"
#include "RVCore/Protocols/RVLayerProtocol.h"
#include "RVFoundation/RVScheduler.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QToolButton>

namespace {
// The parent widget owns the button. The fixed 22-point square fits inside the 31-point strip and
// matches the size of the mask thumbnail.
QToolButton* makeButton(QWidget* parent, const QString& name, const QString& text, const QString& tip)
{
    auto* button = new QToolButton(parent);
    button->setObjectName(name);
    button->setText(text);
    button->setToolTip(tip);
    button->setAutoRaise(true);
    button->setFixedSize(22, 22);
    return button;
}
} // namespace

RVAdjustListHeaderController::RVAdjustListHeaderController(QObject* parent) : RVViewController(parent) {}

RVAdjustListHeaderController::~RVAdjustListHeaderController()
{
    // The view model is shared and can outlive this controller, so the listener is taken off
    // before its pointer dangles.
    if (m_viewModel)
        m_viewModel->removeListener(this);
}

QWidget* RVAdjustListHeaderController::loadView()
{
    auto* view = new QWidget;
    view->setObjectName(QStringLiteral("RVAdjustListHeaderController"));
    view->setFixedHeight(kHeight);
    view->setAttribute(Qt::WA_StyledBackground);
    // The name selector limits the dark background to the strip itself, so it does not apply to
    // the child widgets.
    view->setStyleSheet(QStringLiteral("#RVAdjustListHeaderController { background: #2a3038; }"
                                       "QToolButton { color: #d0d4da; border: none; }"
                                       "QToolButton:checked { color: #FDB841; }"));
    auto* layout = new QHBoxLayout(view);
    layout->setContentsMargins(4, 0, 4, 0);
    layout->setSpacing(2);
    m_expandButton = makeButton(view, QStringLiteral("expandButton"), QStringLiteral("▾"), tr("Expand"));
    m_expandButton->setCheckable(true);
    m_maskImageView = new QLabel(view);
    m_maskImageView->setObjectName(QStringLiteral("maskImageView"));
    m_maskImageView->setFixedSize(22, 22);
    m_maskImageView->hide();
    m_nameButton = new QPushButton(view);
    m_nameButton->setObjectName(QStringLiteral("nameButton"));
    m_nameButton->setFlat(true);
    m_nameButton->setCheckable(true);
    // Keeps the button no wider than its text, so the rest of the strip stays background that can
    // be clicked to toggle the row.
    m_nameButton->setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Fixed);
    m_brushButton = makeButton(view, QStringLiteral("brushButton"), QStringLiteral("✎"), tr("Mask"));
    m_brushButton->setCheckable(true);
    m_enableButton = makeButton(view, QStringLiteral("btnEnable"), QStringLiteral("◉"), tr("Enable"));
    m_enableButton->setCheckable(true);
    m_deleteButton = makeButton(view, QStringLiteral("deleteButton"), QStringLiteral("✕"), tr("Delete"));
    layout->addWidget(m_expandButton);
    layout->addWidget(m_maskImageView);
    layout->addWidget(m_nameButton);
    layout->addStretch(1);
    layout->addWidget(m_brushButton);
    layout->addWidget(m_enableButton);
    layout->addWidget(m_deleteButton);

    setupGestureRecognizers();
    connect(m_brushButton, &QToolButton::clicked, this, [this] {
        // A checkable button flips itself on a click. The flip is undone here, because the checked
        // look stands for brush mode and is set from inBrushMode() on a refresh.
        m_brushButton->setChecked(false);
        if (m_viewModel)
            m_viewModel->clickOnBrushMenuAction();
    });
    connect(m_enableButton, &QToolButton::clicked, this, [this] {
        if (m_viewModel)
            m_viewModel->switchEnableStateAction();
    });
    connect(m_deleteButton, &QToolButton::clicked, this, [this] {
        if (m_viewModel)
            m_viewModel->removeFilterAction();
    });
    // The name button needs the filter as well: it takes left presses itself, so one made with the
    // Meta key held would not reach the strip.
    view->installEventFilter(this);
    m_nameButton->installEventFilter(this);
    return view;
}

void RVAdjustListHeaderController::setupGestureRecognizers()
{
    connect(m_expandButton, &QToolButton::clicked, this, [this] {
        if (m_viewModel)
            m_viewModel->swithExpandStateAction();
    });
    connect(m_nameButton, &QPushButton::clicked, this, [this] {
        if (m_viewModel)
            m_viewModel->showMenuAction();
    });
    // From here on eventFilter treats a left release on the strip as a toggle. An override that
    // does not call this version has no background toggle.
    m_backgroundClickToggles = true;
}

void RVAdjustListHeaderController::setViewModel(const std::shared_ptr<RVAdjustListHeaderViewModel>& viewModel)
{
    if (!rebindModelListener(m_viewModel, viewModel, this))
        return;
    // Fills the strip at once instead of waiting for a notification from the new view model. With
    // a null view model the refresh returns early and the widgets keep their contents.
    handleChangesOnMain();
}

// Gives a null string when the view model, its model or the layer is missing.
QString RVAdjustListHeaderController::representedObjectIdentifier() const
{
    const auto model = m_viewModel ? m_viewModel->model() : nullptr;
    const RVLayerPtr layer = model ? model->layer() : nullptr;
    return layer ? layer->identifier() : QString();
}

void RVAdjustListHeaderController::handleChangesWith(RVAbstractModel* model)
{
    if (model != m_viewModel.get())
        return;
    // The controller may be gone by the time the block runs; the QPointer is null then and the
    // refresh is skipped.
    QPointer<RVAdjustListHeaderController> self(this);
    RVScheduler::main().performOnMain([self] {
        if (self)
            self->handleChangesOnMain();
    });
}

void RVAdjustListHeaderController::filterHeaderViewModelHasChanges(RVAdjustListHeaderViewModel*)
{
    QPointer<RVAdjustListHeaderController> self(this);
    RVScheduler::main().performOnMain([self] {
        if (self)
            self->recolourName();
    });
}

void RVAdjustListHeaderController::recolourName()
{
    view();
    m_nameColor = m_viewModel && m_viewModel->hasChanges() ? nameSelectedFontColor() : nameDefaultFontColor();
    // name() gives the colour as hex text, so an edited filter gets "color: #fdb841" and an
    // untouched one "color: #ffffff".
    m_nameButton->setStyleSheet(QStringLiteral("QPushButton { color: %1; border: none; text-align: left; }")
                                    .arg(m_nameColor.name()));
}

void RVAdjustListHeaderController::handleChangesOnMain()
{
    view();
    const auto& vm = m_viewModel;
    if (!vm)
        return;
    m_brushButton->setHidden(vm->canEnterBrushMode());
    m_enableButton->setHidden(vm->enableButtonHidden());
    m_enableButton->setChecked(vm->layerEnabled());
    m_deleteButton->setHidden(vm->deleteButtonHidden());
    m_maskImageView->setHidden(!vm->showingMask());
    // The processor is asked for a thumbnail only while the mask shows.
    if (vm->showingMask())
        updateMaskPreview();
    recolourName();
    // A button reads "&" as a shortcut mark: "Dodge & Burn" keeps its ampersand.
    const QString name = QString(vm->filterName()).replace(QLatin1Char('&'), QStringLiteral("&&"));
    // The arrow is added while the pointer is over the row, so "Grain" reads "Grain ▸". Only the
    // label changes, not filterName().
    m_nameButton->setText(vm->mouseOver() ? name + QStringLiteral(" ▸") : name);
    m_nameButton->setChecked(vm->nameButtonPushed());
    m_expandButton->setChecked(vm->expanded());
    m_expandButton->setText(vm->expanded() ? QStringLiteral("▾") : QStringLiteral("▸"));
    m_brushButton->setChecked(vm->inBrushMode());
}

// A scheduled mask update calls this directly, possibly before the strip is loaded; the check of
// the label covers that case.
void RVAdjustListHeaderController::updateMaskPreview()
{
    const auto model = m_viewModel ? m_viewModel->model() : nullptr;
    const RVImageProcessorPtr processor = model ? model->imageProcessor() : nullptr;
    const RVLayerPtr layer = model ? model->layer() : nullptr;
    if (!processor || !layer || !m_maskImageView)
        return;
    QPointer<QLabel> target = m_maskImageView;
    // The callback holds a guarded pointer to the label, so an image that comes after the strip is
    // gone is dropped. A null image leaves the earlier thumbnail in place.
    processor->obtainMaskPreview(layer, QSizeF(22, 22), [target](RVImagePtr image) {
        if (target && image)
            target->setPixmap(QPixmap::fromImage(image->CGImage()));
    });
}

bool RVAdjustListHeaderController::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::MouseButtonPress) {
        auto* mouse = static_cast<QMouseEvent*>(event);
        const bool menu = mouse->button() == Qt::RightButton
            || (mouse->button() == Qt::LeftButton && (mouse->modifiers() & Qt::MetaModifier));
        // The press is consumed, so the name button does not start a click of its own and ask for
        // the menu a second time.
        if (menu && m_viewModel) {
            m_viewModel->showMenuAction();
            return true;
        }
    }
    // The release must land inside the strip, so dragging off it cancels the toggle: at a height
    // of 31, a release at y = 40 does nothing. Releases on the name button fail the watched test.
    if (m_backgroundClickToggles && watched == view() && event->type() == QEvent::MouseButtonRelease) {
        auto* mouse = static_cast<QMouseEvent*>(event);
        if (mouse->button() == Qt::LeftButton && view()->rect().contains(mouse->position().toPoint()) && m_viewModel)
            m_viewModel->swithExpandStateAction();
    }
    return RVViewController::eventFilter(watched, event);
}

void RVAdjustListHeaderController::filterHeaderViewModelShowBrushMenu(RVAdjustListHeaderViewModel*)
{
    const auto model = m_viewModel ? m_viewModel->model() : nullptr;
    const auto document = model ? model->mainModel() : nullptr;
    const RVLayerPtr layer = model ? model->layer() : nullptr;
    if (!document || !layer)
        return;
    // Deleting the object also clears the QPointer, and on the first showing it is null and the
    // delete does nothing.
    delete m_brushTools;   // made for every showing
    m_brushTools = RVBrushToolSelectionController::selectionControllerWithMainModel(document, layer, this);
    if (m_brushTools)
        m_brushTools->show(m_brushButton);
}
