/*
 * Lays out a filter row and keeps its header, tool area and border in step with the row view
 * model. The header and tool controllers are made on first request and take their view models
 * either then or from a later setViewModel. Notifications from the view model end in reloadUI,
 * validateExpansion or validateBorder, or open the menu. The first two also call the layout
 * callback, through which the owner learns that preferredHeight may have changed.
 */
#include "Controllers/RVFilterViewController/RVFilterViewController.h"
#include "Controllers/RVToolbarParts.h"

#include "Controllers/RVAdjustListHeaderController/RVAdjustListHeaderController.h"
#include "Controllers/RVAdjustViewController/RVAdjustViewController.h"
#include "Controllers/RVFilterMenuController/RVFilterMenuController.h"

#include "RVCore/Protocols/RVLayerProtocol.h"
#include "RVFoundation/RVScheduler.h"

#include <QEvent>
#include <QVBoxLayout>

RVFilterViewController::RVFilterViewController(QObject* parent)
    : RVSViewController(QStringLiteral("RVFilterViewController"), parent)
{
}

RVFilterViewController::~RVFilterViewController()
{
    // The view model is shared and may outlive this row, so it must not keep a listener that is
    // gone.
    if (m_viewModel)
        m_viewModel->removeListener(this);
}

QWidget* RVFilterViewController::loadView()
{
    auto* view = new QWidget;
    view->setObjectName(nibName());
    view->setMouseTracking(true);
    auto* outer = new QVBoxLayout(view);
    outer->setContentsMargins(0, 0, 0, 6);
    m_filterContainer = new QWidget(view);
    m_filterContainer->setObjectName(QStringLiteral("filterContainer"));
    // Lets a plain QWidget paint the background and border that validateBorder sets by style
    // sheet.
    m_filterContainer->setAttribute(Qt::WA_StyledBackground);
    outer->addWidget(m_filterContainer);
    auto* box = new QVBoxLayout(m_filterContainer);
    box->setContentsMargins(1, 1, 1, 1);
    box->setSpacing(0);
    m_headerContainer = new QWidget(m_filterContainer);
    m_headerContainer->setObjectName(QStringLiteral("headerContainer"));
    m_toolContainer = new QWidget(m_filterContainer);
    m_toolContainer->setObjectName(QStringLiteral("toolContainer"));
    box->addWidget(m_headerContainer);
    box->addWidget(m_toolContainer);
    auto* headerLayout = new QVBoxLayout(m_headerContainer);
    headerLayout->setContentsMargins(0, 0, 0, 0);
    headerLayout->addWidget(headerController()->view());
    auto* toolLayout = new QVBoxLayout(m_toolContainer);
    toolLayout->setContentsMargins(0, 0, 0, 0);
    toolLayout->addWidget(toolController()->view());
    view->installEventFilter(this);
    validateBorder();
    return view;
}

// The choice of header is made once: a parts model set after the first call no longer affects it.
RVAdjustListHeaderController* RVFilterViewController::headerController()
{
    if (!m_header) {
        // The injector's header for the model's kind; the ordinary one without a binding.
        m_header = dynamic_cast<RVAdjustListHeaderController*>(
            RVToolbarParts::make<RVAdjustListHeaderProtocol>(m_partsModel.lock(), this));
        // Also reached when the made object is of another class, as the cast then gives null.
        if (!m_header)
            m_header = new RVAdjustListHeaderController(this);
        if (m_viewModel)
            m_header->setViewModel(m_viewModel->headerViewModel());
    }
    return m_header;
}

RVAdjustViewController* RVFilterViewController::toolController()
{
    if (!m_tool) {
        m_tool = new RVAdjustViewController(this);
        // Set before the view model is bound, so that a height change reported during binding is
        // passed on too.
        m_tool->setHeightChanged([this] { notifyLayoutChanged(); });
        if (m_viewModel)
            m_tool->setViewModel(m_viewModel->toolViewModel());
    }
    return m_tool;
}

void RVFilterViewController::setMenuController(RVFilterMenuController* controller)
{
    m_menuController = controller;
    // The row becomes the Qt parent, so the menu controller is destroyed with it.
    if (controller)
        controller->setParent(this);
}

void RVFilterViewController::setViewModel(const std::shared_ptr<RVFilterViewModel>& viewModel)
{
    if (!rebindModelListener(m_viewModel, viewModel, this))
        return;
    // Only controllers that already exist are rebound; the others get the view model in their
    // getters. A null view model unbinds them.
    if (m_header)
        m_header->setViewModel(m_viewModel ? m_viewModel->headerViewModel() : nullptr);
    if (m_tool)
        m_tool->setViewModel(m_viewModel ? m_viewModel->toolViewModel() : nullptr);
    reloadUI();
}

// A missing view model, model or layer counts as hidden, just as a hidden layer does.
bool RVFilterViewController::isRowHidden() const
{
    const auto model = m_viewModel ? m_viewModel->model() : nullptr;
    const RVLayerPtr layer = model ? model->layer() : nullptr;
    return !layer || layer->hidden();
}

int RVFilterViewController::preferredHeight()
{
    if (isRowHidden())
        return 0;
    // The constants repeat loadView's margins: 1 above and 1 below inside the box, and 6 under it.
    // A header of 28 gives 36 collapsed, and 136 with a tool area of 100. Change them together.
    int height = headerController()->preferredHeight() + 2 + 6;
    if (m_viewModel && m_viewModel->expanded())
        height += toolController()->preferredHeight();
    return height;
}

void RVFilterViewController::reloadUI()
{
    // A row taken out of its list (while the window closes) is never shown on its own.
    QWidget* row = view();
    const bool hidden = !m_viewModel || !m_viewModel->isValid();
    if (hidden || row->parentWidget())
        row->setHidden(hidden);
    // The view model must settle its expanded state first, because validateExpansion below shows
    // or hides the tool area by it.
    if (m_viewModel)
        m_viewModel->validateExpansion();
    validateExpansion();
    validateBorder();
}

void RVFilterViewController::validateExpansion()
{
    if (m_toolContainer)
        m_toolContainer->setVisible(m_viewModel && m_viewModel->expanded());
    notifyLayoutChanged();
}

void RVFilterViewController::notifyLayoutChanged()
{
    if (m_layoutChanged)
        m_layoutChanged();
}

// The view model's validateBorder only recomputes its flag and notifies nobody, so this can be
// called from the border notification without looping.
void RVFilterViewController::validateBorder()
{
    if (m_viewModel)
        m_viewModel->validateBorder();
    const bool active = m_viewModel && m_viewModel->borderActive();
    m_borderColor = QColor(QStringLiteral("#FDB841"));
    if (m_viewModel && !m_viewModel->enabled())
        m_borderColor.setAlphaF(0.3f);
    m_borderWidth = active ? 1 : 0;
    // Colour and width are set before this check, so borderShown() and borderColor() answer even
    // when there is no view.
    if (!m_filterContainer)
        return;
    // The selector names the container so that the box style does not spread to its children.
    // HexArgb keeps the alpha of a disabled filter's border.
    m_filterContainer->setStyleSheet(
        QStringLiteral("#filterContainer { background: #20252c; border-radius: 3px; border: %1px solid %2; }")
            .arg(m_borderWidth)
            .arg(active ? m_borderColor.name(QColor::HexArgb) : QStringLiteral("transparent")));
}

void RVFilterViewController::handleChangesWith(RVAbstractModel* model)
{
    if (model == m_viewModel.get())
        reloadUI();
}

void RVFilterViewController::filterViewModelDidChangeExpandedStatus(RVFilterViewModel*)
{
    // The notice arrives in the middle of updateExpanded, before the header has its new state, so
    // the layout is left for later on the main queue. The row may be deleted by then, hence the
    // QPointer.
    QPointer<RVFilterViewController> self(this);
    RVScheduler::main().async([self] {
        if (self)
            self->validateExpansion();
    });
}

void RVFilterViewController::filterViewModelShowMenuOnHeader(RVFilterViewModel*)
{
    if (m_menuController)
        m_menuController->showMenuOn(headerController()->view());
}

void RVFilterViewController::filterViewModelShowMenuOnTool(RVFilterViewModel* model)
{
    filterViewModelShowMenuOnHeader(model);
}

bool RVFilterViewController::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == view() && m_viewModel) {
        if (event->type() == QEvent::Enter)
            m_viewModel->validateMouseOver(true);
        else if (event->type() == QEvent::Leave)
            m_viewModel->validateMouseOver(false);
    }
    // The pointer events are only observed here and still go on to the base class.
    return RVSViewController::eventFilter(watched, event);
}
