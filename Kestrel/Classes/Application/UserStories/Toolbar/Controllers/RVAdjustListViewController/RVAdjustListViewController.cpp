/*
 * Presents the active layer's filters as rows of an outline and turns clicks and drags on them
 * back into engine calls. Notifications from the image processor and its layers are brought to the
 * main thread and mostly arm one short timer; when it fires, reconfigureOutlineView points the
 * pooled row controllers at the current filters, and relayout reloads the outline a little later.
 * The outline asks this class for items, views and heights, with items being string keys rather
 * than pointers. Row indexes include the workspace row, so they are shifted by one before they are
 * used as filter indexes.
 */
#include "Controllers/RVAdjustListViewController/RVAdjustListViewController.h"

#include "RVServices/Views/RVSSegmentedControl.h"
#include "RVServices/Views/RVSSliderView.h"

#include <QScrollBar>
#include <QTimer>

#include "Controllers/RVAdjustListHeaderController/RVAdjustListHeaderController.h"
#include "Controllers/RVFilterViewController/RVFilterModuleBuilder.h"
#include "Controllers/RVFilterViewController/RVFilterViewController.h"
#include "Controllers/RVLensTransformSlot/RVLensTransformSlot.h"
#include "Controllers/RVOverlayPixels/RVOverlayPixelsPresenter.h"
#include "Controllers/RVOutlineFooterViewController/RVOutlineFooterViewController.h"
#include "Controllers/RVToolbarParts.h"
#include "Models/RVFiltersExpansionService.h"

#include "Application/Protocols/RVDocumentNotification.h"
#include "Service/Protocols/RVAppStateProtocol.h"

#include "RVCore/Protocols/RVImageProcessorProtocol.h"
#include "RVCore/Protocols/RVLayerProtocol.h"
#include "RVCore/RVCoreNotifications.h"
#include "RVFoundation/RVLog.h"

#include <QApplication>
#include <QMouseEvent>
#include <QScrollBar>
#include <QVBoxLayout>

namespace {
// Items carry no pointer, just one of these keys, so an item the outline still holds stays
// harmless after filters change. "filter:2" means the third pool row, whichever filter that row
// shows at the moment.
const QString kWorkspaceItem = QStringLiteral("workspace");
const QString kFilterPrefix = QStringLiteral("filter:");
const QString kFooterItem = QStringLiteral("footer");

// Null when the document, its image processor or the active layer is missing.
RVLayerPtr activeLayerOf(const std::shared_ptr<RVMainModelProtocol>& doc)
{
    const RVImageProcessorPtr processor = doc ? doc->imageProcessor() : nullptr;
    return processor ? processor->activeLayer() : nullptr;
}

// The filter row index of an item, or -1.
int filterIndexOf(const QVariant& item)
{
    // "filter:12" has its first seven characters cut off and gives 12; "workspace" and "footer"
    // lack the prefix and give -1.
    const QString key = item.toString();
    return key.startsWith(kFilterPrefix) ? key.mid(kFilterPrefix.size()).toInt() : -1;
}
} // namespace

RVAdjustListViewController::RVAdjustListViewController(QObject* parent) : RVViewController(parent) {}

RVAdjustListViewController::~RVAdjustListViewController()
{
    *m_alive = false;
}

// Read from the engine on each call, never cached, and empty when there is no document, processor
// or active layer. Hidden filters are not left out, so a position in this list is also the
// sublayer index that didDropItemFromIndex passes to moveLayer.
RVLayerList RVAdjustListViewController::filtersArray() const
{
    const auto doc = mainModel();
    const RVImageProcessorPtr processor = doc ? doc->imageProcessor() : nullptr;
    const RVLayerPtr active = processor ? processor->activeLayer() : nullptr;
    return active ? active->subLayers() : RVLayerList();
}

// Builds the fixed parts from top to bottom: header container, the lens slot's container, then the
// outline, which takes the remaining height. The header and the workspace selector are not made
// here; setMainModel adds them once there is a model.
QWidget* RVAdjustListViewController::loadView()
{
    auto* view = new QWidget;
    view->setObjectName(QStringLiteral("RVAdjustListViewController"));
    view->setAttribute(Qt::WA_StyledBackground);
    view->setStyleSheet(QStringLiteral("#RVAdjustListViewController { background: #1b1f25; }"));
    auto* layout = new QVBoxLayout(view);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    m_headerContainer = new QWidget(view);
    m_headerContainer->setObjectName(QStringLiteral("headerContainer"));
    auto* headerLayout = new QVBoxLayout(m_headerContainer);
    headerLayout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_headerContainer);
    m_outline = new RVSOutlineView(view);
    // A scrolled list moves its rows and editors: where they are now follows in the log.
    connect(m_outline->verticalScrollBar(), &QScrollBar::valueChanged, this, [this] {
        // The first movement starts the wait and later ones fall into it without restarting it, so
        // a long scroll is logged about every 200 ms instead of at each step.
        if (m_controlsLogPending)
            return;
        m_controlsLogPending = true;
        QTimer::singleShot(200, this, [this] {
            m_controlsLogPending = false;
            logShownRows();
        });
    });
    m_outline->setObjectName(QStringLiteral("outlineView"));
    m_outline->setFrameShape(QFrame::NoFrame);
    // The panel's colour behind and between the rows (the scroll area, its viewport, the content).
    m_outline->setStyleSheet(QStringLiteral("RVSOutlineView, RVSOutlineView > QWidget, RVSOutlineView > QWidget > QWidget"
                                            " { background: #1b1f25; }"));
    m_lensSlot = new RVLensTransformSlot(view, m_outline, this);
    layout->addWidget(m_lensSlot->additionalFiltersContainer());
    layout->addWidget(m_outline, 1);
    // Made without a parent or layout: it reaches the outline through viewForItem and has no
    // height until setMainModel has put the workspace selector in it.
    m_workspaceRow = new QWidget;
    m_workspaceRow->setObjectName(QStringLiteral("workspaceContainer"));
    m_footer = new RVOutlineFooterViewController(this);
    m_footer->setMainModel(mainModel());
    // The workspace row and the footer exist by now, because the outline gets both through
    // viewForItem. The pool is still empty, so this first reload sees two items, workspace and
    // footer; the filter rows come with the reconfiguration scheduled below.
    m_outline->setDataSource(this);
    m_outline->setDelegate(this);
    m_outline->reloadData();
    scheduleReconfigureOutlineView();
    return view;
}

RVSOutlineView* RVAdjustListViewController::outlineView()
{
    view();
    return m_outline;
}

// May be called again with another model or with null. Parts are made on the first call that
// brings a model and re-pointed on later ones, while observers are renewed each time because they
// are bound to the model's image processor.
void RVAdjustListViewController::setMainModel(const std::shared_ptr<RVMainModelProtocol>& model)
{
    RVViewController::setMainModel(model);
    // Forces loadView before the containers are used. The base class has the new model already,
    // and loadView reads it through mainModel() for the footer.
    view();
    if (!m_header && model) {
        m_header = RVToolbarParts::make<RVToolbarHeaderProtocol>(model, this);
        if (m_header)
            m_headerContainer->layout()->addWidget(m_header->contentView());
    } else if (m_header) {
        m_header->setMainModel(model);
    }
    // Same pattern as the header: if making the selector fails, m_workspace stays null, its row
    // keeps height 0, and the next call with a model tries again.
    if (!m_workspace && model && workspacesExist()) {
        m_workspace = RVToolbarParts::make<RVWorkspaceSelectionProtocol>(model, this);
        if (m_workspace) {
            auto* workspaceLayout = new QVBoxLayout(m_workspaceRow);
            workspaceLayout->setContentsMargins(8, 4, 8, 4);
            workspaceLayout->addWidget(m_workspace->contentView());
        }
    } else if (m_workspace) {
        m_workspace->setMainModel(model);
    }
    if (m_footer)
        m_footer->setMainModel(model);
    if (m_lensSlot)
        m_lensSlot->setMainModel(model);
    // Replaced with each model instead of being re-pointed; the new presenter is constructed
    // before the assignment destroys the previous one.
    m_overlayPixels = std::make_unique<RVOverlayPixelsPresenter>(model);
    removeObservers();
    addObservers();
    scheduleReconfigureOutlineView();
}

// Several observations name the processor itself as sender, so they have to be registered again
// for the new one; otherwise its layer changes and image loads would go unnoticed.
void RVAdjustListViewController::imageProcessorDidChange()
{
    removeObservers();
    addObservers();
    scheduleReconfigureOutlineView();
}

// Runs a notification's work on the main thread, where the widgets and the pool may be touched.
// Callers copy what they need out of the notification first, since the task can run after it is
// gone.
void RVAdjustListViewController::onMain(std::function<void()> task)
{
    // Queued when the notification came from another thread, never waited for.
    std::weak_ptr<bool> alive = m_alive;
    // m_alive is destroyed with the controller, so lock() then gives null and a late task is
    // dropped before it can use a dangling this.
    RVScheduler::main().performOnMain([alive, task = std::move(task)] {
        if (alive.lock())
            task();
    });
}

void RVAdjustListViewController::removeObservers()
{
    m_observations.clear();
}

// Call removeObservers first: registrations are appended, and a second round on top of the first
// would run each handler twice. Without a processor nothing is registered, and a later
// setMainModel or imageProcessorDidChange tries again.
void RVAdjustListViewController::addObservers()
{
    const auto doc = mainModel();
    const RVImageProcessorPtr processor = doc ? doc->imageProcessor() : nullptr;
    if (!processor)
        return;
    auto& center = RVNotificationCenter::defaultCenter();
    m_observations.push_back(center.observe(kRVImageProcessorActiveLayerDidChange, processor.get(),
                                            [this](const RVNotification&) {
                                                // The added-filter observation below is tied to one
                                                // layer, so a change of active layer renews the
                                                // whole set. The list then returns to its top,
                                                // because the old scroll position belonged to
                                                // another layer's filters.
                                                onMain([this] {
                                                    removeObservers();
                                                    addObservers();
                                                    scheduleReconfigureOutlineView();
                                                    if (m_outline)
                                                        m_outline->verticalScrollBar()->setValue(0);
                                                });
                                            }));
    m_observations.push_back(center.observe(kRVImageProcessorImageDidLoad, processor.get(), [this](const RVNotification&) {
        onMain([this] {
            // A loaded image brings the active layer, which posts no change of its own: the
            // observations of the active layer start now.
            removeObservers();
            addObservers();
            // Called directly, not through the timer, so a newly loaded image gets its rows
            // without the 0.1 s delay and even while the panel is animating or hidden.
            reconfigureOutlineView();
        });
    }));
    // Any sender: a filter whose hidden flag changes posts its own sublayer change.
    m_observations.push_back(center.observe(RVLayerDidChangeSublayersNotification, nullptr,
                                            [this](const RVNotification& n) {
                                                // Kept as a bare address for comparison and never
                                                // dereferenced, as the sender may no longer exist
                                                // when the task runs.
                                                const void* sender = n.sender;
                                                onMain([this, sender] {
                                                    const auto doc = mainModel();
                                                    const RVImageProcessorPtr p = doc ? doc->imageProcessor() : nullptr;
                                                    const RVLayerPtr active = p ? p->activeLayer() : nullptr;
                                                    if (!active)
                                                        return;
                                                    // Since any layer in the application can be the
                                                    // sender, the change counts only if it comes from
                                                    // the active layer or one of its direct filters.
                                                    // Both are looked up when the task runs, not when
                                                    // the notification was posted.
                                                    bool concerns = sender == active.get();
                                                    for (const RVLayerPtr& filter : active->subLayers())
                                                        concerns = concerns || sender == filter.get();
                                                    if (concerns)
                                                        scheduleReconfigureOutlineView();
                                                });
                                            }));
    m_observations.push_back(center.observe(RVHistoryStateDidRestoreNotification, nullptr, [this](const RVNotification&) {
        onMain([this] { scheduleReconfigureOutlineView(); });
    }));
    if (const RVLayerPtr active = processor->activeLayer())
        m_observations.push_back(center.observe(RVLayerDidAddAdjustLayerNotification, active.get(),
                                                [this](const RVNotification& n) {
                                                    // Null when the notification carries no such entry;
                                                    // the list is still reconfigured then, but nothing
                                                    // is expanded or scrolled.
                                                    const RVLayerPtr added = n.userInfo.value(QStringLiteral("RVEffectSelectionAddedLayer"))
                                                                                 .value<RVLayerPtr>();
                                                    const void* sender = n.sender;
                                                    onMain([this, added, sender] {
                                                        const auto doc = mainModel();
                                                        const auto state = doc ? doc->appState() : nullptr;
                                                        // In single view mode one filter is open at a time.
                                                        // The collapse has to come first: done after the
                                                        // expansion, it would close the new filter as well.
                                                        if (state && state->isSingleViewMode() && added) {
                                                            state->collapseAllFilters();
                                                            RVFiltersExpansionService::setExpandedForIdentifier(true, added->layerUUID());
                                                        }
                                                        scheduleReconfigureOutlineView();
                                                        // A filter the catalogue added is the last row: the list shows
                                                        // it. The engine's own notice of an insertion (a duplicate, an
                                                        // undo) names no such filter and moves nothing.
                                                        const RVLayerPtr active = activeLayerOf(doc);
                                                        // The active layer may have changed, or the filter
                                                        // may have been removed, between the notification
                                                        // and this task; scrolling would then move a list
                                                        // that does not contain the new filter.
                                                        if (!added || !active || active.get() != sender || !active->subLayers().contains(added))
                                                            return;
                                                        QPointer<RVAdjustListViewController> self(this);
                                                        // 200 ms is twice the reconfigure delay, so the new
                                                        // row normally exists by then. If the
                                                        // reconfiguration was postponed, the pending flag
                                                        // stays set and relayout scrolls once the row is
                                                        // there.
                                                        QTimer::singleShot(200, this, [self] {
                                                            if (!self || !self->m_outline)
                                                                return;
                                                            self->m_scrollToBottomPending = true;
                                                            self->scrollToBottomIfPending();
                                                        });
                                                    });
                                                }));
}

// The usual way to ask for a refresh. Requests share one timer, so a burst of notifications ends
// in a single reconfiguration instead of one for each.
void RVAdjustListViewController::scheduleReconfigureOutlineView()
{
    const auto doc = mainModel();
    const auto state = doc ? doc->appState() : nullptr;
    std::weak_ptr<bool> alive = m_alive;
    // Without an application state there is nothing to wait for, so the list is reconfigured as if
    // the panel were visible and at rest.
    if (!state || (!state->isAnimating() && state->isAdjustersVisible())) {
        m_reconfigureTimer.arm(kReconfigureDelay, [this, alive] {
            if (alive.lock())
                reconfigureOutlineView();
        });
    } else {
        // Postponed while the panel animates or is hidden: asked again every 0.1 s.
        m_reconfigureTimer.arm(kReconfigureDelay, [this, alive] {
            if (alive.lock())
                scheduleReconfigureOutlineView();
        });
    }
}

// Creates just the missing rows: with 2 rows and 5 filters it adds three, at indexes 2 to 4. They
// show nothing until reconfigureOutlineView gives them a layer.
void RVAdjustListViewController::ensurePool(int filters)
{
    while (poolFilterRowCount() < filters) {
        RVFilterViewController* row = RVFilterModuleBuilder::filterViewController(this, mainModel());
        // A row whose height changes, for example by expanding, cannot resize itself inside the
        // outline; the reload makes the outline ask for the heights again.
        row->setLayoutChanged([this] { relayout(); });
        m_filterRows.append(row);
    }
}

// Reloads the outline in a later turn of the main loop. It can be called freely: while one pass is
// pending, further calls are absorbed by it.
void RVAdjustListViewController::relayout()
{
    // Many rows change at once on a reconfiguration; one layout follows them.
    if (m_relayoutPending || !m_outline)
        return;
    m_relayoutPending = true;
    std::weak_ptr<bool> alive = m_alive;
    RVScheduler::main().async([this, alive] {
        if (!alive.lock())
            return;
        // Cleared before the reload, so a row that changes its height during it can queue another
        // pass, and so scrollToBottomIfPending sees no layout outstanding and can finish.
        m_relayoutPending = false;
        if (!m_outline)
            return;
        m_outline->reloadData();
        // After the reload, since rows may have been added and editors may have created new child
        // widgets that are not watched yet.
        watchRowClicks();
        scrollToBottomIfPending();
        logShownRows();
    });
}

// Called both by the timer that follows an added filter and by each relayout. It may therefore
// scroll several times for one filter, first to a provisional end and then to the final one.
void RVAdjustListViewController::scrollToBottomIfPending()
{
    if (!m_scrollToBottomPending || !m_outline)
        return;
    QScrollBar* bar = m_outline->verticalScrollBar();
    bar->setValue(bar->maximum());
    // Until the rows of a reconfiguration have their heights the end may still move.
    if (!m_relayoutPending && !m_reconfigureTimer.isArmed())
        m_scrollToBottomPending = false;
    logShownEditorControls();
}

// Writes the screen boxes of headers and name buttons, in global coordinates, for rows that are
// not hidden. A row scrolled out of the viewport is listed too, with the position it would have on
// the screen.
void RVAdjustListViewController::logShownRows()
{
    // Where each shown filter's header is on the screen, for reading a session's log.
    QStringList rows;
    for (RVFilterViewController* row : visibleRows()) {
        QWidget* header = row->headerController()->view();
        const QRect box(header->mapToGlobal(QPoint(0, 0)), header->size());
        rows << QStringLiteral("%1 [%2,%3 %4x%5]")
                    .arg(row->viewModel()->model()->filterName())
                    .arg(box.x())
                    .arg(box.y())
                    .arg(box.width())
                    .arg(box.height());
    }
    RV_LOG_DEBUG(QStringLiteral("filter rows: ") + rows.join(QStringLiteral("; ")));
    QStringList names;
    for (RVFilterViewController* row : visibleRows()) {
        QWidget* name = row->headerController()->nameButton();
        const QRect box(name->mapToGlobal(QPoint(0, 0)), name->size());
        names << QStringLiteral("%1 [%2,%3 %4x%5]")
                     .arg(row->viewModel()->model()->filterName())
                     .arg(box.x())
                     .arg(box.y())
                     .arg(box.width())
                     .arg(box.height());
    }
    RV_LOG_DEBUG(QStringLiteral("filter names: ") + names.join(QStringLiteral("; ")));
    // The editors lay out after their rows; where their sliders and swatches ended up follows.
    QPointer<RVAdjustListViewController> self(this);
    // The QPointer turns null if the controller is deleted during the wait, and the second part of
    // the log is then skipped.
    QTimer::singleShot(200, this, [self] {
        if (self)
            self->logShownEditorControls();
    });
}

// Lists the visible sliders, tab segments and preset cells of each shown row. Controls of
// collapsed or inactive editors exist as widgets but are not visible, so isVisible() keeps them
// out.
void RVAdjustListViewController::logShownEditorControls()
{
    QStringList controls;
    // A widget at 10,20 on the screen that is 200 wide and 30 high is written as "[10,20 200x30]".
    auto box = [](QWidget* w) {
        const QRect r(w->mapToGlobal(QPoint(0, 0)), w->size());
        return QStringLiteral("[%1,%2 %3x%4]").arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height());
    };
    for (RVFilterViewController* row : visibleRows()) {
        const QString filter = row->viewModel()->model()->filterName();
        for (RVSSliderView* slider : row->view()->findChildren<RVSSliderView*>())
            if (slider->isVisible())
                controls << QStringLiteral("%1/%2 %3").arg(filter, slider->title(), box(slider));
        // The segments of tab groups, by their titles.
        for (RVSSegmentedControl* tabs : row->view()->findChildren<RVSSegmentedControl*>())
            if (tabs->isVisible())
                for (int segment = 0; segment < tabs->segmentCount(); ++segment) {
                    // The segments are not widgets here: the control gives each rectangle in its
                    // own coordinates, so the corner is mapped to the screen while the size is
                    // kept.
                    const QRect r = tabs->rectForSegment(segment);
                    const QRect onScreen(tabs->mapToGlobal(r.topLeft()), r.size());
                    controls << QStringLiteral("%1/segment %2 [%3,%4 %5x%6]")
                                    .arg(filter, tabs->labelForSegment(segment))
                                    .arg(onScreen.x())
                                    .arg(onScreen.y())
                                    .arg(onScreen.width())
                                    .arg(onScreen.height());
                }
        // Counts visible cells only and starts again for each row: if the second and fourth cells
        // are shown, they are logged as presets 0 and 1.
        int swatch = 0;
        for (QWidget* cell : row->view()->findChildren<QWidget*>(QStringLiteral("RVEffectParametersPresetCellController")))
            if (cell->isVisible())
                controls << QStringLiteral("%1/preset %2 %3").arg(filter).arg(swatch++).arg(box(cell));
    }
    RV_LOG_DEBUG(QStringLiteral("editor controls: ") + controls.join(QStringLiteral("; ")));
}

// Matches the pool to the active layer's filters by position and leaves the layout to relayout.
// Rows are re-pointed rather than rebuilt, so a row controller has no lasting tie to one filter.
void RVAdjustListViewController::reconfigureOutlineView()
{
    view();
    ++m_reconfigurations;
    const RVLayerList filters = filtersArray();
    const int before = poolFilterRowCount();
    ensurePool(int(filters.size()));
    const auto model = mainModel();
    // Runs over the whole pool, not just the filters. With 5 rows and 3 filters, rows 3 and 4
    // receive a null layer; skipping them would leave them showing filters of the previous layer.
    for (int i = 0; i < poolFilterRowCount(); ++i) {
        const auto filterModel = m_filterRows[i]->viewModel()->model();
        filterModel->setMainModel(model);
        filterModel->setLayer(i < filters.size() ? filters[i] : nullptr);
    }
    if (m_footer)
        m_footer->setMainModel(model);
    // A larger pool changes the number of items, so the outline learns of it at once. The relayout
    // below is still needed in both cases, because the re-pointed rows may have other heights.
    if (poolFilterRowCount() != before)
        m_outline->reloadData();
    relayout();
}

// Pool order is sublayer order, so the result runs from top to bottom without sorting.
QList<RVFilterViewController*> RVAdjustListViewController::visibleRows() const
{
    QList<RVFilterViewController*> rows;
    for (RVFilterViewController* row : m_filterRows)
        if (!row->isRowHidden())
            rows << row;
    return rows;
}

// The list is flat: items have no children, and the root has the workspace row, the pool and the
// footer. A pool of 3 gives 1 + 3 + 1 = 5, and rows that are hidden count as well.
int RVAdjustListViewController::numberOfChildrenOfItem(RVSOutlineView*, const QVariant& item)
{
    return item.isValid() ? 0 : (workspacesExist() ? 1 : 0) + poolFilterRowCount() + 1;
}

QVariant RVAdjustListViewController::child(RVSOutlineView*, int index, const QVariant& item)
{
    if (item.isValid())
        return {};
    // With a pool of 3, index 0 is the workspace, 1 to 3 become "filter:0" to "filter:2", and 4 is
    // the footer.
    const int ws = workspacesExist() ? 1 : 0;
    if (index < ws)
        return kWorkspaceItem;
    if (index == ws + poolFilterRowCount())
        return kFooterItem;
    return kFilterPrefix + QString::number(index - ws);
}

QWidget* RVAdjustListViewController::viewForItem(RVSOutlineView*, const QVariant& item)
{
    if (item.toString() == kWorkspaceItem)
        return m_workspaceRow;
    if (item.toString() == kFooterItem)
        return m_footer ? m_footer->view() : nullptr;
    // An item that is no filter gives -1, and an index beyond the pool has no controller; both
    // return null instead of reading outside m_filterRows.
    const int index = filterIndexOf(item);
    return index >= 0 && index < poolFilterRowCount() ? m_filterRows[index]->view() : nullptr;
}

// Rows are hidden through their height, not by leaving the list, which keeps the item indexes
// steady. The footer gets 0 while no filter is shown, and the workspace row gets 0 until its
// selector exists.
double RVAdjustListViewController::heightOfRowByItem(RVSOutlineView*, const QVariant& item, QWidget*)
{
    if (item.toString() == kFooterItem)
        return m_footer && !visibleRows().isEmpty() ? RVOutlineFooterViewController::kPreferredHeight : 0;
    if (item.toString() == kWorkspaceItem)
        return m_workspace ? m_workspaceRow->sizeHint().height() : 0;
    const int index = filterIndexOf(item);
    if (index < 0 || index >= poolFilterRowCount())
        return 0;
    return m_filterRows[index]->preferredHeight();
}

// Takes an index that counts the workspace row. Pool rows without a layer and the develop layer
// cannot be picked up.
bool RVAdjustListViewController::isItemDragable(int poolIndex) const
{
    const int index = poolIndex - (workspacesExist() ? 1 : 0);
    if (!itemDraggingEnabled() || index < 0 || index >= poolFilterRowCount())
        return false;
    const auto model = m_filterRows[index]->viewModel()->model();
    const RVLayerPtr layer = model ? model->layer() : nullptr;
    return layer && layer->identifier() != kDevelopIdentifier;
}

bool RVAdjustListViewController::canDragItem(RVSOutlineView*, const QVariant& item)
{
    // The item holds a pool position without the workspace row, so that row is added back for
    // isItemDragable, which subtracts it again.
    const int index = filterIndexOf(item);
    if (index < 0 || !isItemDragable(index + (workspacesExist() ? 1 : 0)))
        return false;
    // Rows are dragged by their header, so the sliders below it keep their own drags.
    QWidget* header = m_filterRows[index]->headerController()->view();
    // The pointer may be over a label or button inside the header, so descendants count too. Over
    // another window of the platform widgetAt gives null, and the drag is refused.
    QWidget* under = QApplication::widgetAt(QCursor::pos());
    return under && (under == header || header->isAncestorOf(under));
}

bool RVAdjustListViewController::moveItem(RVSOutlineView*, const QVariant&, const QVariant&, int fromIndex, int toIndex)
{
    return didDropItemFromIndex(fromIndex, toIndex);
}

// Changes the engine's order only; the rows follow when the layer's sublayer notification arrives.
// With the workspace row at 0, a move from 3 to 1 puts the third filter first (f = 2, t = 0).
bool RVAdjustListViewController::didDropItemFromIndex(int from, int to)
{
    const int ws = workspacesExist() ? 1 : 0;
    const RVLayerList filters = filtersArray();
    const int f = from - ws;
    const int t = to - ws;
    // Checked against the filters, not the pool: a drop on the workspace row, on an empty pool row
    // or on the footer lands outside this range and is refused.
    if (f < 0 || t < 0 || f >= filters.size() || t >= filters.size())
        return false;
    const auto doc = mainModel();
    const RVImageProcessorPtr processor = doc ? doc->imageProcessor() : nullptr;
    const RVLayerPtr active = processor ? processor->activeLayer() : nullptr;
    if (!active)
        return false;
    active->moveLayer(filters[f], t);
    return true;
}

// Needs the rows to be in the outline. Running it after each reload adds no duplicates, since Qt
// moves an already installed event filter to the front instead of installing it twice.
void RVAdjustListViewController::watchRowClicks()
{
    for (int row = 0; row < m_outline->numberOfRows(); ++row)
        if (QWidget* view = m_outline->viewForItem(m_outline->itemAtRow(row))) {
            view->installEventFilter(this);
            for (QWidget* child : view->findChildren<QWidget*>())
                child->installEventFilter(this);
        }
}

// Finds the row that contains the pressed widget and reports it, then hands the event on to the
// base class, so the slider or button under the pointer still gets its press. A press that a child
// ignores travels to its parent and can be reported again, for the same row.
bool RVAdjustListViewController::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::MouseButtonPress && m_outline
        && static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
        if (auto* widget = qobject_cast<QWidget*>(watched))
            for (int row = 0; row < m_outline->numberOfRows(); ++row) {
                QWidget* view = m_outline->viewForItem(m_outline->itemAtRow(row));
                if (view && (view == widget || view->isAncestorOf(widget))) {
                    didSelectItemAtIndex(row);
                    break;
                }
            }
    }
    return RVViewController::eventFilter(watched, event);
}

void RVAdjustListViewController::didSelectItemAtIndex(int index)
{
    const auto doc = mainModel();
    const auto state = doc ? doc->appState() : nullptr;
    const RVImageProcessorPtr processor = doc ? doc->imageProcessor() : nullptr;
    // Outside the brush, gradient and radial modes a click on a row has no effect on the edited
    // layer or the mode.
    if (!state || !processor || !state->isCurrentMode({RVModeBrush, RVModeGradient, RVModeRadial}))
        return;
    const RVLayerList filters = filtersArray();
    const int filter = index - (workspacesExist() ? 1 : 0);
    // Index 0, the workspace row, becomes -1, and the footer lies at or past the end of the
    // filters, so both fall through to the code that ends masking.
    if (filter >= 0 && filter < filters.size()) {
        processor->setEditedLayer(filters[filter]);
        return;
    }
    // The edited layer is cleared before the hand mode starts, so the new mode does not begin with
    // a filter still marked as edited.
    processor->setEditedLayer(nullptr);
    state->transitStartWithRelease(RVModeHand);
}
