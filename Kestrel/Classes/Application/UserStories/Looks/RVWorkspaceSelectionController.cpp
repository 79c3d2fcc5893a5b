#include "RVWorkspaceSelectionController.h"

#include "RVPresetCreationWindow.h"
#include "Application/Document/Model/RVDocument.h"
#include "Application/Protocols/RVDocumentNotification.h"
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
#include <QToolButton>
#include <QVBoxLayout>

namespace {
const QString kId = QStringLiteral("RVWorkspaceInfoIdKey");
const QString kName = QStringLiteral("RVWorkspaceInfoNameKey");
const QString kLayers = QStringLiteral("RVWorkspaceInfoLayersKey");
QString loc(const QString& key) { return RVSLocalization::localizedStringForKey(key); }

// The filters a workspace names: the layer's visible ones without the image's develop filter,
// which every workspace leaves in place.
QStringList visibleIdentifiers(const RVLayerPtr& layer)
{
    QStringList ids;
    if (!layer)
        return ids;
    const RVLayerPtr develop = layer->developLayer();
    for (const auto& l : layer->visibleLayers())
        if (l != develop)
            ids << l->identifier();
    return ids;
}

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
    connect(menu, &QMenu::aboutToShow, this, [this] { workspaceMenu(); });
    m_button->setMenu(menu);
    layout->addWidget(m_button);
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
    const auto doc = std::dynamic_pointer_cast<RVDocument>(mainModel());
    return doc ? doc->imageProcessor() : nullptr;
}

RVLayerPtr RVWorkspaceSelectionController::activeLayer() const
{
    const auto p = processor();
    return p ? p->activeLayer() : nullptr;
}

void RVWorkspaceSelectionController::setMainModel(const std::shared_ptr<RVMainModelProtocol>& model)
{
    if (model == mainModel())
        return;
    RVViewController::setMainModel(model);
    m_documentRegistrations.clear();
    // The processor comes with the load: follow it from the load's start, and its layer once loaded.
    if (const auto doc = std::dynamic_pointer_cast<RVDocument>(model)) {
        auto& center = RVNotificationCenter::defaultCenter();
        m_documentRegistrations.push_back(center.observe(RVDocumentNotification::loadStarted(), doc->notificationSender(),
                                                         [this](const RVNotification&) { configureNotifications(); }));
        m_documentRegistrations.push_back(center.observe(kRVDocumentDidLoad, doc->notificationSender(), [this](const RVNotification&) {
            configureNotifications();
            reconfigureNotifications();
            filterCheck();
        }));
    }
    configureNotifications();
    RVWorkspaceService::reloadLocalWorkspaceInfos();
    reconfigureNotifications();
    filterCheck();
}

void RVWorkspaceSelectionController::configureNotifications()
{
    m_processorRegistrations.clear();
    const auto p = processor();
    if (!p)
        return;
    m_processorRegistrations.push_back(RVNotificationCenter::defaultCenter().observe(
        kRVImageProcessorActiveLayerDidChange, p.get(), [this](const RVNotification&) {
            reconfigureNotifications();
            filterCheck();
            RVWorkspaceService::reloadLocalWorkspaceInfos();
        }));
}

void RVWorkspaceSelectionController::reconfigureNotifications()
{
    m_layerRegistrations.clear();
    const RVLayerPtr layer = activeLayer();
    if (!layer)
        return;
    const void* sender = static_cast<const RVLayerProtocol*>(layer.get());
    auto& center = RVNotificationCenter::defaultCenter();
    for (const QString& name : {RVLayerDidChangeSublayersNotification, QStringLiteral("RVLayerWorkspaceDidChangeNotification")})
        m_layerRegistrations.push_back(center.observe(name, sender, [this](const RVNotification&) { filterCheck(); }));
    // A filter added by other means leaves the workspace: the layer shows a custom set of filters.
    m_layerRegistrations.push_back(center.observe(RVLayerDidAddAdjustLayerNotification, sender, [this](const RVNotification&) {
        if (const RVLayerPtr active = activeLayer(); active && active->workspace().isValid()
            && visibleIdentifiers(active) != active->workspace().layers) {
            active->setWorkspace(RVWorkspace{});
            setCurrentIdentifier(QString());
        }
    }));
}

void RVWorkspaceSelectionController::setCurrentIdentifier(const QString& identifier)
{
    m_currentIdentifier = identifier;
    if (!m_button)
        return;
    const QString title = currentWorkspaceTitle();
    if (title != m_button->text())
        RV_LOG_DEBUG(QStringLiteral("workspace button reads \"%1\"").arg(title));
    m_button->setText(title);
}

void RVWorkspaceSelectionController::filterCheck()
{
    const RVLayerPtr layer = activeLayer();
    if (!layer)
        return;
    const QStringList shown = visibleIdentifiers(layer);
    const RVWorkspace workspace = layer->workspace();
    if (shown.isEmpty() && layer->presetUUID().isEmpty()) {
        // No filters and no look: the empty workspace.
        if (workspace.identifier != QLatin1String("empty")) {
            const auto p = processor();
            const RVWorkspace empty = RVWorkspaceService::loadWorkspaceWithIdentifier(QStringLiteral("empty"), p.get());
            if (empty.isValid())
                layer->setWorkspace(empty);
        }
        setCurrentIdentifier(QStringLiteral("empty"));
        return;
    }
    if (workspace.isValid() && workspace.layers == shown) {
        setCurrentIdentifier(workspace.identifier);
        return;
    }
    // The filters differ from the layer's workspace (or it has none): a burst of changes is
    // recognised once, so the button names the workspace the filters are.
    m_recognition.arm(0.1, [this] { historyDidChangeHandler(); });
}

void RVWorkspaceSelectionController::historyDidChangeHandler()
{
    const QStringList ids = visibleIdentifiers(activeLayer());
    QVariantMap info = workspaceInfoFromInfos(RVWorkspaceService::bundleWorkspaceInfos(), ids);
    if (info.isEmpty())
        info = workspaceInfoFromInfos(RVWorkspaceService::localWorkspaceInfos(), ids);
    setCurrentIdentifier(info.value(kId).toString());
}

QString RVWorkspaceSelectionController::currentWorkspaceTitle() const
{
    const RVLayerPtr layer = activeLayer();
    const QString current = m_currentIdentifier;
    for (const QVariantList& infos : {RVWorkspaceService::bundleWorkspaceInfos(), RVWorkspaceService::localWorkspaceInfos()})
        for (const QVariant& v : infos)
            if (!current.isEmpty() && v.toMap().value(kId).toString() == current)
                return isBuiltIn(current) ? loc(v.toMap().value(kName).toString()) : v.toMap().value(kName).toString();
    if (layer && visibleIdentifiers(layer).isEmpty())
        return loc(QStringLiteral("Clear Workspace"));
    return customWorkspaceLocalizedName();
}

QMenu* RVWorkspaceSelectionController::workspaceMenu()
{
    RVWorkspaceService::reloadLocalWorkspaceInfos();
    (void)view();
    QMenu* menu = m_button->menu();
    menu->clear();
    qDeleteAll(menu->findChildren<QMenu*>(Qt::FindDirectChildrenOnly));   // the last opening's submenu
    auto addItems = [&](const QVariantList& infos, bool builtIn) {
        for (const QVariant& v : infos) {
            const QVariantMap info = v.toMap();
            const QString id = info.value(kId).toString();
            const QString title = builtIn ? loc(info.value(kName).toString()) : info.value(kName).toString();
            QAction* action = menu->addAction(menuLabel(title), this, [this, id] { selectWorkspace(id); });
            action->setCheckable(true);
            action->setChecked(id == m_currentIdentifier);
            if (id == QLatin1String("empty"))
                menu->addSeparator();
        }
    };
    addItems(RVWorkspaceService::bundleWorkspaceInfos(), true);
    menu->addSeparator();
    const QVariantList local = RVWorkspaceService::localWorkspaceInfos();
    addItems(local, false);
    if (!local.isEmpty()) {
        QMenu* remove = menu->addMenu(loc(QStringLiteral("Delete Workspace")));
        for (const QVariant& v : local) {
            const QString id = v.toMap().value(kId).toString(), name = v.toMap().value(kName).toString();
            remove->addAction(menuLabel(name), this, [this, id, name] {
                QMessageBox box(QMessageBox::Warning, QString(),
                                QStringLiteral("%1 '%2'?").arg(loc(QStringLiteral("Are you sure you want to delete the workspace")), name),
                                QMessageBox::NoButton, view()->window());
                QPushButton* yes = box.addButton(loc(QStringLiteral("Delete")), QMessageBox::AcceptRole);
                box.addButton(loc(QStringLiteral("Cancel")), QMessageBox::RejectRole);
                box.exec();
                if (box.clickedButton() == static_cast<QAbstractButton*>(yes))
                    deleteWorkspace(id);
            });
        }
        menu->addSeparator();
    }
    QAction* save = menu->addAction(QStringLiteral("Save As New Workspace..."), this, [this] { createNewWorkspace(); });
    const RVLayerPtr layer = activeLayer();
    save->setEnabled(layer && !layer->subLayers().isEmpty());
    QAction* setDefault = menu->addAction(QStringLiteral("Set as Default"), this, [this] { setDefaultWorkspace(); });
    setDefault->setEnabled(!m_currentIdentifier.isEmpty());
    return menu;
}

void RVWorkspaceSelectionController::selectWorkspace(const QString& identifier)
{
    const auto p = processor();
    const RVLayerPtr layer = activeLayer();
    if (!p || !layer || identifier.isEmpty() || identifier == layer->workspace().identifier)
        return;
    const RVWorkspace workspace = RVWorkspaceService::loadWorkspaceWithIdentifier(identifier, p.get());
    if (!workspace.isValid())
        return;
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
    if (hasWorkspaceName(name)) {
        if (error)
            *error = loc(QStringLiteral("This name is already taken"));
        return false;
    }
    const RVWorkspace workspace = RVWorkspaceService::createWithName(name, layer->subLayers());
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
    auto sheet = std::make_shared<QPointer<RVPresetCreationWindow>>();
    QPointer<RVWorkspaceSelectionController> self(this);
    *sheet = RVPresetCreationWindow::executeForWindow(view()->window(), loc(QStringLiteral("New workspace name:")), proposed,
                                                      loc(QStringLiteral("Save New Workspace")),
                                                      [self, sheet](bool flag, const QString& name, uint64_t) {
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
    for (const QVariant& v : infos)
        if (v.toMap().value(kLayers).toStringList() == layers)
            return v.toMap();
    return {};
}

QString RVWorkspaceSelectionController::menuLabel(const QString& title)
{
    return title.size() > 21 ? QStringLiteral("%1...").arg(title.left(21)) : title;
}
