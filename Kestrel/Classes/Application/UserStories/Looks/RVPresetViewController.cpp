/*
 * Runs the looks panel: a group button, a settings menu and a strip of look cells whose click
 * applies a look to the active layer. setPresetGroupIndex corrects and stores a group index,
 * rebuildList turns it into looks, and fillCells binds these to reused cells. Store notifications
 * and view model callbacks enter through groupCountCheck, revalidateActiveLayer, markCells and
 * their neighbours. Group indexes are counted against the m_groups snapshot, so it has to be
 * reloaded before an index is resolved after a store change. The thumbnail manager, made with the
 * first model, decides when the cells get new models to render.
 */
#include "RVPresetViewController.h"

#include "Common/Classes/RVAnalyticsEvents/RVTrackUserAction.h"

#include "RVPresetCreationWindow.h"
#include "RVPresetGroupIndex.h"
#include "RVPresetGroupSelectionController.h"
#include "RVPresetGroupView.h"
#include "RVPresetPackImport.h"
#include "RVCore/Protocols/RVHistoryManagerProtocol.h"
#include "RVCore/Protocols/RVImageProcessorProtocol.h"
#include "RVCore/Protocols/RVLayerProtocol.h"
#include "RVCore/Protocols/RVPresetModelProtocol.h"
#include "RVCore/RVCoreNotifications.h"
#include "RVCore/RVPresetConstants.h"
#include "RVCore/RVPresetHelpers.h"
#include "RVCore/RVPresetModel.h"
#include "RVCore/RVPresetService.h"
#include "RVFoundation/RVLog.h"
#include "RVFoundation/RVUserDefaults.h"
#include "RVServices/RVSLocalization.h"
#include "RVServices/RVStatistics.h"
#include "RVServices/RVServiceUtils.h"
#include "Application/UserStories/Option/Controllers/RVOptionBarKit.h"
#include "Common/Helpers/GXCommon.h"
#include "Common/Menus/RVASuperMenu.h"
#include "Common/Menus/RVMenuStyles.h"
#include "Service/Looks/RVImageCache.h"

#include <QEvent>
#include <QCryptographicHash>
#include <QDataStream>
#include <QFileDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>

namespace {
constexpr QSizeF kThumbnailSize(340, 230);
QString loc(const char* key) { return RVSLocalization::localizedStringForKey(QString::fromUtf8(key)); }
// The text with its "%@" places filled in order.
QString filled(QString text, const QStringList& values)
{
    // Each value takes the first place still open, so order matters: "%@ in %@" with {A, B} gives
    // "A in B". Values beyond the last place are dropped.
    for (const QString& value : values) {
        const int at = text.indexOf(QStringLiteral("%@"));
        if (at < 0)
            break;
        text.replace(at, 2, value);
    }
    return text;
}
} // namespace

RVPresetViewController::RVPresetViewController(QObject* parent)
    : RVViewController(parent), m_viewModel(std::make_unique<RVPresetViewModel>())
{
    m_viewModel->setObserver(this);
    auto& center = RVNotificationCenter::defaultCenter();
    m_storeRegistrations.push_back(center.observe(RVPresetPackImport::kRVPresetPackDidAddNotification, nullptr, [this](const RVNotification& n) {
        // The new pack's own group is shown.
        reloadGroups();
        const int64_t index = RVPresetGroupIndex::indexForGroupIdentifier(n.userInfo.value(QStringLiteral("groupIdentifier")).toString(), m_groups);
        // -1 is no group's index, so the setter can't take the request for the group already
        // shown. Without it a new pack that lands on the current number would not be drawn.
        m_presetGroupIndex = -1;
        // When the identifier isn't among the reloaded groups, the first listed group is shown
        // instead.
        setPresetGroupIndex(index >= 0 ? index : RVPresetGroupIndex::kFirstGroup);
    }));
    m_storeRegistrations.push_back(center.observe(RVPresetPackImport::kRVAddPresetNotification, nullptr, [this](const RVNotification&) {
        reloadGroups();
        rebuildList();
    }));
    m_storeRegistrations.push_back(center.observe(RVPresetPackImport::kRVRemovePresetNotification, nullptr, [this](const RVNotification&) {
        groupCountCheck();
    }));
}

RVPresetViewController::~RVPresetViewController()
{
    // Detached first so that no view model callback reaches a panel being torn down. In the loop
    // below, a cell that already went with its view reads as null through its QPointer, and
    // deleting null does nothing.
    m_viewModel->setObserver(nullptr);
    // The view may outlive its controller inside the window: its cells go first, since they call
    // the panel and render through its generator.
    for (const QPointer<RVPresetCellController>& cell : std::as_const(m_cells))
        delete cell.data();
    m_cells.clear();
    // Released after the cells, because their models were given a plain pointer to it.
    m_thumbnailManager.reset();
}

QWidget* RVPresetViewController::loadView()
{
    auto* root = new QWidget;
    root->setObjectName(QStringLiteral("RVPresetView"));
    root->setAutoFillBackground(true);
    root->setStyleSheet(QStringLiteral("#RVPresetView { background: #242424; }"));
    auto* layout = new QHBoxLayout(root);
    layout->setContentsMargins(6, 2, 6, 2);
    auto* side = new QVBoxLayout;
    m_groupButton = new RVPresetGroupView(root);
    m_groupButton->setObjectName(QStringLiteral("groupButton"));
    m_groupButton->setToolButtonStyle(Qt::ToolButtonTextOnly);
    m_groupButton->setFixedWidth(118);
    m_groupButton->setStyleSheet(QStringLiteral("QToolButton { color: white; background: #333; border: 1px solid #444; padding: 4px; }"));
    connect(m_groupButton, &QToolButton::clicked, this, [this] { groupAction(); });
    // The root's own show event arrives in eventFilter, which logs the control boxes at that
    // point.
    root->installEventFilter(this);
    m_settingsButton = new QToolButton(root);
    m_settingsButton->setObjectName(QStringLiteral("presetSettingsButton"));
    m_settingsButton->setText(loc("Looks") + QStringLiteral(" ⚙"));
    m_settingsButton->setPopupMode(QToolButton::InstantPopup);
    m_settingsButton->setFixedWidth(118);
    m_settingsButton->setStyleSheet(m_groupButton->styleSheet());
    auto* settings = new QMenu(m_settingsButton);
    settings->setObjectName(QStringLiteral("presetSettingsMenu"));
    QAction* save = settings->addAction(loc("Save Current Edit as Look..."), this, [this] { createPresetFromActiveLayer(); });
    settings->addAction(loc("Import Look Pack..."), this, [this] { importPresetPack(); });
    QAction* overlay = settings->addAction(loc("Overlay Look on a New Layer"), this, [this] { m_viewModel->reactionOverlayPresetButton(); });
    // The enabled states are worked out each time the menu opens, since the active layer and the
    // selected look change without the menu being told. An overlay needs a processor that can take
    // one more layer as well as a selected look.
    connect(settings, &QMenu::aboutToShow, this, [this, save, overlay] {
        const auto processor = m_viewModel->imageProcessor();
        save->setEnabled(activeLayer() != nullptr);
        overlay->setEnabled(processor && processor->canAddNewLayers() && !m_viewModel->selectedPresetUUID().isEmpty());
    });
    m_settingsButton->setMenu(settings);
    side->addWidget(m_groupButton);
    side->addWidget(m_settingsButton);
    side->addStretch();
    layout->addLayout(side);

    m_scroll = new QScrollArea(root);
    m_scroll->setObjectName(QStringLiteral("presetsStrip"));
    m_scroll->setFrameShape(QFrame::NoFrame);
    m_scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // The scroll area leaves the strip's size alone; fillCells sets its width from the number of
    // looks, and the scroll range follows from that.
    m_scroll->setWidgetResizable(false);
    m_scroll->setStyleSheet(QStringLiteral("QScrollArea { background: #242424; } QScrollBar:horizontal { height: 6px; }"));
    m_strip = new QWidget;
    m_strip->setStyleSheet(QStringLiteral("background: #242424;"));
    m_stripLayout = new QHBoxLayout(m_strip);
    m_stripLayout->setContentsMargins(0, 0, 0, 0);
    m_stripLayout->setSpacing(5);
    // The closing stretch keeps the cells to the left. fillCells inserts a cell at its own
    // position, which lies before the stretch.
    m_stripLayout->addStretch();
    m_scroll->setWidget(m_strip);
    connect(m_scroll->horizontalScrollBar(), &QScrollBar::valueChanged, this,
            [](int x) { RV_LOG_DEBUG(QStringLiteral("looks strip scrolled to %1").arg(x)); });
    layout->addWidget(m_scroll, 1);
    // Shares the strip's place in the layout: setPresets shows one of the two at a time, this
    // label when the group has no looks.
    m_alertTextField = new QLabel(root);
    m_alertTextField->setStyleSheet(QStringLiteral("color: #999;"));
    m_alertTextField->hide();
    layout->addWidget(m_alertTextField, 1);
    return root;
}

bool RVPresetViewController::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::Show && watched == view())
        RVOptionBarKit::logControlBoxesWhenShown(view(), QStringLiteral("looks panel"));
    return RVViewController::eventFilter(watched, event);
}

RVLayerPtr RVPresetViewController::activeLayer() const
{
    // Null stands for a missing processor as well as for a missing active layer, so callers need
    // only one test.
    const auto processor = m_viewModel->imageProcessor();
    return processor ? processor->activeLayer() : nullptr;
}

void RVPresetViewController::setMainModel(const std::shared_ptr<RVMainModelProtocol>& model)
{
    RVViewController::setMainModel(model);
    (void)view();
    // Compared before the view model takes the new model, as afterwards the two would be equal.
    // The view is asked for above so that the widgets exist by the time rebuildList runs, which
    // returns at once without a group button.
    const bool changed = model != m_viewModel->mainModel();
    m_viewModel->setMainModel(model);
    // Setting the same model again leaves the shown group and the selected look as they are.
    if (!changed)
        return;
    // Made once and kept for later models. It has to exist before the group is set, because the
    // cell models built on the way take a pointer to it.
    if (!m_thumbnailManager)
        m_thumbnailManager = std::make_unique<RVThumbnailManager>(this);
    // Start-up: the remembered group (4 + the pack groups when none is).
    reloadGroups();
    const QVariant stored = RVUserDefaults::standard().value(RVPresetGroupIndex::kSelectedIndexKey);
    int64_t wanted = stored.isValid() ? stored.toLongLong() : RVPresetGroupIndex::defaultIndex(m_groups);
    if (m_viewModel->isFromOnboarding())
        wanted = RVPresetGroupIndex::kFirstGroup;   // right after onboarding, the first group
    // The look selected under the former model is dropped before the rebuild, so fillCells doesn't
    // mark a cell by it.
    m_viewModel->selectPreset(nullptr);
    m_presetGroupIndex = -1;
    setPresetGroupIndex(wanted);
    // Runs after the remembered group is set, so the active layer's look has the last word: when
    // it has one, its group replaces the remembered group, in the defaults as well.
    revalidateActiveLayer();
}

void RVPresetViewController::reloadGroups()
{
    // Replaces only the snapshot. The shown index and the cells still belong to the former list
    // until the caller resolves the index again and rebuilds.
    m_groups = RVPresetService::loadGroups();
}

void RVPresetViewController::setPresetGroupIndex(int64_t index)
{
    if (index == RVPresetGroupIndex::kGetMore)
        return;   // a link, never a listed group
    // The request is corrected against the current groups first, so what is compared, stored and
    // shown is the corrected index and not the raw one.
    const int64_t valid = RVPresetGroupIndex::validIndex(index, m_groups, RVPresetGroupIndex::kAll);
    if (valid == m_presetGroupIndex)
        return;
    m_presetGroupIndex = valid;
    // setMainModel reads this value back to open the panel on the same group.
    RVUserDefaults::standard().setValue(RVPresetGroupIndex::kSelectedIndexKey, qint64(valid));
    rebuildList();
}

void RVPresetViewController::selectGroupByIdentifier(const QString& identifier)
{
    // An identifier that isn't among the groups gives a negative index and leaves the shown group
    // alone.
    const int64_t index = RVPresetGroupIndex::indexForGroupIdentifier(identifier, m_groups);
    if (index >= 0)
        setPresetGroupIndex(index);
}

void RVPresetViewController::groupAction()
{
    if (m_groupsPopover) {
        // A second click only closes the picker.
        m_groupsPopover->closePopover();
        return;
    }
    // Loaded just before the picker opens: the picker answers with an index, which is then
    // resolved against m_groups, so both must hold the same list.
    reloadGroups();
    auto* picker = new RVPresetGroupSelectionController;
    picker->setGroups(m_groups);
    picker->setSelectedIndex(m_presetGroupIndex);
    // The picker's callbacks can run after this controller has gone, so they hold a guarded
    // pointer and test it before use.
    QPointer<RVPresetViewController> self(this);
    picker->setSelectionCallback([self](int64_t index) {
        if (!self)
            return;
        if (index == RVPresetGroupIndex::kGetMore) {
            self->openGetMorePresets();
        } else {
            self->setPresetGroupIndex(index);
            // The title is read from m_presetGroupIndex after the setter has run, so the event
            // names the group in fact shown, even where the index was corrected.
            RVEditImageScreenAction::presetCategorySelectied(
                RVPresetGroupIndex::titleForIndex(self->m_presetGroupIndex, self->m_groups)).fire();
        }
        if (self->m_groupsPopover)
            self->m_groupsPopover->closePopover();
    });
    picker->setDeleteCallback([self](int64_t index) {
        // After the click has returned: the alert closes the popover, which takes the picker.
        QMetaObject::invokeMethod(self.data(), [self, index] {
            if (self)
                self->deleteGroupAtIndex(index);
        }, Qt::QueuedConnection);
    });
    picker->setGroupImageProvider([self](const RVPresetGroupPtr& group, std::function<void(const QImage&)> deliver) {
        if (self)
            self->renderGroupImage(group, std::move(deliver));
    });
    picker->reloadData();
    QWidget* window = view()->window();
    // Leaves 250 pixels of the window free: in a window 900 pixels high the picker gets a maximum
    // of 650.
    picker->configureWithMaxHeight(window->height() - 250);
    auto* popover = new RVASuperPopoverController(picker, window);
    popover->setParent(this);
    GXCommon::setupPopoverController(popover, RVSuperMenuSettingsApplicationStyle::popoverWithPresetsStyleSettings());
    popover->setBlocksMouseMoveEventsForOtherWindows(false);
    popover->setShowsArrowCursor(true);
    m_groupsPopover = popover;
    popover->setCloseCallback([self, popover] {
        // Cleared only while it still names this popover, so a callback arriving late can't drop a
        // newer one. groupAction relies on the null to know that no picker is open.
        if (self && self->m_groupsPopover == popover)
            self->m_groupsPopover = nullptr;
        // The group images still rendering are for this picker only.
        if (self)
            self->m_groupImageModels.clear();
        // This runs from within the popover's own closing, often started by a click in its picker,
        // so the deletion waits for the event loop.
        popover->deleteLater();
    });
    // A sideways swipe over the picker scrolls the strip behind it.
    picker->scrollView()->setNextResponder(m_scroll->viewport());
    popover->presentPopover(QRectF(m_groupButton->rect()), m_groupButton, RVPopoverArrowDown, true);
    RVOptionBarKit::logControlBoxesWhenShown(picker->view(), QStringLiteral("look groups"));
}

RVPresetGroupSelectionController* RVPresetViewController::groupPicker() const
{
    // Null while no picker is open, and also if the popover holds some other kind of controller.
    return m_groupsPopover ? qobject_cast<RVPresetGroupSelectionController*>(m_groupsPopover->contentViewController()) : nullptr;
}

void RVPresetViewController::openGetMorePresets()
{
    QString link = RVServiceUtils::externalPropertyForKey(QStringLiteral("RVPresetPopUpMorePresets"));
    // The second property is asked for only when the first is empty.
    if (link.isEmpty())
        link = RVServiceUtils::externalPropertyForKey(QStringLiteral("RVLoadImageMorePresets"));
    if (!GXCommon::openLink(link))
        RV_LOG(RVLogLevel::Warning, QStringLiteral("looks: no web address to get more looks"));
}

void RVPresetViewController::renderGroupImage(const RVPresetGroupPtr& group, std::function<void(const QImage&)> deliver)
{
    // A group without artwork shows the open photo with its first look, like the strip does; the
    // strip's cache key is shared, so a look already shown there costs nothing.
    const auto presets = RVPresetService::sortedPresetsByDefault(RVPresetService::loadPresetsFromGroupIdentifier(group->identifier()));
    // On this path deliver is not called at all, so a caller must not count on an answer for each
    // group.
    if (presets.isEmpty() || !m_thumbnailManager)
        return;
    auto model = std::make_shared<RVPresetCellViewModel>(presets.first(), cacheKeyForPreset(presets.first()), kThumbnailSize,
                                                         m_thumbnailManager.get());
    // The callback is stored in the model itself. A shared pointer in it would let the model keep
    // itself alive, so it holds a weak one.
    std::weak_ptr<RVPresetCellViewModel> weak = model;
    model->setOnImage([weak, deliver = std::move(deliver)] {
        if (const auto m = weak.lock())
            deliver(m->renderedImage());
    });
    // This list keeps the model alive while it renders, as the local pointer ends with this
    // method. Closing the popover empties the list, and a picture for a model that has gone is
    // then dropped by the weak lock.
    m_groupImageModels.push_back(model);
    model->renderThumbnail();
}

void RVPresetViewController::deleteGroupAtIndex(int64_t index)
{
    if (m_groupsPopover)
        m_groupsPopover->closePopover();
    const auto without = RVPresetGroupIndex::groupsWithoutCustom(m_groups);
    // Listed groups start at kFirstGroup: that index is position 0, and kFirstGroup + 2 is
    // position 2. Lower indexes give a negative position and are turned away below. The positions
    // count in the list without the custom group, as they do in rebuildList and groupCountCheck.
    const int64_t position = index - RVPresetGroupIndex::kFirstGroup;
    if (position < 0 || position >= without.size())
        return;
    const RVPresetGroupPtr group = without[int(position)];
    QMessageBox box(QMessageBox::Warning, QString(), QStringLiteral("%1 '%2'?").arg(loc("Are you sure you want to remove"), group->name()),
                    QMessageBox::NoButton, view()->window());
    const QString product = loc("Corvane");
    box.setInformativeText(filled(loc("The collection and all of the %@ looks will be removed."), {product}) + QLatin1Char('\n')
                           + filled(loc("You can always add these %@ looks again by moving .%@ over the %@ icon."),
                                    {product, RVPresetConstants::presetPackFileExtension(), RVServiceUtils::applicationName()}));
    box.setStyleSheet(QStringLiteral("QMessageBox { background: #2b2b2b; } QLabel { color: #e0e0e0; }"));
    QPushButton* yes = box.addButton(loc("Yes"), QMessageBox::AcceptRole);
    box.addButton(loc("Cancel"), QMessageBox::RejectRole);
    box.setDefaultButton(yes);
    RV_LOG_DEBUG(QStringLiteral("looks: asking to remove the group %1").arg(group->name()));
    box.exec();
    // Cancelling or closing the box leaves the group alone. The store is asked to delete only
    // after Yes, and the panel reloads only if the store reports success.
    if (box.clickedButton() == static_cast<QAbstractButton*>(yes) && RVPresetService::deleteGroup(group))
        groupCountCheck();
}

void RVPresetViewController::groupCountCheck()
{
    // Groups appear and go anywhere in the store's order: the shown group is found again by its
    // identifier, so adding or deleting another group keeps it selected.
    const auto before = RVPresetGroupIndex::groupsWithoutCustom(m_groups);
    const int64_t position = m_presetGroupIndex - RVPresetGroupIndex::kFirstGroup;
    // Read before reloadGroups, while the index and the list still belong together. An index
    // outside the listed groups leaves this empty, and such an index is kept as it is.
    const QString shown = position >= 0 && position < before.size() ? before[int(position)]->identifier() : QString();
    const int64_t oldCount = m_groups.size();
    reloadGroups();
    int64_t index = shown.isEmpty() ? m_presetGroupIndex : RVPresetGroupIndex::indexForGroupIdentifier(shown, m_groups);
    // A known identifier that is no longer found means the shown group itself was removed. The new
    // index is then derived from the old one and the two counts, which is why oldCount is taken
    // before the reload.
    if (index < 0)
        index = RVPresetGroupIndex::shiftedIndex(m_presetGroupIndex, oldCount, m_groups.size());
    // Needed even when the number stays the same: with position 3 shown and position 5 deleted,
    // the index doesn't change, yet the cells must be bound to the looks of the reloaded groups.
    m_presetGroupIndex = -1;
    setPresetGroupIndex(index);
}

void RVPresetViewController::rebuildList()
{
    // Store notifications are observed from the constructor on, so one can arrive before loadView
    // has made the button.
    if (!m_groupButton)
        return;
    // A picture still loading has no thumbnails to give: the list is built once it has loaded.
    if (const auto processor = m_viewModel->imageProcessor(); processor && !processor->isLoaded() && !processor->isInvalid())
        return;
    // Group names are shown as they are: "&" is no mnemonic here.
    m_groupButton->setText(RVPresetGroupIndex::titleForIndex(m_presetGroupIndex, m_groups).replace(QLatin1Char('&'), QStringLiteral("&&"))
                           + QStringLiteral(" ▾"));
    // A look pack's button carries the delete badge, which asks before removing the pack.
    const auto without = RVPresetGroupIndex::groupsWithoutCustom(m_groups);
    const int64_t position = m_presetGroupIndex - RVPresetGroupIndex::kFirstGroup;
    const bool pack = position >= 0 && position < without.size() && RVPresetGroupIndex::isPackGroup(without[int(position)]);
    // The badge hands this tag to the callback set below, where it is used as a group index, so it
    // is renewed on each rebuild.
    m_groupButton->setTag(m_presetGroupIndex);
    QPointer<RVPresetViewController> self(this);
    // A group that isn't a pack gets an empty callback, which also hides a badge that is showing
    // at the moment.
    m_groupButton->setDeleteCallback(!pack ? RVPresetGroupView::DeleteCallback() : [self](int64_t index) {
        // After the click has returned: the alert and the rebuild replace the button's state.
        QMetaObject::invokeMethod(self.data(), [self, index] {
            if (self)
                self->deleteGroupAtIndex(index);
        }, Qt::QueuedConnection);
    });
    const QList<RVPresetModelPtr> presets = RVPresetGroupIndex::presetsForIndex(m_presetGroupIndex, m_groups);
    if (m_presetGroupIndex == RVPresetGroupIndex::kFavorites)
        m_alertTextField->setText(QStringLiteral("%1 %2").arg(loc("You have no favorite"), loc("looks")));
    else if (m_presetGroupIndex == RVPresetGroupIndex::kUser)
        m_alertTextField->setText(QStringLiteral("%1 %2").arg(loc("You have no custom user"), loc("looks")));
    setPresets(presets);
    RV_LOG_INFO(QStringLiteral("look group %1 shown with %2 looks").arg(m_presetGroupIndex).arg(m_presets.size()));
}

void RVPresetViewController::setPresets(const QList<RVPresetModelPtr>& presets)
{
    // The strip goes by this list and not by the number of cells, so it is replaced before
    // fillCells runs.
    m_presets = presets;
    m_alertTextField->setVisible(presets.isEmpty());
    m_scroll->setVisible(!presets.isEmpty());
    fillCells();
}

QString RVPresetViewController::cacheKeyForPreset(const RVPresetModelPtr& preset) const
{
    // What a thumbnail shows: the image, every other layer as it is, the active layer's develop
    // filter and place, the crop and turn, and the look. The active layer's own filters are
    // replaced by the look's, so they are left out.
    const auto processor = m_viewModel->imageProcessor();
    QByteArray state;
    QDataStream stream(&state, QIODevice::WriteOnly);
    // Without a processor the key rests on the look alone.
    if (processor) {
        const RVLayerPtr active = processor->activeLayer();
        stream << processor->imagePath() << processor->isLoaded() << qint64(processor->orientation()) << processor->canvasSize();
        for (const auto& layer : processor->layers()) {
            // The UUID of each layer goes in, in layer order, so adding, removing or reordering
            // layers gives new keys even where the contents are the same.
            stream << layer->layerUUID();
            if (layer != active)
                stream << QVariant(layer->serialize());
            else if (const auto develop = layer->developLayer())
                stream << QVariant(develop->serialize()) << layer->amount() << layer->isEnabled();
        }
    }
    // The look goes in by its identifiers and not by its contents. An edit to the look itself
    // therefore leaves the key as it was, which is why presetCellUpdateClicked resets the
    // thumbnail by hand.
    stream << preset->uuid() << preset->groupIdentifier();
    // The hash keeps the key at 64 hex characters, however much the layers serialize to.
    return QString::fromLatin1(QCryptographicHash::hash(state, QCryptographicHash::Sha256).toHex());
}

void RVPresetViewController::fillCells()
{
    // Cells stay per position; each gets a fresh model. Pictures carry over until re-rendered.
    for (int i = 0; i < std::max<int>(m_presets.size(), m_cells.size()); ++i) {
        // The loop runs to the larger of the two counts: with 3 looks and 5 cells, positions 0 to
        // 2 are filled, while 3 and 4 are hidden and kept for a longer group. Past the end of the
        // cells, value gives a null pointer, and a cell is made there.
        QPointer<RVPresetCellController> cell = m_cells.value(i);
        if (i >= m_presets.size()) {
            if (cell)
                cell->hide();
            continue;
        }
        if (!cell) {
            cell = new RVPresetCellController(m_strip);
            m_stripLayout->insertWidget(i, cell);
            m_cells.insert(i, cell);
        }
        const RVPresetModelPtr& preset = m_presets[i];
        // Taken before setViewModel, as the cell's picture belongs to the model about to be
        // replaced.
        const QImage previous = cell->shownImage();
        auto model = std::make_shared<RVPresetCellViewModel>(preset, cacheKeyForPreset(preset), kThumbnailSize, m_thumbnailManager.get());
        model->setTemporaryImage(previous);
        cell->setPushed(preset->isAssociatedWithUUID(m_viewModel->selectedPresetUUID()));
        cell->setAmount(preset->amount());
        cell->setIndex(i);
        cell->setDelegate(this);
        cell->setViewModel(model);
        cell->show();
    }
    m_strip->adjustSize();
    // Replaces the size adjustSize has just given: 175 pixels for each look plus 5, so 8 looks
    // make the strip 1405 wide.
    m_strip->resize(int(m_presets.size()) * 175 + 5, 100);
}

RVPresetCellController* RVPresetViewController::cellAt(int index) const
{
    // The bound is the number of looks, not of cells. After a group of 12 looks is followed by one
    // of 5, twelve cells remain, but index 7 gives null instead of a hidden cell.
    return index >= 0 && index < m_presets.size() ? m_cells.value(index).data() : nullptr;
}

void RVPresetViewController::markCells()
{
    // Marks and amounts are renewed without replacing a cell's model, so this can follow each
    // small change of the selection or the strength.
    const QString uuid = m_viewModel->selectedPresetUUID();
    const auto active = activeLayer();
    for (int i = 0; i < m_presets.size(); ++i)
        if (auto* cell = cellAt(i)) {
            const bool applied = m_presets[i]->isAssociatedWithUUID(uuid);
            cell->setPushed(applied);
            // The applied look shows the layer's present strength; the others show the amount kept
            // in the look itself.
            cell->setAmount(applied && active ? active->effectsAmount() : m_presets[i]->amount());
        }
}

void RVPresetViewController::applyPresetAtIndex(int index)
{
    // The arrow keys rely on this bound: a step past either end of the strip does nothing.
    if (index < 0 || index >= m_presets.size())
        return;
    const RVPresetModelPtr preset = m_presets[index];
    if (m_viewModel->selectedPresetUUID() == preset->uuid())
        return;   // the applied look: a second click changes nothing
    const auto processor = m_viewModel->imageProcessor();
    if (!processor)
        return;
    m_viewModel->reactionPresetSelect();
    RVStatistics::presetAppliedWithName(preset->name(), preset->groupIdentifier());
    RVEditImageScreenAction::presetSelected(preset->name()).fire();
    // Reset before the look is installed; in the other order a workspace set by the installation
    // would be overwritten.
    if (const auto active = processor->activeLayer())
        active->setWorkspace(RVWorkspace{});
    RVPresetHelpers::installLayersCreatedWithPreset(preset, processor);
    // Selected only after the layers are installed. markCells then asks for the active layer anew,
    // so the new cell shows the strength that layer has after the installation.
    m_viewModel->selectPreset(preset);
    markCells();
    if (auto* cell = cellAt(index))
        m_scroll->ensureWidgetVisible(cell);
}

void RVPresetViewController::revalidateActiveLayer()
{
    // Cleared first, so that a layer without a look, or a missing processor, ends with no look
    // selected.
    m_viewModel->selectPreset(nullptr);
    const auto processor = m_viewModel->imageProcessor();
    if (processor) {
        m_viewModel->setActiveLayer(processor->activeLayer());
        const auto active = processor->activeLayer();
        // The layer's look is shown in its own group, marked and scrolled into view.
        if (const auto look = active ? RVPresetService::extractPresetWithUUID(active->presetUUID()) : nullptr) {
            // The group is switched before the look is selected, since the switch rebuilds the
            // strip. The marks and the scrolling below then work on the cells of the right group.
            selectGroupByIdentifier(look->groupIdentifier());
            m_viewModel->selectPreset(look);
        }
    }
    markCells();
    scrollToSelectedPreset();
    refreshThumbnails(true);
}

void RVPresetViewController::scrollToSelectedPreset()
{
    const QString uuid = m_viewModel->selectedPresetUUID();
    // The search goes through the shown group only; a selected look from another group leaves the
    // scroll position as it is.
    for (int i = 0; i < m_presets.size(); ++i)
        if (m_presets[i]->isAssociatedWithUUID(uuid))
            if (auto* cell = cellAt(i))
                m_scroll->ensureWidgetVisible(cell);
}

void RVPresetViewController::refreshThumbnails(bool clearCache)
{
    // Requests can arrive before the first model has brought a manager, and are dropped then.
    if (m_thumbnailManager)
        m_thumbnailManager->updateThumbnails(clearCache);
}

// RVPresetViewModelObserving ---------------------------------------------------------------------

void RVPresetViewController::presetPanelVisibilityChanged()
{
    // An update already on its way covers this change too, so no second one is asked for.
    if (m_viewModel->allowThumbnailUpdating() && m_thumbnailManager && !m_thumbnailManager->isAboutToUpdate())
        refreshThumbnails(false);
}

void RVPresetViewController::processorImageDidLoad()
{
    // rebuildList turned back while the picture was loading, so it runs again now. It comes before
    // revalidateActiveLayer, which needs the cells to mark and scroll to the layer's look.
    rebuildList();
    revalidateActiveLayer();
}

void RVPresetViewController::processorDidUpdate()
{
    // The keys name everything a thumbnail shows, so pictures of an unchanged state are kept.
    refreshThumbnails(false);
}

void RVPresetViewController::processorDidChangeActiveLayer()
{
    revalidateActiveLayer();
}

void RVPresetViewController::historyStateDidRestore()
{
    const auto active = activeLayer();
    // The selection follows the restored layer, or becomes empty without one. The shown group
    // stays, so after an undo the mark can belong to a look that isn't in the strip.
    m_viewModel->setSelectedPresetUUID(active ? active->presetUUID() : QString());
    markCells();
}

void RVPresetViewController::layerPresetDidChange(bool validateGroup)
{
    const QString uuid = m_viewModel->selectedPresetUUID();
    if (validateGroup)
        for (const auto& preset : std::as_const(m_presets))
            if (preset->isAssociatedWithUUID(uuid)) {
                // The look's own group can differ from the shown one in a mixed list such as the
                // favourites. Switching groups replaces m_presets through rebuildList, so the loop
                // over it must end right after this call.
                selectGroupByIdentifier(preset->groupIdentifier());
                break;
            }
    markCells();
    scrollToSelectedPreset();
}

void RVPresetViewController::selectPresetByGroupID(const QString& identifier)
{
    selectGroupByIdentifier(identifier);
}

void RVPresetViewController::showGroupsPopover()
{
    // groupAction closes a picker that is open; this request leaves it open.
    if (!m_groupsPopover)
        groupAction();
}

void RVPresetViewController::layerPresetAmountDidChange()
{
    markCells();
}

void RVPresetViewController::selectPresetByIndex(int64_t index)
{
    // Tested in 64 bits before the index is narrowed to int, so a huge value can't wrap round to a
    // valid one.
    if (index >= 0 && index < m_presets.size())
        applyPresetAtIndex(int(index));
}

void RVPresetViewController::leftOrRightArrowDidPress(bool left)
{
    int current = -1;
    for (int i = 0; i < m_presets.size(); ++i)
        if (m_presets[i]->isAssociatedWithUUID(m_viewModel->selectedPresetUUID()))
            current = i;
    // With nothing selected either arrow starts at the first look. From look 4, left gives 3 and
    // right gives 5; left from look 0 gives -1, which applyPresetAtIndex ignores.
    const int next = current < 0 ? 0 : current + (left ? -1 : 1);
    applyPresetAtIndex(next);
}

void RVPresetViewController::presetAmountStep(double step)
{
    // The strength stays between 0 and 1: a step of 0.1 from 0.95 gives 1.0 and not 1.05.
    if (const auto active = activeLayer())
        active->setEffectsAmount(std::clamp(active->effectsAmount() + step, 0.0, 1.0));
}

void RVPresetViewController::presetAmountReset()
{
    if (const auto active = activeLayer())
        active->setEffectsAmount(1);
}

void RVPresetViewController::createNewPreset()
{
    createPresetFromActiveLayer();
}

// RVThumbnailManagerDelegate ---------------------------------------------------------------------

bool RVPresetViewController::thumbnailManagerShouldDiscardPreviousUpdate(RVThumbnailManager*)
{
    return !m_viewModel->isAnimating() && m_viewModel->isPresetsVisible();
}

bool RVPresetViewController::thumbnailManagerShouldBeginUpdate(RVThumbnailManager*)
{
    return m_viewModel->allowThumbnailUpdating();
}

RVImageProcessorPtr RVPresetViewController::thumbnailManagerWantsImageProcessor(RVThumbnailManager*)
{
    return m_viewModel->imageProcessor();
}

void RVPresetViewController::thumbnailManagerDidUpdate(RVThumbnailManager*)
{
    RV_LOG_INFO(QStringLiteral("look thumbnails: %1 looks of group %2").arg(m_presets.size()).arg(m_presetGroupIndex));
    // New keys for the new state; every shown cell renders again.
    for (int i = 0; i < m_presets.size(); ++i)
        if (auto* cell = cellAt(i)) {
            const QImage previous = cell->shownImage();
            // A key is handed over when a model is built, so a changed state needs a new model.
            // Cells, marks and amounts stay as they are, unlike in fillCells.
            auto model = std::make_shared<RVPresetCellViewModel>(m_presets[i], cacheKeyForPreset(m_presets[i]), kThumbnailSize,
                                                                 m_thumbnailManager.get());
            // The former picture stays in view until the new one is rendered, so the strip doesn't
            // go blank at each update.
            model->setTemporaryImage(previous);
            cell->setViewModel(model);
        }
}

// RVPresetCellControllerDelegate -----------------------------------------------------------------

void RVPresetViewController::presetCellClicked(RVPresetCellController* cell)
{
    applyPresetAtIndex(cell->index());
}

void RVPresetViewController::presetCellUpdateClicked(RVPresetCellController* cell)
{
    const auto processor = m_viewModel->imageProcessor();
    const auto active = activeLayer();
    // Only an RVPresetModel can take new layers. A cell without a model, or with another kind of
    // look, gives null here, and the click does nothing.
    auto* look = cell->viewModel() ? dynamic_cast<RVPresetModel*>(cell->viewModel()->preset().get()) : nullptr;
    if (!processor || !active || !look)
        return;
    look->setLayersInfo(RVPresetHelpers::lookDictionaryFromLayer(*active, {}).value(QStringLiteral("AdjustmentLayers")).toList());
    if (!RVPresetService::updatePreset(cell->viewModel()->preset()))
        return;
    // applyPresetAtIndex returns early for the look already selected. Emptying the selection lets
    // the updated look be installed again.
    m_viewModel->setSelectedPresetUUID({});
    applyPresetAtIndex(cell->index());
    cell->viewModel()->resetThumbnail();
}

void RVPresetViewController::presetCellFavoriteDidClick(RVPresetCellController* cell, bool favorite)
{
    if (!cell->viewModel())
        return;
    const RVPresetModelPtr preset = cell->viewModel()->preset();
    // The flag is set on the look in memory as well as in the store below, so the object the cell
    // holds agrees with what was stored.
    if (auto* model = dynamic_cast<RVPresetModel*>(preset.get()))
        model->setFavorite(favorite);
    RVPresetService::setFavorite(favorite, preset->uuid());
    RV_LOG_INFO(QStringLiteral("look \"%1\" %2").arg(preset->name(), favorite ? QStringLiteral("is a favourite") : QStringLiteral("is no favourite")));
    // Only in the favourites does this click change which looks are listed. The rebuild waits
    // until the call has returned, because it gives the clicking cell a new model or hides it.
    if (m_presetGroupIndex == RVPresetGroupIndex::kFavorites)
        RVScheduler::main().async([self = QPointer<RVPresetViewController>(this)] {
            if (self)
                self->rebuildList();
        });
}

void RVPresetViewController::presetCellOpacityDidChange(RVPresetCellController* cell, double value, bool lastChange)
{
    const auto active = activeLayer();
    // Only the cell of the applied look drives the layer; a change from another cell is ignored.
    if (!active || !cell->pushed())
        return;
    const auto history = active->historyManager();
    // One drag, one undo step.
    if (!m_amountDragging && history && !lastChange) {
        // Registered at the first value of a drag and ended at the last: 0.2, 0.5 and a final 0.7
        // make one entry. A change that comes as the last one straight away begins nothing here,
        // so nothing is ended below.
        history->registerHistoryWithActionName(QStringLiteral("Preset Amount"));
        history->beginContinuousChange();
        m_amountDragging = true;
    }
    // Set after the history entry above, so that the entry is registered while the layer still has
    // its old strength.
    active->setEffectsAmount(value);
    if (const auto processor = m_viewModel->imageProcessor())
        RVNotificationCenter::defaultCenter().post(kRVImageProcessorStateDidChange, processor.get(),
                                                   {{QStringLiteral("kRVChangeTypeStateInfoKey"), kRVImageLayerEffectsAmountDidChange}});
    // The look gets the value rounded to single precision, so 0.1 is kept as about 0.1000000015
    // and need not equal the layer's value exactly.
    if (cell->viewModel())
        cell->viewModel()->preset()->setAmount(double(float(value)));
    // Statistics are told the final strength only, not each value the drag passes through.
    if (lastChange && cell->viewModel() && cell->viewModel()->preset()) {
        const auto look = cell->viewModel()->preset();
        RVStatistics::presetAmoundChanged(double(float(value)), look->name(), look->groupIdentifier());
    }
    if (lastChange && m_amountDragging && history) {
        history->endContinuousChange();
        m_amountDragging = false;
    }
}

void RVPresetViewController::presetCellDidChangeStore(RVPresetCellController*)
{
    // Posted after the cell's own call has returned: the notification leads to groupCountCheck,
    // which rebuilds the strip and changes that very cell.
    RVScheduler::main().async([self = QPointer<RVPresetViewController>(this)] {
        if (self)
            RVNotificationCenter::defaultCenter().post(RVPresetPackImport::kRVRemovePresetNotification, nullptr, {});
    });
}

// Flows -------------------------------------------------------------------------------------------

void RVPresetViewController::createPresetFromActiveLayer()
{
    const RVLayerPtr layer = activeLayer();
    if (!layer)
        return;
    const uint64_t option = RVPresetHelpers::saveDCPOptionForLayer(layer.get());
    QPointer<RVPresetViewController> self(this);
    // The layer may be removed before a name is confirmed, so the callback holds it weakly and
    // doesn't keep it alive.
    std::weak_ptr<RVLayerProtocol> weakLayer = layer;
    RVPresetCreationWindow::executeForWindow(
        view()->window(), loc("RVCustKeyNewPresetName"), loc("Untitled"), loc("RVCustKeyCreateNewPreset"), option,
        [self, weakLayer](bool, const QString& name, uint64_t chosen) {
            const auto layer = weakLayer.lock();
            // A layer that has gone answers true, as a saved look does, since another name
            // wouldn't help. False is kept for a refused name.
            if (!layer)
                return true;
            const QVariantMap options = RVPresetHelpers::serializationOptionsForSaveDCPOption(chosen);
            if (!RVPresetHelpers::createPresetWithName(name, {}, layer, options, false, {}))
                return false;   // taken, or not a name a file can carry
            RVEditImageScreenAction::presetCreation().fire();
            RV_LOG_INFO(QStringLiteral("look \"%1\" saved").arg(name));
            // The look is saved by now, whether or not the panel still exists; only the selection
            // and the switch of group need it.
            if (self) {
                // Set before the notification, whose handler reloads the groups and rebuilds the
                // strip, so that the cells are already marked by the new look. The switch to the
                // user's own looks follows and works on the reloaded groups.
                self->m_viewModel->setSelectedPresetUUID(layer->presetUUID());
                RVNotificationCenter::defaultCenter().post(RVPresetPackImport::kRVAddPresetNotification, nullptr, {});
                self->m_presetGroupIndex = -1;
                self->setPresetGroupIndex(RVPresetGroupIndex::kUser);
            }
            return true;
        });
}

void RVPresetViewController::importPresetPack()
{
    RVPresetPackImport::importPresetPackWithOpenPanel(view()->window());
}
