/*
 * Keeps a tool button's title and menu in step with the workspace of the active layer.
 * setMainModel attaches to a document, and three sets of registrations follow the document, its
 * processor and the active layer, each set rebuilt when what it follows may have changed. Layer
 * changes lead to filterCheck, which shows the workspace stored on the layer or, if there is none,
 * arms a timer after which historyDidChangeHandler matches the visible filters against the stored
 * workspaces. The user's choices write the layer's workspace first and then call
 * setCurrentIdentifier, which works out the title from that layer.
 */
#include "RVWorkspaceSelectionController.h"

#include "RVPresetCreationWindow.h"
#include "Application/Protocols/RVDocumentNotification.h"
#include "RVCore/Protocols/RVHistoryManagerProtocol.h"
#include "RVCore/Protocols/RVImageProcessorProtocol.h"
#include "RVCore/Protocols/RVLayerProtocol.h"
#include "RVCore/RVCoreNotifications.h"
#include "RVCore/RVWorkspaceService.h"
#include "RVFoundation/RVLog.h"
#include "RVServices/RVSLocalization.h"
#include "Application/UserStories/Option/Controllers/RVOptionBarKit.h"

#include <QEvent>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

namespace {
// Keys of the info maps that RVWorkspaceService returns for built-in and local workspaces alike.
const QString kId = QStringLiteral("RVWorkspaceInfoIdKey");
const QString kName = QStringLiteral("RVWorkspaceInfoNameKey");
const QString kLayers = QStringLiteral("RVWorkspaceInfoLayersKey");
QString loc(const QString& key) { return RVSLocalization::localizedStringForKey(key); }

const QString kDevelop = QStringLiteral("DevelopAdjustmentLayer");

// The filters a layer shows: its visible sublayers but the image's own develop filter, which every
// image layer carries and no workspace lists.
QStringList visibleIdentifiers(const RVLayerPtr& layer)
{
    // The layer's order is kept, and it matters: workspaceInfoFromInfos compares the result as a
    // list. No layer gives an empty list.
    QStringList ids;
    if (layer)
        for (const auto& l : layer->visibleLayers())
            if (l->identifier() != kDevelop)
                ids << l->identifier();
    return ids;
}

// Whether the layer has filters at all, shown or hidden.
bool hasFilters(const RVLayerPtr& layer)
{
    // Hidden filters count here but not in visibleIdentifiers. A layer whose filters are all
    // hidden therefore has filters to save while its list of visible ones is empty.
    if (layer)
        for (const auto& l : layer->subLayers())
            if (l->identifier() != kDevelop)
                return true;
    return false;
}

// Tells whether a workspace's name is a localization key, as it is for built-in ones, or the
// user's own text to be shown unchanged.
bool isBuiltIn(const QString& identifier)
{
    for (const QVariant& info : RVWorkspaceService::bundleWorkspaceInfos())
        if (info.toMap().value(kId).toString() == identifier)
            return true;
    return false;
}
} // namespace

RVWorkspaceSelectionController::RVWorkspaceSelectionController(QObject* parent) : RVViewController(parent) {}

QWidget* RVWorkspaceSelectionController::loadView()
{
    auto* root = new QWidget;
    auto* layout = new QVBoxLayout(root);
    layout->setContentsMargins(0, 0, 0, 0);
    m_button = new QToolButton(root);
    m_button->setObjectName(QStringLiteral("workspaceButton"));
    m_button->setPopupMode(QToolButton::InstantPopup);
    m_button->setStyleSheet(QStringLiteral("QToolButton { color: white; background: #333; border: 1px solid #444; padding: 4px; }"));
    // One menu, filled again before every opening.
    auto* menu = new QMenu(m_button);
    menu->setObjectName(QStringLiteral("workspaceMenu"));
    // Refilling on aboutToShow lets the menu pick up workspaces and the current mark as they are
    // at that moment, so nothing has to update the menu when they change.
    connect(menu, &QMenu::aboutToShow, this, [this] { workspaceMenu(); });
    m_button->setMenu(menu);
    layout->addWidget(m_button);
    // The view may be loaded after the model was set, so the first title is worked out from the
    // layer.
    m_button->setText(currentWorkspaceTitle());
    root->installEventFilter(this);
    return root;
}

bool RVWorkspaceSelectionController::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::Show && watched == view())
        RVOptionBarKit::logControlBoxesWhenShown(view(), QStringLiteral("workspace selector"));
    return RVViewController::eventFilter(watched, event);
}

RVImageProcessorPtr RVWorkspaceSelectionController::processor() const
{
    // The processor is asked for on each call and not kept, so a document that gets another one is
    // followed without a stale pointer here.
    const auto doc = mainModel();
    return doc ? doc->imageProcessor() : nullptr;
}

RVLayerPtr RVWorkspaceSelectionController::activeLayer() const
{
    const auto p = processor();
    return p ? p->activeLayer() : nullptr;
}

void RVWorkspaceSelectionController::setMainModel(const std::shared_ptr<RVMainModelProtocol>& model)
{
    // Setting the same model again must not add a second set of observers.
    if (model == mainModel())
        return;
    RVViewController::setMainModel(model);
    // All three sets go before the null test below, so a null model also detaches the controller
    // from the old document.
    m_documentRegistrations.clear();
    m_processorRegistrations.clear();
    m_layerRegistrations.clear();
    const auto doc = model;
    if (!doc)
        return;
    auto& center = RVNotificationCenter::defaultCenter();
    // This registration must be the first one in the vector: documentDidLoad cuts the vector down
    // to one entry and relies on it being this one.
    m_documentRegistrations.push_back(center.observe(RVDocumentNotification::loadStarted(), doc->notificationSender(),
                                                     [this](const RVNotification&) { configureNotifications(); }));
    configureNotifications();
    reloadWorkspaces();
    const auto p = processor();
    // A document that already has layers is checked at once. Otherwise the check waits for the
    // load notification, since there is no layer yet to observe or to name.
    if (p && !p->layers().isEmpty()) {
        reconfigureNotifications();
        filterCheck();
    } else {
        m_documentRegistrations.push_back(center.observe(kRVDocumentDidLoad, doc->notificationSender(), [this](const RVNotification&) {
            // documentDidLoad removes the very registration whose callback is running here, so it
            // is put off until this callback has returned. The guarded pointer covers a controller
            // destroyed in the meantime.
            RVScheduler::main().async([self = QPointer<RVWorkspaceSelectionController>(this)] {
                if (self)
                    self->documentDidLoad();
            });
        }));
    }
}

void RVWorkspaceSelectionController::documentDidLoad()
{
    const auto doc = mainModel();
    if (!doc)
        return;
    // What the selector chooses for the loaded image is no step of its own.
    const auto history = doc->historyManager();
    // filterCheck may put the empty workspace on the layer, which must not become an undo step.
    // There must be no return between this call and the one that turns registration on again, or
    // the document would go on without history.
    if (history)
        history->setDisableHistoryRegistration(true);
    configureNotifications();
    reconfigureNotifications();
    filterCheck();
    // With two entries, load started and did load, the second is dropped; with one entry nothing
    // changes.
    m_documentRegistrations.resize(std::min<size_t>(m_documentRegistrations.size(), 1));   // load started stays
    if (history)
        history->setDisableHistoryRegistration(false);
}

void RVWorkspaceSelectionController::configureNotifications()
{
    // Clearing first makes repeated calls harmless: setMainModel, the start of a load and its end
    // all come through here, and one set of observers remains.
    m_processorRegistrations.clear();
    const auto p = processor();
    if (!p)
        return;
    auto& center = RVNotificationCenter::defaultCenter();
    m_processorRegistrations.push_back(center.observe(kRVImageProcessorActiveLayerDidChange, p.get(), [this](const RVNotification&) {
        // The observers have to move to the new active layer before it is checked, so that changes
        // made by the check itself are already seen on the right layer.
        reconfigureNotifications();
        filterCheck();
        reloadWorkspaces();
    }));
    m_processorRegistrations.push_back(center.observe(kRVImageProcessorDidUpdate, p.get(), [](const RVNotification&) {
        RVWorkspaceService::reloadLocalWorkspaceInfos();
    }));
}

void RVWorkspaceSelectionController::reconfigureNotifications()
{
    // The old layer's observers go even if there is no new layer, so a layer that is no longer
    // active cannot change the title.
    m_layerRegistrations.clear();
    const RVLayerPtr layer = activeLayer();
    const auto p = processor();
    if (!layer || !p)
        return;
    auto& center = RVNotificationCenter::defaultCenter();
    // Senders are handed over as untyped pointers. Casting to RVLayerProtocol first fixes which
    // address stands for the layer, whatever other bases the object has.
    const void* sender = static_cast<const RVLayerProtocol*>(layer.get());
    m_layerRegistrations.push_back(center.observe(RVLayerDidChangeSublayersNotification, sender,
                                                  [this](const RVNotification&) { filterCheck(); }));
    // A filter added or moved by other means leaves the workspace.
    auto leave = [this](const RVNotification&) {
        // The layer's workspace is cleared before the identifier, because setCurrentIdentifier
        // reads the title from the layer. In this order a layer with visible filters shows the
        // custom title and not the old workspace's name.
        if (const RVLayerPtr active = activeLayer())
            active->setWorkspace(RVWorkspace{});
        setCurrentIdentifier(QString());
    };
    m_layerRegistrations.push_back(center.observe(QStringLiteral("kRVImageLayerPositionDidChange"), sender, leave));
    m_layerRegistrations.push_back(center.observe(RVLayerDidAddAdjustLayerNotification, sender, leave));
    // The sender is the processor, yet the registration sits with the layer's, so it is renewed
    // with them and exists while there is an active layer.
    m_layerRegistrations.push_back(center.observe(kRVImageProcessorImageDidLoad, p.get(),
                                                  [this](const RVNotification&) { applyDefaultWorkspace(); }));
    m_layerRegistrations.push_back(center.observe(QStringLiteral("RVLayerWorkspaceDidChangeNotification"), sender,
                                                  [this](const RVNotification&) {
                                                      if (const RVLayerPtr active = activeLayer())
                                                          setCurrentIdentifier(active->workspace().identifier);
                                                  }));
}

void RVWorkspaceSelectionController::reloadWorkspaces()
{
    RVWorkspaceService::reloadLocalWorkspaceInfos();
}

void RVWorkspaceSelectionController::applyDefaultWorkspace()
{
    const auto p = processor();
    const RVLayerPtr layer = activeLayer();
    // A loaded image's own filters and look (a restored edit) are never replaced.
    if (!p || !layer || !visibleIdentifiers(layer).isEmpty() || !layer->presetUUID().isEmpty())
        return;
    // The service decides which workspace is the default, so its identifier is read back from the
    // layer afterwards.
    RVWorkspaceService::resetActiveLayerToDefaultWorkspaceInProcessor(p.get());
    setCurrentIdentifier(layer->workspace().identifier);
}

void RVWorkspaceSelectionController::setCurrentIdentifier(const QString& identifier)
{
    // The title comes from the layer, so callers set the layer's workspace before they call this.
    // A caller that knows a better title uses the other overload.
    setCurrentIdentifier(identifier, currentWorkspaceTitle());
}

void RVWorkspaceSelectionController::setCurrentIdentifier(const QString& identifier, const QString& title)
{
    // Both values are kept even when no button exists yet; buttonTitle then answers from m_title.
    m_currentIdentifier = identifier;
    m_title = title;
    if (m_button)
        m_button->setText(title);
    RV_LOG_DEBUG(QStringLiteral("workspace shown: \"%1\" (%2)").arg(title, identifier));
}

QString RVWorkspaceSelectionController::buttonTitle() const
{
    return m_button ? m_button->text() : m_title;
}

void RVWorkspaceSelectionController::filterCheck()
{
    const RVLayerPtr layer = activeLayer();
    if (!layer)
        return;
    // Filters without a workspace may still equal a stored one, so they go to recognition. This
    // includes a layer whose filters are all hidden, which would otherwise be taken for an empty
    // one below.
    if (!layer->workspace().isValid() && hasFilters(layer)) {
        // A burst of changes is recognised once.
        m_recognition.arm(0.1, [this] { historyDidChangeHandler(); });
        return;
    }
    // No visible filter and no look means the empty workspace. A layer that carries a look keeps
    // its state even if it shows no filters.
    if (visibleIdentifiers(layer).isEmpty() && layer->presetUUID().isEmpty()) {
        // The test keeps repeated checks from writing the same workspace again, since a write can
        // notify the observers set up in reconfigureNotifications.
        if (layer->workspace().identifier != QLatin1String("empty")) {
            const auto p = processor();
            layer->setWorkspace(RVWorkspaceService::loadWorkspaceWithIdentifier(QStringLiteral("empty"), p.get()));
            setCurrentIdentifier(QStringLiteral("empty"));
        }
        return;
    }
    if (layer->workspace().isValid())
        setCurrentIdentifier(layer->workspace().identifier);
}

void RVWorkspaceSelectionController::historyDidChangeHandler()
{
    const QStringList ids = visibleIdentifiers(activeLayer());
    // Built-in workspaces are tried first, so they win over a user's workspace with the same
    // filters. Their names are localized, the user's are shown as stored.
    QVariantMap info = workspaceInfoFromInfos(RVWorkspaceService::bundleWorkspaceInfos(), ids);
    QString title;
    if (!info.isEmpty()) {
        title = loc(info.value(kName).toString());
    } else {
        info = workspaceInfoFromInfos(RVWorkspaceService::localWorkspaceInfos(), ids);
        title = info.isEmpty() ? customWorkspaceLocalizedName() : info.value(kName).toString();
    }
    // The title is passed along because the layer still has no valid workspace, so the title
    // worked out from it would be the custom or the clear one. Without a match the identifier is
    // empty, which also turns off "Set as Default" in the menu.
    setCurrentIdentifier(info.value(kId).toString(), title);
    RV_LOG_DEBUG(QStringLiteral("workspace recognised: \"%1\"").arg(title));
}

QString RVWorkspaceSelectionController::currentWorkspaceTitle() const
{
    const RVLayerPtr layer = activeLayer();
    // A valid workspace on the layer decides the title, whatever filters are visible. Without one,
    // no layer or no visible filters gives "Clear Workspace", and any visible filter gives the
    // custom title.
    if (layer && layer->workspace().isValid()) {
        const RVWorkspace workspace = layer->workspace();
        return isBuiltIn(workspace.identifier) ? loc(workspace.name) : workspace.name;
    }
    if (!layer || visibleIdentifiers(layer).isEmpty())
        return loc(QStringLiteral("Clear Workspace"));
    return customWorkspaceLocalizedName();
}

QMenu* RVWorkspaceSelectionController::workspaceMenu()
{
    RVWorkspaceService::reloadLocalWorkspaceInfos();
    (void)view();
    // The button is created in loadView, so view() is called before m_button is used; this method
    // can be called before the selector was ever shown.
    QMenu* menu = m_button->menu();
    // The menu owns the actions added below, so clearing it also deletes the previous rows and
    // their connections.
    menu->clear();
    auto addItems = [&](const QVariantList& infos, bool builtIn) {
        for (const QVariant& v : infos) {
            const QVariantMap info = v.toMap();
            const QString id = info.value(kId).toString();
            if (builtIn) {
                // The identifier is captured by value, as the info map it came from is gone by the
                // time the item is chosen.
                QAction* action = menu->addAction(menuLabel(loc(info.value(kName).toString())), this, [this, id] { selectWorkspace(id); });
                action->setCheckable(true);
                action->setChecked(id == m_currentIdentifier);
                if (id == QLatin1String("empty"))
                    menu->addSeparator();
            } else {
                auto* row = new RVWorkspaceMenuItem(info.value(kName).toString(), id, menu);
                row->setDelegate(this);
                // The mark compares with the shown identifier and not with the layer's, so a
                // workspace found by recognition is marked too.
                row->setOn(id == m_currentIdentifier);
                connect(row, &QAction::triggered, this, [this, id] { selectWorkspace(id); });
                menu->addAction(row);
            }
        }
    };
    addItems(RVWorkspaceService::bundleWorkspaceInfos(), true);
    menu->addSeparator();
    const QVariantList local = RVWorkspaceService::localWorkspaceInfos();
    addItems(local, false);
    if (!local.isEmpty())
        menu->addSeparator();
    QAction* heading = menu->addAction(QStringLiteral("CURRENT WORKSPACE"));
    heading->setEnabled(false);
    QAction* save = menu->addAction(QStringLiteral("Save As New Workspace..."), this, [this] { createNewWorkspace(); });
    const RVLayerPtr layer = activeLayer();
    // Hidden filters are enough here, as saveNewWorkspace hands over all sublayers and not just
    // the visible ones.
    save->setEnabled(hasFilters(layer));
    QAction* setDefault = menu->addAction(QStringLiteral("Set as Default"), this, [this] { setDefaultWorkspace(); });
    // A custom set has an empty identifier and cannot be the default. setDefaultWorkspace does not
    // test this itself.
    setDefault->setEnabled(!m_currentIdentifier.isEmpty());
    logMenuRows();
    return menu;
}

void RVWorkspaceSelectionController::logMenuRows()
{
    QPointer<QMenu> menu = m_button->menu();
    // aboutToShow comes before the menu is on screen, so the positions are read 400 ms later. A
    // menu closed or destroyed by then is not logged.
    QTimer::singleShot(400, this, [menu] {
        if (!menu || !menu->isVisible())
            return;
        QStringList rows;
        for (QAction* action : menu->actions())
            if (!action->isSeparator()) {
                const QRect r(menu->mapToGlobal(menu->actionGeometry(action).topLeft()), menu->actionGeometry(action).size());
                rows << QStringLiteral("%1%2 [%3,%4 %5x%6]")
                            .arg(action->text(), action->isEnabled() ? QString() : QStringLiteral(" (disabled)"))
                            .arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height());
            }
        RV_LOG_DEBUG(QStringLiteral("workspace menu: ") + rows.join(QStringLiteral("; ")));
    });
}

void RVWorkspaceSelectionController::workspaceMenuItemDeleteWorkspace(RVWorkspaceMenuItem* item, const QString& identifier)
{
    // The name is copied now because the row may be deleted before the queued call runs. It is the
    // row's label, so a long name appears in the question in its shortened form.
    const QString name = item ? item->label() : QString();
    if (m_button && m_button->menu())
        m_button->menu()->hide();
    QPointer<RVWorkspaceSelectionController> self(this);
    // After the click has returned: the menu that holds the row goes first.
    QMetaObject::invokeMethod(this, [self, identifier, name] {
        if (!self)
            return;
        QMessageBox box(QMessageBox::Warning, QString(),
                        QStringLiteral("%1 '%2'?").arg(loc(QStringLiteral("Are you sure you want to delete the workspace")), name),
                        QMessageBox::NoButton, self->view()->window());
        box.setStyleSheet(QStringLiteral("QMessageBox { background: #2b2b2b; } QLabel { color: #e0e0e0; }"));
        QPushButton* yes = box.addButton(loc(QStringLiteral("Delete")), QMessageBox::AcceptRole);
        box.addButton(loc(QStringLiteral("Cancel")), QMessageBox::RejectRole);
        box.setDefaultButton(yes);
        RV_LOG_DEBUG(QStringLiteral("workspace: asking to delete %1").arg(name));
        box.exec();
        // exec runs an event loop of its own, in which the controller can be destroyed, so self is
        // tested again. The deletion comes last in the condition and runs only after the Delete
        // button was clicked.
        if (self && box.clickedButton() == static_cast<QAbstractButton*>(yes) && self->deleteWorkspace(identifier))
            RV_LOG_INFO(QStringLiteral("workspace %1 deleted").arg(name));
    }, Qt::QueuedConnection);
}

void RVWorkspaceSelectionController::selectWorkspace(const QString& identifier)
{
    const auto p = processor();
    const RVLayerPtr layer = activeLayer();
    // The comparison is with the layer's stored workspace, not m_currentIdentifier. A workspace
    // that was merely recognised is not stored on the layer, so choosing it still applies it.
    if (!p || !layer || identifier.isEmpty() || identifier == layer->workspace().identifier)
        return;
    const RVWorkspace workspace = RVWorkspaceService::loadWorkspaceWithIdentifier(identifier, p.get());
    if (!workspace.isValid())
        return;
    // Applying comes before setWorkspace: if it reports added or moved filters, the observers
    // clear the layer's workspace, and the assignment afterwards puts the chosen one in place.
    RVWorkspaceService::applyWorkspace(workspace, p.get());
    layer->setWorkspace(workspace);
    setCurrentIdentifier(identifier);
    RV_LOG_INFO(QStringLiteral("workspace %1 on the active layer").arg(workspace.name));
}

void RVWorkspaceSelectionController::setDefaultWorkspace()
{
    RVWorkspaceService::saveDefaultWorkspaceByIdentifier(m_currentIdentifier);
}

bool RVWorkspaceSelectionController::saveNewWorkspace(const QString& name, QString* error)
{
    const RVLayerPtr layer = activeLayer();
    if (!layer)
        return false;
    // The test ignores case and covers both lists, so with "Portrait" stored, "portrait" is
    // refused. With no layer the method returns earlier and leaves the error text untouched.
    if (hasWorkspaceName(name)) {
        if (error)
            *error = loc(QStringLiteral("This name is already taken"));
        return false;
    }
    const RVWorkspace workspace = RVWorkspaceService::createWithName(name, layer->subLayers());
    // The layer and the title change only after the store has succeeded, so a failed save leaves
    // the selector as it was.
    if (!workspace.isValid() || !RVWorkspaceService::save(workspace)) {
        if (error)
            *error = loc(QStringLiteral("The workspace could not be saved."));
        return false;
    }
    layer->setWorkspace(workspace);
    setCurrentIdentifier(workspace.identifier);
    RV_LOG_INFO(QStringLiteral("workspace %1 saved").arg(workspace.name));
    return true;
}

void RVWorkspaceSelectionController::createNewWorkspace()
{
    const RVLayerPtr layer = activeLayer();
    const QString proposed = layer && layer->workspace().isValid() ? layer->workspace().name : loc(QStringLiteral("Untitled"));
    // The callback needs the sheet, which exists only once executeForWindow has returned. The
    // shared holder is captured while still empty and filled by the assignment; the guarded
    // pointer in it becomes null if the sheet is destroyed.
    auto sheet = std::make_shared<QPointer<RVPresetCreationWindow>>();
    QPointer<RVWorkspaceSelectionController> self(this);
    *sheet = RVPresetCreationWindow::executeForWindow(view()->window(), loc(QStringLiteral("New workspace name:")), proposed,
                                                      loc(QStringLiteral("Save New Workspace")),
                                                      [self, sheet](bool flag, const QString& name, uint64_t) {
                                                          // Returning true lets the sheet go without saving,
                                                          // either because the flag is set or because the
                                                          // controller no longer exists.
                                                          if (flag || !self)
                                                              return true;
                                                          QString error;
                                                          if (self->saveNewWorkspace(name, &error))
                                                              return true;
                                                          if (*sheet)
                                                              (*sheet)->setErrorText(error);
                                                          return false;   // the sheet stays with the reason
                                                      });
}

bool RVWorkspaceSelectionController::deleteWorkspace(const QString& identifier)
{
    if (!RVWorkspaceService::deleteById(identifier))
        return false;
    // A deleted workspace is no longer named as the layer's: its filters stay, as a custom set.
    if (const RVLayerPtr layer = activeLayer(); layer && layer->workspace().identifier == identifier)
        layer->setWorkspace(RVWorkspace{});
    // Tested apart from the layer's workspace, because a recognised workspace can be shown without
    // being stored on the layer. The layer is cleared first so that the new title no longer names
    // the deleted one.
    if (identifier == m_currentIdentifier)
        setCurrentIdentifier(QString());
    RVWorkspaceService::reloadLocalWorkspaceInfos();
    return true;
}

QString RVWorkspaceSelectionController::customWorkspaceLocalizedName()
{
    return loc(QStringLiteral("Custom Workspace"));
}

bool RVWorkspaceSelectionController::workspaceInfos(const QVariantList& infos, const QString& name)
{
    for (const QVariant& v : infos)
        if (v.toMap().value(kName).toString().compare(name, Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

bool RVWorkspaceSelectionController::hasWorkspaceName(const QString& name)
{
    return workspaceInfos(RVWorkspaceService::localWorkspaceInfos(), name) || workspaceInfos(RVWorkspaceService::bundleWorkspaceInfos(), name);
}

QVariantMap RVWorkspaceSelectionController::workspaceInfoFromInfos(const QVariantList& infos, const QStringList& layers)
{
    QStringList wanted = layers;
    wanted.removeAll(kDevelop);
    for (const QVariant& v : infos) {
        // An info without a filter list counts as an empty list, so it matches a layer that shows
        // no filters.
        QStringList listed = v.toMap().value(kLayers).toStringList();
        listed.removeAll(kDevelop);
        // Order and repeats count: the filters A, B do not match a workspace listing B, A. The
        // first match is returned, and an empty map means none.
        if (listed == wanted)
            return v.toMap();
    }
    return {};
}

QString RVWorkspaceSelectionController::menuLabel(const QString& title)
{
    // The same cut as in the user workspaces' rows, so both kinds of item have the same greatest
    // length of 24 characters.
    return title.size() > 21 ? QStringLiteral("%1...").arg(title.left(21)) : title;
}
