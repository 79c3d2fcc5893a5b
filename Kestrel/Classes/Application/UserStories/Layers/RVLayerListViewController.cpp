/*
 * Shows the processor's layers as rows and turns clicks, arrow keys, menus and drags into calls on
 * the processor. Layers are addressed by their index in the processor's list, and convertIndex()
 * translates between that index and a row. Notifications lead back to reload(), which builds new
 * view models from the current list. The multiple selection is a separate list of indexes kept
 * beside the processor's active layer, and it is cleared whenever the list of layers may have
 * changed.
 */
#include "RVLayerListViewController.h"

#include "RVLayersListHeaderController.h"

#include "Application/Commands/RVKeyEventService.h"
#include "Application/Protocols/RVDocumentNotification.h"
#include "Common/Classes/RVAnalyticsEvents/RVTrackUserAction.h"
#include "Common/Helpers/GXCommon.h"
#include "Service/Protocols/RVAppStateProtocol.h"
#include "Service/Services/RVUIConst.h"

#include "RVCore/Protocols/RVHistoryManagerProtocol.h"
#include "RVCore/Protocols/RVImageProcessorProtocol.h"
#include "RVCore/Protocols/RVLayerProtocol.h"
#include "RVCore/RVCoreNotifications.h"
#include "RVFoundation/RVLog.h"
#include "RVServices/RVSLocalization.h"

#include <QApplication>
#include <QDrag>
#include <QDropEvent>
#include <QMenu>
#include <QMimeData>
#include <QScrollArea>
#include <QVBoxLayout>

#include <algorithm>

namespace {
// Marks drags that carry a row number; the drop code takes no other format.
const QString kRowMime = QStringLiteral("application/x-corvane-layer-row");
constexpr std::int64_t kMarkLayersChangeSelect = RVUIIdLayersChangeSelect;
constexpr std::int64_t kMarkLayerDelete = RVUIIdLayerDelete;
} // namespace

RVLayerListViewController::RVLayerListViewController(QObject* parent) : RVViewController(parent) {}

RVLayerListViewController::~RVLayerListViewController() = default;

RVImageProcessorPtr RVLayerListViewController::processor() const
{
    const auto doc = mainModel();
    return doc ? doc->imageProcessor() : nullptr;
}

std::shared_ptr<RVLayerMenuController> RVLayerListViewController::menuController()
{
    auto controller = RVLayerMenuController::forMainModel(mainModel());
    // The list registers itself on each request, so the controller works with the list that asked
    // for it last.
    if (controller)
        controller->setLayerListInstance(this);
    return controller;
}

QWidget* RVLayerListViewController::loadView()
{
    auto* view = new QWidget;
    view->setObjectName(QStringLiteral("RVLayerListViewController"));
    view->setAttribute(Qt::WA_StyledBackground);
    const QColor background = GXCommon::uiPropertiesColorForKey(QStringLiteral("RVLayerListViewControllerBackgroundColorKey"))
                                  .value_or(QColor(0x1b, 0x1f, 0x25));
    view->setStyleSheet(QStringLiteral("#RVLayerListViewController { background: %1; }").arg(background.name()));
    auto* column = new QVBoxLayout(view);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    m_header = new RVLayersListHeaderController(this);
    m_header->setDelegate(this);
    column->addWidget(m_header->contentView());

    m_scroll = new QScrollArea(view);
    m_scroll->setObjectName(QStringLiteral("layersOutlineView"));
    m_scroll->setFrameShape(QFrame::NoFrame);
    m_scroll->setWidgetResizable(true);
    m_scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_rowsView = new QWidget;
    m_rowsView->setObjectName(QStringLiteral("layerRows"));
    m_rowsView->setAcceptDrops(true);
    // Drag and drop events for the rows are handled in eventFilter().
    m_rowsView->installEventFilter(this);
    auto* rows = new QVBoxLayout(m_rowsView);
    rows->setContentsMargins(4, 2, 4, 2);
    rows->setSpacing(int(GXCommon::uiPropertiesFloatForKey(QStringLiteral("RVLayerListViewControllerItemsSpacingKey"))));
    // A row is made when a layer first needs it (most photos show one layer of the twenty).
    m_rows = QList<QPointer<RVLayerViewController>>(kRowCount);
    // Kept so that madeRow() can insert rows later.
    m_rowsLayout = rows;
    // Takes up the free height, so that rows inserted before it stay packed at the top.
    rows->addStretch(1);
    m_scroll->setWidget(m_rowsView);
    m_scroll->setMinimumHeight(3 * 30 + 6);
    column->addWidget(m_scroll, 1);
    return view;
}

void RVLayerListViewController::setMainModel(const std::shared_ptr<RVMainModelProtocol>& model)
{
    RVViewController::setMainModel(model);
    // The header is created in loadView(), so the view must be loaded before the header is used.
    view();
    m_header->setMainModel(model);
    imageProcessorDidChange();
}

void RVLayerListViewController::imageProcessorDidChange()
{
    const auto p = processor();
    // Ends the observation of the former processor before the new one is observed; without a
    // processor nothing is observed.
    m_initialLayerUpdate = {};
    if (p)
        m_initialLayerUpdate = RVNotificationCenter::defaultCenter().observe(
            kRVImageProcessorLayersListDidChange, p.get(), [this](const RVNotification&) { validateEditedLayer(); });
    validateEditedLayer();
    validateLayerList();
}

RVNotificationObserverList RVLayerListViewController::notificationObserversForMainModel()
{
    RVNotificationObserverList records;
    const auto doc = mainModel();
    if (!doc)
        return records;
    const void* state = doc->appStateSender();
    const void* p = doc->imageProcessorSender();
    records << RVNotificationObserver::instanceWithTarget(
        this,
        [this](const RVNotification& n) {
            const int code = n.userInfo.value(RVKeyEventService::kKeyCodeKey).toInt();
            // Key code 30 extends the selection towards higher indexes, any other code towards
            // lower ones.
            extendSelection(code == 30);
        },
        RVKeyEventService::kUpOrDownArrowNotification, state);
    auto listChanged = [this](const RVNotification& n) {
        // Records bound before a processor existed hear every processor.
        if (n.sender == static_cast<const void*>(processor().get()))
            validateLayerList();
    };
    records << RVNotificationObserver::instanceWithTarget(this, listChanged, kRVImageProcessorLayersListDidChange, p);
    records << RVNotificationObserver::instanceWithTarget(this, listChanged, kRVImageProcessorLayersArrangementDidChange, p);
    records << RVNotificationObserver::instanceWithTarget(
        this, [this](const RVNotification&) { validateEditedLayer(); reload(); }, kRVImageProcessorEditedLayerDidChange, p);
    // A change of the active layer only redraws the rows. It must not clear the selection, since
    // selectRow() and extendSelection() change the active layer while they build one.
    records << RVNotificationObserver::instanceWithTarget(
        this, [this](const RVNotification&) { reload(); }, kRVImageProcessorActiveLayerDidChange, p);
    // A load or a restored history brings a whole stack at once. A mask or its overlay changes no
    // row (each row follows its own mask): a brush stroke does not rebuild the list at every dab.
    records << RVNotificationObserver::instanceWithTarget(
        this,
        [listChanged](const RVNotification& n) {
            if (n.userInfo.contains(kRVLayerMaskDidChangeNotification)
                || n.userInfo.value(QStringLiteral("kRVChangeTypeStateInfoKey")).toString() == kRVImageProcessorMaskVisibilityDidChange)
                return;
            listChanged(n);
        },
        kRVImageProcessorStateDidChange, p);
    // After a load the edited layer and the list may both be new, so both are brought up to date.
    records << RVNotificationObserver::instanceWithTarget(
        this, [this](const RVNotification&) { validateEditedLayer(); validateLayerList(); }, kRVDocumentDidLoad,
        doc->notificationSender());
    records << RVViewController::notificationObserversForMainModel();
    return records;
}

// Follows the name of the layer being edited. It is called on many notifications, so an unchanged
// layer returns early and keeps its observation.
void RVLayerListViewController::validateEditedLayer()
{
    const auto p = processor();
    const RVLayerPtr edited = p ? p->editedLayer() : nullptr;
    if (edited == m_editedLayer.lock() && (edited || m_editedLayer.expired()))
        return;
    // Releases the former layer's observation first; when no layer is edited, none replaces it.
    m_editedName = {};
    m_editedLayer = edited;
    if (edited)
        m_editedName = RVNotificationCenter::defaultCenter().observe(kRVLayerDidChangeNameNotification, edited.get(),
                                                                    [this](const RVNotification&) { validateOutlineView(); });
}

void RVLayerListViewController::validateLayerList()
{
    const auto p = processor();
    // Without a processor no layer can be added, and the button is disabled.
    if (m_header)
        m_header->setAddNewLayerButtonEnabled(p && p->canAddNewLayers());
    validateOutlineView();
}

// The selection holds indexes, not layers. After an insertion, removal or move the same index may
// stand for another layer, so the selection is dropped before the rows are drawn.
void RVLayerListViewController::validateOutlineView()
{
    m_selected.clear();
    reload();
}

// Stores the indexes in ascending order without repeats, so {3, 1, 3} becomes {1, 3}. std::unique
// removes only neighbouring duplicates and therefore needs the sort before it. The active layer is
// not changed.
void RVLayerListViewController::setSelectedLayerIdxs(const QList<int>& indexes)
{
    QList<int> sorted = indexes;
    std::sort(sorted.begin(), sorted.end());
    sorted.erase(std::unique(sorted.begin(), sorted.end()), sorted.end());
    m_selected = sorted;
    reload();
}

// Returns the row controller for r and creates it on the first request, or again if the guarded
// pointer has become null.
RVLayerViewController* RVLayerListViewController::madeRow(int r)
{
    if (!m_rows[r]) {
        auto* row = new RVLayerViewController(this);
        row->setDelegate(this);
        // In place among the rows made so far, above the closing stretch.
        int position = 0;
        // Counts the existing rows before r: with rows 0 and 2 made, row 1 goes to position 1,
        // between them, and row 3 to position 2.
        for (int before = 0; before < r; ++before)
            position += m_rows[before] ? 1 : 0;
        m_rowsLayout->insertWidget(position, row->contentView());
        m_rows[r] = row;
    }
    return m_rows[r];
}

// Rebuilds all view models and assigns them to the rows. Row controllers are reused, so frequent
// calls make no new widgets once the rows exist.
void RVLayerListViewController::reload()
{
    // Makes sure that the row list and its layout exist, because loadView() creates them.
    view();
    const auto doc = mainModel();
    const auto p = processor();
    const RVLayerList layers = p ? p->layers() : RVLayerList();
    m_viewModels.clear();
    for (int i = 0; i < layers.size(); ++i) {
        auto model = RVLayerViewModel::make(doc, layers[i]);
        model->setSelected(m_selected.contains(i));
        m_viewModels.push_back(model);
    }
    for (int r = 0; r < kRowCount; ++r) {
        const int index = convertIndex(r);
        // Only an index with a layer creates a row. A row left over from a longer list is kept and
        // given no view model.
        if (index < int(m_viewModels.size()))
            madeRow(r)->setViewModel(m_viewModels[size_t(index)]);
        else if (m_rows[r])
            m_rows[r]->setViewModel(nullptr);
    }
    // Many reloads share one log entry: the first starts the timer, and those within the next 0.2
    // seconds find the flag set and add nothing.
    if (!m_logPending) {
        m_logPending = true;
        // The timer may fire after the controller is destroyed. The weak pointer has expired by
        // then, and the call returns before it touches this.
        std::weak_ptr<bool> alive = m_alive;
        RVScheduler::main().after(0.2, [this, alive] {
            if (!alive.lock())
                return;
            m_logPending = false;
            logShownRows();
        });
    }
}

void RVLayerListViewController::logShownRows()
{
    // Where each shown row and the header's buttons are on the screen, for reading a session's log.
    auto box = [](QWidget* w) {
        const QRect r(w->mapToGlobal(QPoint(0, 0)), w->size());
        return QStringLiteral("[%1,%2 %3x%4]").arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height());
    };
    QStringList rows;
    for (const auto& row : m_rows)
        if (row && row->layer() && row->contentView()->isVisible())
            rows << row->layer()->name() + QLatin1Char(' ') + box(row->contentView());
    RV_LOG_DEBUG(QStringLiteral("layer rows: ") + rows.join(QStringLiteral("; ")));
    if (m_header && m_header->contentView()->isVisible())
        RV_LOG_DEBUG(QStringLiteral("layers header: add %1; delete %2; opacity %3; blend %4; menu %5; merge %6")
                         .arg(box(m_header->addLayerButton()), box(m_header->deleteLayerButton()), box(m_header->opacityButton()),
                              box(m_header->blendModeButton()), box(m_header->listButton()), box(m_header->mergeButton())));
}

// Gives -1 without a processor or when the active layer is not in the list, so callers must not
// use it as an index unchecked.
int RVLayerListViewController::activeIndex() const
{
    const auto p = processor();
    return p ? int(p->layers().indexOf(p->activeLayer())) : -1;
}

void RVLayerListViewController::setActiveIndex(int index)
{
    const auto p = processor();
    // An index outside the list is ignored and the active layer stays.
    if (p && index >= 0 && index < p->layers().size())
        p->setActiveLayer(p->layers()[index]);
}

void RVLayerListViewController::sendMark(std::int64_t mark)
{
    if (const auto doc = mainModel())
        if (const auto reaction = doc->reaction())
            reaction->reactionMark(mark);
}

// Handles a click in three ways. Shift selects the range between the active layer and the clicked
// one, Control toggles the clicked layer, and a plain click makes it active and ends the multiple
// selection. A row without a layer does nothing and sends no mark.
void RVLayerListViewController::selectRow(int row, Qt::KeyboardModifiers modifiers)
{
    const auto p = processor();
    const int k = convertIndex(row);
    if (!p || k < 0 || k >= p->layers().size())
        return;
    sendMark(kMarkLayersChangeSelect);
    // Read before anything changes, because it is the fixed end of a range.
    const int a = activeIndex();
    m_lastClicked = k;
    if (modifiers & Qt::ShiftModifier) {
        QList<int> range;
        // The active layer ends at the upper end of the range. With layer 2 active, a Shift click
        // on 5 selects 2 to 5 and activates 5; with 5 active, a click on 2 selects the same range
        // and 5 stays active.
        if (a < k) {
            for (int i = a; i <= k; ++i)
                range << i;
            // Set before the active layer changes, so that a reload caused by that change already
            // shows the new range.
            m_selected = range;
            setActiveIndex(k);
        } else {
            for (int i = k; i <= a; ++i)
                range << i;
            m_selected = range;
        }
        reload();
        return;
    }
    if (modifiers & Qt::ControlModifier) {
        QList<int> next = m_selected;
        if (next.contains(k))
            next.removeAll(k);
        else
            next << k;
        // The active layer always belongs to the selection. With layer 1 active and nothing
        // selected, a Control click on 3 gives {1, 3}; a Control click on the active layer itself
        // takes it out and puts it back.
        if (!next.contains(a))
            next << a;
        setSelectedLayerIdxs(next);
        return;
    }
    setActiveIndex(k);
    const auto doc = mainModel();
    // In modes 1, 9 and 10 the edited layer follows the click. The active layer has to be set
    // first, as it is read back here.
    if (doc && doc->appState() && doc->appState()->isCurrentMode({1, 9, 10}))
        p->setEditedLayer(p->activeLayer());
    // With nothing selected no reload is needed here; the notification of a new active layer
    // brings one.
    if (!m_selected.isEmpty()) {
        m_selected.clear();
        reload();
    }
}

// Grows or shrinks a contiguous selection by one layer. When m_lastClicked equals the active index
// the selection was grown upwards, and its upper end moves together with the active layer.
// Otherwise it was grown downwards, the active layer stays at the top and the lower end moves.
void RVLayerListViewController::extendSelection(bool up)
{
    const auto p = processor();
    if (!p)
        return;
    const int a = activeIndex();
    const int n = int(p->layers().size());
    QList<int> s = m_selected;
    std::sort(s.begin(), s.end());
    if (up) {
        // Starts a selection: with layer 2 active, up selects {2, 3} and activates 3. A further up
        // gives {2, 3, 4} with 4 active. At the top of the list nothing happens.
        if (s.size() < 2) {
            if (a + 1 >= n)
                return;
            m_lastClicked = a + 1;
            setActiveIndex(a + 1);
            setSelectedLayerIdxs({a, a + 1});
        } else if (m_lastClicked == a) {
            const int m = s.last() + 1;
            if (m < n) {
                m_lastClicked = m;
                s << m;
                setActiveIndex(m);
            }
            setSelectedLayerIdxs(s);
        } else {
            // Takes back a downward step: {1, 2, 3} with 3 active becomes {2, 3}.
            s.removeFirst();
            setSelectedLayerIdxs(s);
        }
        return;
    }
    if (s.size() < 2) {
        if (a - 1 < 0)
            return;
        // The active layer is left alone here, so m_lastClicked now differs from it and marks the
        // selection as grown downwards: from active layer 3, down selects {2, 3}.
        m_lastClicked = a - 1;
        setSelectedLayerIdxs({a - 1, a});
    } else if (m_lastClicked == a) {
        // Takes back an upward step: {2, 3, 4} with 4 active becomes {2, 3} with 3 active. At
        // least two entries are present here, so last() still has one to return.
        s.removeLast();
        m_lastClicked = s.last();
        setActiveIndex(m_lastClicked);
        setSelectedLayerIdxs(s);
    } else {
        // Index 0 is the lower limit; a selection that reaches it cannot grow further.
        if (s.first() == 0)
            return;
        s.prepend(s.first() - 1);
        setSelectedLayerIdxs(s);
    }
}

bool RVLayerListViewController::isRowDraggable(int row) const
{
    const auto p = processor();
    const int k = convertIndex(row);
    // Index 0, the base layer, cannot be dragged, nor can a row without a layer.
    return p && k > 0 && k < p->layers().size();
}

void RVLayerListViewController::dropRow(int from, int to)
{
    const auto p = processor();
    if (!p || from == to)
        return;
    // Rows are converted to layer indexes first, and the limits below apply to those.
    const int source = convertIndex(from);
    const int target = convertIndex(to);
    const int count = int(p->layers().size());
    // Both ends must be layers, and the bottom layer stays where it is.
    if (source <= 0 || source >= count || target <= 0 || target >= count)
        return;
    // The engine names the step.
    p->moveLayer(p->layers()[source], target);
}

void RVLayerListViewController::removeLayer(const RVLayerPtr& layer)
{
    const auto p = processor();
    if (!p || !layer || !p->canRemoveLayer(layer))
        return;   // the base layer stays
    RVEditImageScreenAction::layerRemoved().fire();
    sendMark(kMarkLayerDelete);
    p->removeLayer(layer);
    // Checked after the removal: if the removed layer was being edited, editing passes to the
    // layer that is active now.
    if (p->editedLayer() == layer)
        p->setEditedLayer(p->activeLayer());
}

// Removes the selected layers as a group, or the active layer when nothing is selected. Each one
// goes through removeLayer(), which may still refuse it.
void RVLayerListViewController::removeSelectedLayers()
{
    const auto p = processor();
    if (!p)
        return;
    if (m_selected.isEmpty()) {
        removeLayer(p->activeLayer());
        return;
    }
    const RVLayerList layers = p->layers();
    QList<int> selected = m_selected;
    std::sort(selected.begin(), selected.end());
    // Index 0 is the base layer: never removed, whatever the selection holds.
    int limit = selected.size() >= layers.size() ? selected.first() + 1 : selected.first();
    limit = std::max(limit, 1);
    RVLayerList doomed;
    // The layers themselves are collected before the first removal, from the highest index down.
    // Removals shift the indexes, and the list's notification clears m_selected.
    for (auto it = selected.rbegin(); it != selected.rend(); ++it)
        if (*it >= limit && *it < layers.size())
            doomed << layers[*it];
    // Returning here keeps an empty step out of the history.
    if (doomed.isEmpty())
        return;
    const auto h = mainModel() ? mainModel()->historyManager() : nullptr;
    if (h) {
        h->registerHistoryWithActionName(RVSLocalization::localizedStringForKey(QStringLiteral("Layers Deleted")));
        h->beginContinuousChange();   // one undo step for all of them
    }
    for (const RVLayerPtr& layer : doomed)
        removeLayer(layer);
    // Closes the change opened above. Without a history manager the layers are removed all the
    // same, just not grouped.
    if (h)
        h->endContinuousChange();
}

// Builds the menu for the whole selection when it holds more than one layer, otherwise for the
// layer of the given row. Indexes outside the current list are skipped. Callers must expect null,
// which comes back when the controller, the processor or the row's layer is absent.
QMenu* RVLayerListViewController::menuForRow(int row, QWidget* parent)
{
    const auto controller = menuController();
    const auto p = processor();
    const int k = convertIndex(row);
    if (!controller || !p || k < 0 || k >= p->layers().size())
        return nullptr;
    const RVLayerList all = p->layers();
    RVLayerList chosen;
    if (m_selected.size() > 1) {
        for (int i : m_selected)
            if (i >= 0 && i < all.size())
                chosen << all[i];
    } else {
        chosen << all[k];
    }
    return controller->contextMenuForLayers(chosen, parent);
}

void RVLayerListViewController::layerViewControllerShowMenu(RVLayerViewController* row, const QPoint& globalPosition)
{
    QMenu* menu = menuForRow(int(m_rows.indexOf(row)), row ? row->contentView() : nullptr);
    if (!menu)
        return;
    // popup() returns while the menu is still open, so the menu cannot be deleted here and deletes
    // itself on closing.
    menu->setAttribute(Qt::WA_DeleteOnClose);
    menu->popup(globalPosition);
}

void RVLayerListViewController::layerViewControllerClicked(RVLayerViewController* row, Qt::KeyboardModifiers modifiers)
{
    selectRow(int(m_rows.indexOf(row)), modifiers);
}

// Starts a drag that carries the row's number as text, which the drop branch of eventFilter()
// reads back. The row's own picture follows the pointer.
void RVLayerListViewController::layerViewControllerStartsDrag(RVLayerViewController* row)
{
    const int from = int(m_rows.indexOf(row));
    if (!isRowDraggable(from))
        return;
    auto* drag = new QDrag(row->contentView());
    auto* mime = new QMimeData;
    mime->setData(kRowMime, QByteArray::number(from));
    drag->setMimeData(mime);
    drag->setPixmap(row->contentView()->grab());
    // Runs until the drag ends, so the drop, and with it dropRow(), happens before this call
    // returns.
    drag->exec(Qt::MoveAction);
}

// Finds the visible row under a point on the screen. Rows not yet made, hidden rows and the space
// between rows give -1.
int RVLayerListViewController::rowAt(const QPoint& globalPosition) const
{
    for (int r = 0; r < m_rows.size(); ++r) {
        QWidget* w = m_rows[r] ? m_rows[r]->contentView() : nullptr;
        if (w && w->isVisible() && w->rect().contains(w->mapFromGlobal(globalPosition)))
            return r;
    }
    return -1;
}

bool RVLayerListViewController::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_rowsView) {
        if (event->type() == QEvent::DragEnter || event->type() == QEvent::DragMove) {
            // Qt's drag enter and drag move events derive from QDropEvent, so one cast serves
            // both.
            auto* drag = static_cast<QDropEvent*>(event);
            if (drag->mimeData()->hasFormat(kRowMime)) {
                // Qt delivers the drop only to a widget that has accepted the drag.
                drag->acceptProposedAction();
                return true;
            }
        }
        if (event->type() == QEvent::Drop) {
            auto* drop = static_cast<QDropEvent*>(event);
            // A foreign format is left to the widget's own handling.
            if (!drop->mimeData()->hasFormat(kRowMime))
                return false;
            const int from = drop->mimeData()->data(kRowMime).toInt();
            // The drop position is relative to the rows view, while rowAt() expects screen
            // coordinates.
            const int to = rowAt(m_rowsView->mapToGlobal(drop->position().toPoint()));
            if (to >= 0)   // a place without a layer takes no drop
                dropRow(from, to);
            drop->acceptProposedAction();
            return true;
        }
    }
    return RVViewController::eventFilter(watched, event);
}
