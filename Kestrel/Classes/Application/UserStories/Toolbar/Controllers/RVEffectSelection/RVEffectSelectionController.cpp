/*
 * Shows the filters of one category as a scrolling list, narrowed by the search text, and rebuilds
 * that list whenever something it depends on changes. Changes to the model, the layer, the
 * category, the search or the develop flag all end in reloadTable(), which asks m_model for rows
 * and makes a controller for each one shown. Validating the categories sets m_model's inputs
 * first, while a layer change only refreshes two flags before the reload. The category menu is
 * built on demand and dropped when the develop flag may have changed. Closing goes through the app
 * state, and the cleanup happens when the view receives its Hide event.
 */
#include "Controllers/RVEffectSelection/RVEffectSelectionController.h"

#include "Controllers/RVEffectSelection/RVEffectSelectionCellController.h"
#include "Controllers/RVEffectSelection/RVFiltersCatalogTooltip.h"

#include "Common/Controls/RVButton.h"
#include "Common/Menus/RVASuperMenu.h"
#include "Common/Menus/RVMenuStyles.h"
#include "RVCore/Protocols/RVEffectsProviderProtocol.h"
#include "RVCore/Protocols/RVImageProcessorProtocol.h"
#include "RVCore/Protocols/RVLayerProtocol.h"
#include "RVCore/RVCoreNotifications.h"
#include "Service/Protocols/RVAppStateNotifications.h"
#include "Service/Protocols/RVAppStateProtocol.h"
#include "Service/Services/RVUIConst.h"

#include "RVFoundation/RVLog.h"

#include <QEvent>
#include <QLabel>
#include <QTimer>
#include <QKeyEvent>
#include <QCursor>
#include <QHBoxLayout>
#include <QScrollArea>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QVBoxLayout>

RVEffectSelectionController::RVEffectSelectionController(QObject* parent) : RVViewController(parent) {}

// Row and header controllers are created without a parent, so Qt's object tree does not delete
// them and this destructor must. The debug model is held weakly and may already be gone; if it is
// still alive it must forget this listener, or it would later call a destroyed object.
RVEffectSelectionController::~RVEffectSelectionController()
{
    if (const auto debug = m_debugModel.lock())
        debug->removeListener(this);
    qDeleteAll(m_cellControllers);
    qDeleteAll(m_headers);
}

QWidget* RVEffectSelectionController::loadView()
{
    auto* view = new QWidget;
    view->setObjectName(QStringLiteral("RVEffectSelectionController"));
    view->setAttribute(Qt::WA_StyledBackground);
    view->setStyleSheet(QStringLiteral("#RVEffectSelectionController { background: rgba(77, 77, 77, 242); }"));
    auto* layout = new QVBoxLayout(view);
    layout->setContentsMargins(0, 8, 0, 0);
    layout->setSpacing(6);
    m_groupsMenuBtn = new RVButton(view);
    m_groupsMenuBtn->setObjectName(QStringLiteral("groupsMenuBtn"));
    m_groupsMenuBtn->setFixedHeight(22);
    m_tooltip = new RVFiltersCatalogTooltip(view, this);
    m_tooltip->tooltipBtn()->setFixedHeight(22);
    auto* top = new QHBoxLayout;
    top->setContentsMargins(0, 0, 8, 0);
    top->addWidget(m_groupsMenuBtn, 1);
    top->addWidget(m_tooltip->tooltipBtn());
    layout->addLayout(top);
    auto* searchFieldContainer = new QWidget(view);
    searchFieldContainer->setObjectName(QStringLiteral("searchFieldContainer"));
    auto* searchLayout = new QVBoxLayout(searchFieldContainer);
    searchLayout->setContentsMargins(8, 0, 8, 0);
    m_searchFieldController = new RVSearchFieldController(this, this);
    searchLayout->addWidget(m_searchFieldController->view());
    m_searchFieldController->searchField()->installEventFilter(this);
    layout->addWidget(searchFieldContainer);
    m_scroll = new QScrollArea(view);
    m_scroll->setObjectName(QStringLiteral("tableView"));
    m_scroll->setWidgetResizable(true);
    m_scroll->setFrameShape(QFrame::NoFrame);
    m_scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_table = new QWidget;
    m_table->setObjectName(QStringLiteral("tableContent"));
    m_tableLayout = new QVBoxLayout(m_table);
    m_tableLayout->setContentsMargins(0, 0, 0, 0);
    m_tableLayout->setSpacing(0);
    // This stretch stays the last item of the layout. It pushes a short list to the top, and
    // reloadTable() counts on it: rows are inserted before it, and clearing stops when one item is
    // left.
    m_tableLayout->addStretch(1);
    m_scroll->setWidget(m_table);
    layout->addWidget(m_scroll, 1);
    connect(m_groupsMenuBtn, &QAbstractButton::clicked, this, [this] { groupsMenu()->show(m_groupsMenuBtn); });
    // Scrolling moves rows under a pointer that may be standing still, so the highlight is worked
    // out again from the pointer's position instead of waiting for a mouse move.
    connect(m_scroll->verticalScrollBar(), &QScrollBar::valueChanged, this, [this] { adjustmentLayerCellSelectionHandler(); });
    connect(m_tooltip->tooltipBtn(), &QAbstractButton::toggled, this, [this] { tuneTooltipForSelectedCell(); });
    // Show and Hide events of the root view drive the focus, the reload and the search reset in
    // eventFilter().
    view->installEventFilter(this);
    return view;
}

void RVEffectSelectionController::viewDidLoad()
{
    m_favorites = RVFiltersCatalogModel::getFavoriteItems();
    validateGroupsMenuWithIndex(0);
    reloadTable();
}

// The order matters. The listener leaves the old debug model before the base class takes the new
// main model, and m_debugModel is replaced before the categories are validated, because validation
// reads the develop flag from it. A null model or state simply leaves no debug model to listen to.
// Category 0 is selected at the end, so a choice made for the previous model does not carry over.
void RVEffectSelectionController::setMainModel(const std::shared_ptr<RVMainModelProtocol>& model)
{
    if (const auto debug = m_debugModel.lock())
        debug->removeListener(this);
    RVViewController::setMainModel(model);
    const auto doc = model;
    const auto state = doc ? doc->appState() : nullptr;
    const auto debug = state ? state->debugModel() : nullptr;
    m_debugModel = debug;
    if (debug)
        debug->addListener(this);
    // The menu decides on its develop items only while it is being built, so it is dropped here
    // and made again on the next call of groupsMenu().
    m_groupsMenu.reset();
    validateCategoriesAndReload();
    selectFiltersCategory(0);
}

RVNotificationObserverList RVEffectSelectionController::notificationObserversForMainModel()
{
    RVNotificationObserverList records;
    const auto doc = mainModel();
    if (!doc)
        return records;
    // Both layer notifications can change whether the develop filter is offered and which name it
    // has. The flags are therefore refreshed before the rows are built from them.
    auto refresh = [this](const RVNotification&) {
        refreshLayerState();
        applySearchStringIfExists();
    };
    records << RVNotificationObserver::instanceWithTarget(this, refresh, kRVImageProcessorActiveLayerDidChange,
                                                          doc->imageProcessorSender())
            << RVNotificationObserver::instanceWithTarget(this, refresh, RVLayerDidChangeSublayersNotification, nullptr);
    // Any mode change but one out of a filter tuning mode hides the catalogue.
    const auto state = doc->appState();
    records << RVNotificationObserver::instanceWithTarget(
        this,
        [this](const RVNotification& n) {
            // The mode being left is what counts, not the one being entered: leaving 1005 keeps
            // the catalogue open, while leaving 1004, which is not in the list, hides it.
            static const QList<qint64> tuning{1001, 1002, 1003, 1005, 1006, 1009};
            // The model is asked for again on delivery. Capturing doc in the lambda would let the
            // observer keep the whole model alive.
            const auto d = mainModel();
            const auto s = d ? d->appState() : nullptr;
            // The notification's own record of the mode is preferred; the state's current mode is
            // the fallback, and 0 stands in when there is no state either. As 0 is not in the
            // list, that last case hides the catalogue.
            const qint64 from = n.userInfo.contains(kRVCurrentMode) ? n.userInfo.value(kRVCurrentMode).toLongLong()
                                                                      : (s ? qint64(s->currentMode()) : 0);
            if (!tuning.contains(from))
                hideCatalogue();
        },
        kRVTransitStartNotification, state ? state.get() : nullptr);
    return records;
}

// Copies two facts about the active layer into the model: whether its develop layer exists and is
// not hidden, and whether the layer is raw. A missing document, processor or layer makes both
// false. Nothing is redrawn here, so callers reload the table afterwards.
void RVEffectSelectionController::refreshLayerState()
{
    const auto doc = mainModel();
    const RVImageProcessorPtr processor = doc ? doc->imageProcessor() : nullptr;
    const RVLayerPtr active = processor ? processor->activeLayer() : nullptr;
    const RVLayerPtr develop = active ? active->developLayer() : nullptr;
    m_model.setActiveLayerHasVisibleDevelopLayer(develop && !develop->hidden());
    m_model.setActiveLayerIsRaw(active && active->isRaw());
}

// The effect tables and the develop flag must be set before validateCategories(), which builds the
// sections of All from them. Without a processor the effect list is empty, and only Favorites and
// Recent, which come from files, can still have rows.
void RVEffectSelectionController::validateCategoriesAndReload()
{
    const auto doc = mainModel();
    const RVImageProcessorPtr processor = doc ? doc->imageProcessor() : nullptr;
    m_model.setEffectsInfo(processor ? processor->effectsProvider().effectsInfo() : QVariantList());
    const auto debug = m_debugModel.lock();
    m_model.setShowDevelopFilters(debug && debug->showDevelopFilters());
    refreshLayerState();
    m_model.validateCategories();
    reloadTable();
}

void RVEffectSelectionController::debugModelDidChangeShowDevelopFiltersFlag(RVCorDebugModel*)
{
    m_groupsMenu.reset();
    validateCategoriesAndReload();
}

// Builds the menu on first use and keeps it until it is reset. The loop runs over the ids from 0
// up to and including Develop, so a category with a higher id would not get an item unless the
// bound is raised too.
RVASuperMenu* RVEffectSelectionController::groupsMenu()
{
    if (!m_groupsMenu) {
        m_groupsMenu = std::make_unique<RVASuperMenu>();
        m_groupsMenu->setSettings(RVSuperMenuSettingsApplicationStyle::applicationStyle());
        // The close callback holds a guarded pointer, because the button belongs to the view and
        // can be deleted while the menu still exists.
        QPointer<RVButton> button = m_groupsMenuBtn;
        m_groupsMenu->setCloseCallback([button] {
            if (button)
                button->setPushed(false);
        });
        const auto debug = m_debugModel.lock();
        const bool develop = debug && debug->showDevelopFilters();
        for (std::uint64_t c = 0; c <= RVFiltersCatalogModel::Develop; ++c) {
            if (c == RVFiltersCatalogModel::MenuSeparator) {
                m_groupsMenu->addItem(RVAppStyleMenuItem::separatorItem());
                continue;
            }
            if (!develop && (c == RVFiltersCatalogModel::Corvane2019 || c == RVFiltersCatalogModel::Develop))
                continue;
            // The id is captured by value, so each item selects its own category whatever the loop
            // variable became later.
            auto* item = RVAppStyleMenuItem::itemWithTitle(RVFiltersCatalogModel::categoryNameForId(c),
                                                           [this, c](RVSuperMenuItem*) { selectFiltersCategory(c); });
            item->setTag(qint64(c));
            m_groupsMenu->addItem(item);
        }
        // A category chosen before the menu existed could not be ticked then, so the tick is set
        // now.
        validateGroupsMenuWithIndex(m_selectedFiltersCategory);
    }
    return m_groupsMenu.get();
}

// Keeps the button's title and the menu's tick in step. It can run before the view or the menu
// exists, since each half is skipped when its object is missing. Separators are passed over
// because they carry no category tag.
void RVEffectSelectionController::validateGroupsMenuWithIndex(std::uint64_t category)
{
    if (m_groupsMenuBtn)
        m_groupsMenuBtn->setText(RVFiltersCatalogModel::categoryNameForId(category));
    if (!m_groupsMenu)
        return;
    for (RVSuperMenuItem* item : m_groupsMenu->itemArray())
        if (!item->isSeparatorItem())
            item->setState(std::uint64_t(item->tag()) == category);
}

// The new category is stored before the reload, which reads it. The search text is left alone, so
// it goes on narrowing the newly chosen category. Favourites are read from disk again so that the
// rows get current marks.
void RVEffectSelectionController::selectFiltersCategory(std::uint64_t category)
{
    validateGroupsMenuWithIndex(category);
    m_favorites = RVFiltersCatalogModel::getFavoriteItems();
    m_selectedFiltersCategory = category;
    applySearchStringIfExists();
}

QString RVEffectSelectionController::searchText()
{
    return m_searchFieldController ? m_searchFieldController->searchField()->text() : QString();
}

// Without a loaded view there is no table to fill; viewDidLoad() makes the first reload with the
// category and text of that moment.
void RVEffectSelectionController::applySearchStringIfExists()
{
    if (!isViewLoaded())
        return;
    reloadTable();
}

// Looks in the cached list, not in the file, so the answer is as fresh as the last time
// m_favorites was read or saved.
bool RVEffectSelectionController::isFavorite(const QString& identifier) const
{
    for (const QVariant& f : m_favorites)
        if (f.toMap().value(QStringLiteral("Identifier")).toString() == identifier)
            return true;
    return false;
}

// The cached list changes only after the file was written, so a failed save leaves the old
// favourites in force. Rows already on show are not updated from here.
void RVEffectSelectionController::setFavoriteItems(const QVariantList& items)
{
    if (RVFiltersCatalogModel::setFavoriteItems(items))
        m_favorites = items;
}

// Returns the row controller stored for the identifier, or makes one and stores it, then sets its
// model, identifier and favourite mark again in either case. It does not put the row into the
// table. The next reloadTable() schedules the controller for deletion, so callers should not hold
// the pointer beyond that.
RVEffectSelectionCellController* RVEffectSelectionController::effectSelectionCellControllForLayerIdentifier(const QString& identifier)
{
    RVEffectSelectionCellController* cell = m_cellControllers.value(identifier);
    if (!cell) {
        cell = new RVEffectSelectionCellController;
        m_cellControllers.insert(identifier, cell);
    }
    cell->setMainModel(mainModel());
    cell->setMainPopoverController(this);
    cell->setLayerIdentifier(identifier);
    cell->setFavotireEnabled(isFavorite(identifier));
    cell->updateEnabledState();
    return cell;
}

// A row that is let go clears the selection only if it is still the selected one. When the pointer
// moves from A to B and B reports first, the late report from A leaves B selected.
void RVEffectSelectionController::cellSelectionDidChange(RVEffectSelectionCellController* cell, bool selected)
{
    if (selected)
        m_selectedCell = cell;
    else if (cell == m_selectedCell)
        m_selectedCell = nullptr;
    tuneTooltipForSelectedCell();
}

// The tooltip gets a view only for a selected row that is in the current list and has its view
// loaded, and a record only if one was kept for that row. In other cases it is given nothing to
// point at or describe.
void RVEffectSelectionController::tuneTooltipForSelectedCell()
{
    if (!m_tooltip)
        return;
    RVEffectSelectionCellController* cell = m_selectedCell;
    std::optional<QVariantMap> record;
    if (cell && m_visibleCells.contains(cell) && m_shownRecords.contains(cell->layerIdentifier()))
        record = m_shownRecords.value(cell->layerIdentifier());
    m_tooltip->tune(cell && m_visibleCells.contains(cell) && cell->isViewLoaded() ? cell->view() : nullptr, record);
}

void RVEffectSelectionController::adjustmentLayerCellSelectionHandler()
{
    if (!m_table)
        return;
    const QPoint pointer = QCursor::pos();
    RVEffectSelectionCellController* under = nullptr;
    for (RVEffectSelectionCellController* cell : std::as_const(m_visibleCells))
        if (cell->isViewLoaded() && cell->view()->isVisible()
            && cell->view()->rect().contains(cell->view()->mapFromGlobal(pointer)))
            under = cell;
    // The other rows are let go before the one under the pointer is highlighted, so the last
    // selection reported is the new row and the tooltip ends up on it.
    for (RVEffectSelectionCellController* cell : std::as_const(m_visibleCells))
        if (cell != under)
            cell->setSelect(false);
    if (under)
        under->setSelect(true);
}

// Throws the whole list away and builds it again from the model, using the current category and
// search text. It does nothing until loadView() has made the layout.
void RVEffectSelectionController::reloadTable()
{
    if (!m_tableLayout)
        return;
    m_selectedCell = nullptr;
    if (m_tooltip)
        m_tooltip->tune(nullptr, std::nullopt);
    // Rows are made again for every shown list. A row may be adding its filter right now (the
    // addition changes the layer, which reloads the list): rows go once control returns.
    m_visibleCells.clear();
    // Deleting a layout item does not delete the widget it holds, so the row views are dealt with
    // separately below. The one item left is the trailing stretch.
    while (m_tableLayout->count() > 1)
        delete m_tableLayout->takeAt(0);
    for (QObject* row : QList<QObject*>(m_cellControllers.begin(), m_cellControllers.end()) + m_headers) {
        if (auto* controller = qobject_cast<RVSViewController*>(row); controller && controller->isViewLoaded()) {
            // The table holds the row's view, so its controller would leave it behind.
            controller->view()->hide();
            controller->view()->deleteLater();
        }
        row->deleteLater();
    }
    // The old controllers still exist until their deferred deletion. Emptying the hash makes the
    // loop below create new ones instead of finding those about to go.
    m_cellControllers.clear();
    m_headers.clear();
    m_shownRecords.clear();
    int position = 0;
    bool firstHeader = true;
    for (const RVFiltersCatalogModel::Row& row : m_model.rowsForCategory(m_selectedFiltersCategory, searchText())) {
        if (!row.record) {
            auto* header = new RVFiltersCatalogSectionHeaderController(
                RVFiltersCatalogModel::categoryNameForId(row.category), !firstHeader);
            firstHeader = false;
            m_headers << header;
            m_tableLayout->insertWidget(position++, header->view());
            continue;
        }
        const QString identifier = row.record->value(QStringLiteral("Identifier")).toString();
        // Rows are keyed by identifier, so a filter listed in two sections of All appears once,
        // under the first of them.
        if (m_cellControllers.contains(identifier))
            continue;
        m_shownRecords.insert(identifier, *row.record);
        RVEffectSelectionCellController* cell = effectSelectionCellControllForLayerIdentifier(identifier);
        // Stored records keep the name they were shown with; an unknown filter shows that name.
        const QString name = m_model.adjustmentLayerNameForIdentifier(identifier);
        cell->setItemName(name.isEmpty() ? row.record->value(QStringLiteral("Name")).toString() : name);
        m_visibleCells << cell;
        m_tableLayout->insertWidget(position++, cell->view());
    }
    QPointer<RVEffectSelectionController> self(this);
    // New rows get their final places from the layout after control returns, so their positions
    // are read a little later. Each reload starts its own timer, and quick typing can therefore
    // log several lists.
    QTimer::singleShot(150, this, [self] {
        if (self)
            self->logShownRows();
    });
}

void RVEffectSelectionController::logShownRows()
{
    // Where the rows are on the screen, for reading a session's log.
    if (!isViewLoaded() || !view()->isVisible())
        return;
    // A 240 by 26 row whose top left corner is at 100,200 on the screen is written as [100,200
    // 240x26].
    auto box = [](QWidget* w) {
        const QRect r(w->mapToGlobal(QPoint(0, 0)), w->size());
        return QStringLiteral("[%1,%2 %3x%4]").arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height());
    };
    QStringList rows{QStringLiteral("search field %1").arg(box(m_searchFieldController->searchField()))};
    for (RVEffectSelectionCellController* cell : std::as_const(m_visibleCells))
        rows << QStringLiteral("%1 %2").arg(cell->lblItemName()->text(), box(cell->view()));
    RV_LOG_DEBUG(QStringLiteral("catalogue rows: ") + rows.join(QStringLiteral("; ")));
}

// Any edit moves the list to All, and so does emptying the field. The category is set directly
// instead of through selectFiltersCategory(), which would also read the favourites file on each
// keystroke.
void RVEffectSelectionController::searchFieldTextDidChange(RVSearchField*)
{
    if (m_selectedFiltersCategory != RVFiltersCatalogModel::All) {
        m_selectedFiltersCategory = RVFiltersCatalogModel::All;
        validateGroupsMenuWithIndex(RVFiltersCatalogModel::All);
    }
    applySearchStringIfExists();
}

// Handles the same closing actions when they arrive as named commands instead of key events; other
// commands are refused with false.
bool RVEffectSelectionController::searchFieldDoCommandBySelector(RVSearchField*, const QString& command)
{
    if (command == u"cancelOperation:" || command == u"toggleFilterCatalog:") {
        hideCatalogue();
        return true;
    }
    return false;
}

// Only the flag in the app state is changed. The widget is not touched here, and the search and
// tooltip are reset once its Hide event arrives.
void RVEffectSelectionController::hideCatalogue()
{
    const auto doc = mainModel();
    if (const auto state = doc ? doc->appState() : nullptr)
        state->setFilterCatalogVisible(false);
}

bool RVEffectSelectionController::eventFilter(QObject* watched, QEvent* event)
{
    // Command-L, the catalogue's own key, and Escape close it from the search field.
    if (m_searchFieldController && watched == m_searchFieldController->searchField() && event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        // On macOS Qt reports the Command key as ControlModifier. The L test accepts further
        // modifiers held with it, while Escape counts only when pressed alone.
        if ((key->key() == Qt::Key_L && (key->modifiers() & Qt::ControlModifier))
            || (key->key() == Qt::Key_Escape && key->modifiers() == Qt::NoModifier)) {
            hideCatalogue();
            return true;
        }
    }
    if (watched == view()) {
        // m_wasVisible pairs the events: a second Show without a Hide between them neither reloads
        // the list nor takes the focus again.
        if (event->type() == QEvent::Show && !m_wasVisible) {
            m_wasVisible = true;
            m_favorites = RVFiltersCatalogModel::getFavoriteItems();
            applySearchStringIfExists();
            m_searchFieldController->searchField()->setFocus(Qt::OtherFocusReason);
        } else if (event->type() == QEvent::Hide && m_wasVisible) {
            m_wasVisible = false;
            RV_LOG_DEBUG(QStringLiteral("filter catalogue hidden"));
            if (m_tooltip)
                m_tooltip->tune(nullptr, std::nullopt);
            // Hiding clears the search; the list follows when it shows again (a hide may come
            // from the window going away, when nothing is rebuilt).
            const QSignalBlocker blocker(m_searchFieldController->searchField());
            // With the field's signals blocked, clearing it announces no text change, so the
            // chosen category is kept instead of being switched to All.
            m_searchFieldController->searchField()->clear();
        }
    }
    return RVViewController::eventFilter(watched, event);
}
