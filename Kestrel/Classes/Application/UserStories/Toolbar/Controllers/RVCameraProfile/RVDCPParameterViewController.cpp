/*
 * Keeps a button and a popup menu in step with the profile held in the parameter's optional data.
 * The menu is never edited in place: each change of its contents builds a new one, whose rows
 * carry the profile's path and name as a map. Pointing at a row and choosing it take the same way,
 * from that map through selectDCPActionHandler to setParamOptionalDataWithPath, which writes the
 * parameter. New rows have no check marks, so a rebuild has to be followed by validateSelection.
 * After a change in the user's folder, reloadUserDCPs comes first, then the rebuild, then the
 * choice.
 */
#include "Controllers/RVCameraProfile/RVDCPParameterViewController.h"

#include "Common/Controls/RVButton.h"
#include "Common/Menus/RVASuperMenu.h"
#include "Common/Menus/RVMenuStyles.h"
#include "RVCore/Protocols/RVEffectParameterProtocol.h"
#include "RVCore/Protocols/RVHistoryManagerProtocol.h"
#include "RVCore/Protocols/RVImageProcessorProtocol.h"
#include "RVCore/RVCoreNotifications.h"
#include "RVCore/RVDCPHelper.h"
#include "RVServices/RVSLocalization.h"
#include "RVFoundation/RVLog.h"
#include "RVFoundation/RVUserDefaults.h"

#include "RVServices/Views/RVSuperMenuView.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QSet>
#include <QTimer>
#include <QToolButton>
#include <QUrl>

namespace {
// This untranslated name is what gets stored and compared in validateSelection; with another text,
// choices stored under this one would no longer match the default row.
const QString kDefaultName = QStringLiteral("Corvane Default");

// Keys are decoded as UTF-8 because some menu titles contain the "…" character.
QString localized(const char* text)
{
    return RVSLocalization::localizedStringForKey(QString::fromUtf8(text), QString());
}

// A profile description as the menu and the helper give it: two strings.
std::optional<QVariantMap> description(const QVariant& value)
{
    // Headers and command rows carry no map, so they stop here and can't be applied as a profile.
    if (value.typeId() != QMetaType::QVariantMap)
        return std::nullopt;
    const QVariantMap map = value.toMap();
    const QVariant path = map.value(kRVDCPPathKey), name = map.value(kRVDCPNameKey);
    // A missing key gives an invalid QVariant, which fails this test too. An empty path passes,
    // and the default row depends on that.
    if (path.typeId() != QMetaType::QString || name.typeId() != QMetaType::QString)
        return std::nullopt;
    return map;
}
} // namespace

RVDCPParameterViewController::RVDCPParameterViewController(const RVEffectParameterPtr& parameter, QObject* parent)
    : RVParamViewController(parameter, QStringLiteral("RVDCPParameterViewController"), parent)
{
}

// Defined here because the header only forward-declares RVASuperMenu, and the unique_ptr needs the
// complete type to delete it.
RVDCPParameterViewController::~RVDCPParameterViewController() = default;

// Returns a reference to a function-local static, so assigning through it changes the presenter
// for all controllers at once.
std::function<void(const QString&)>& RVDCPParameterViewController::alertPresenter()
{
    static std::function<void(const QString&)> presenter = [](const QString& text) {
        QMessageBox box;
        box.setText(QString());
        box.setInformativeText(text);
        box.addButton(localized("OK"), QMessageBox::AcceptRole);
        // exec() runs a nested event loop and returns when the box is closed, so events can arrive
        // here before the caller goes on.
        box.exec();
    };
    return presenter;
}

QWidget* RVDCPParameterViewController::loadView()
{
    auto* view = new QWidget;
    view->setObjectName(nibName());
    auto* row = new QHBoxLayout(view);
    row->setContentsMargins(10, 0, 10, 0);
    auto* title = new QLabel(localized("Profile"), view);
    title->setStyleSheet(QStringLiteral("color: #b8bec6;"));
    row->addWidget(title, 1);
    m_dcpButton = new RVButton(view);
    m_dcpButton->setObjectName(QStringLiteral("dcpButton"));
    m_dcpButton->setMinimumWidth(150);
    row->addWidget(m_dcpButton);
    connect(m_dcpButton, &QAbstractButton::clicked, this, [this] { dcpButtonAction(); });
    view->setFixedHeight(preferredHeight());
    return view;
}

void RVDCPParameterViewController::viewDidLoad()
{
    if (m_configuredFromScratch)
        return;
    // Set before the work below, so a repeated viewDidLoad doesn't build the menu again.
    m_configuredFromScratch = true;
    reloadDCPMenu();
    validateSelection();
}

RVButton* RVDCPParameterViewController::dcpButton()
{
    // Called for its effect: the button exists only after loadView has run.
    view();
    return m_dcpButton;
}

// Builds the menu on first use. The pointer holds only until the next reloadDCPMenu, which
// destroys this menu, so fetch it again after a reload.
RVASuperMenu* RVDCPParameterViewController::dcpMenu()
{
    if (!m_dcpMenu)
        reloadDCPMenu();
    return m_dcpMenu.get();
}

void RVDCPParameterViewController::setMainModel(const std::shared_ptr<RVMainModelProtocol>& model)
{
    // Setting the same model again changes nothing. The exception is a null model while an
    // observation is still held: that goes on, so that the observation is dropped.
    if (model == mainModel() && (model || !m_processorObservation))
        return;
    RVParamViewController::setMainModel(model);
    m_processorObservation.reset();
    // The cached list was made for the previous document's camera.
    m_systemDCPs.reset();
    const auto doc = model;
    if (doc)
        m_processorObservation = RVNotificationCenter::defaultCenter().observe(
            kRVImageProcessorDidUpdate, doc->imageProcessorSender(),
            [guard = QPointer<RVDCPParameterViewController>(this)](const RVNotification&) {
                // The observation's callback holds a QPointer, so a late notification finds null
                // instead of a destroyed controller.
                if (!guard)
                    return;
                // The cache is emptied before refresh, since the rebuild inside it asks systemDCPs
                // again.
                guard->m_systemDCPs.reset();
                guard->refresh();
            });
    if (isViewLoaded())
        refresh();
}

void RVDCPParameterViewController::refresh()
{
    // An open menu stays (its previews change the parameter and the picture); it is built again
    // on its next opening.
    if (!(m_dcpMenu && m_dcpMenu->isOpen()))
        reloadDCPMenu();
    // Runs even when an open menu was kept, so its check marks and the button's title follow the
    // value being previewed.
    validateSelection();
}

// Without a getter the map is empty, which systemDCPs takes as a camera not known yet.
QVariantMap RVDCPParameterViewController::cameraExif() const
{
    return m_exifDataGetter ? m_exifDataGetter() : QVariantMap();
}

QVariantList RVDCPParameterViewController::systemDCPs()
{
    if (m_systemDCPs)
        return *m_systemDCPs;
    const QVariantMap exif = cameraExif();
    // This empty answer is not cached, so a later call asks for the metadata again. An empty list
    // found for a known camera is cached, because the optional then holds a value.
    if (exif.isEmpty())
        return {};
    m_systemDCPs = RVDCPHelper::getSystemDCPsForCameraName(exif.value(QStringLiteral("Make")).toString(),
                                                           exif.value(QStringLiteral("Model")).toString());
    return *m_systemDCPs;
}

QString RVDCPParameterViewController::userProfileLabel(const QString& name)
{
    // A name of 30 characters stays whole; one of 31 becomes its first 30 plus "...", 33 in all.
    // Only the label is cut: the row's map keeps the full name, which validateSelection compares.
    return name.size() <= 30 ? name : name.left(30) + QStringLiteral("...");
}

// Builds a complete new menu and puts it in place of the old one at the end. The hover previews
// and m_userItems hold raw pointers to the old rows, so both are emptied before the first new row
// is made.
void RVDCPParameterViewController::reloadDCPMenu()
{
    auto menu = std::make_unique<RVASuperMenu>();
    RVSuperMenuSettings settings = RVSuperMenuSettingsApplicationStyle::applicationToolBarStyle();
    settings.senderPosition = 2;
    menu->setSettings(settings);
    // The menu's callbacks capture this pointer and test it, so one that runs after the controller
    // is gone does nothing.
    QPointer<RVDCPParameterViewController> self(this);
    auto choose = [self](RVSuperMenuItem* item) {
        if (!self)
            return;
        self->selectDCPActionHandler(item);
        // Pointing before choosing: the previews and the choice are one step.
        self->m_hoverPreview.commit();
    };
    auto add = [&](const QString& title, RVSuperMenuItem::Action action, const QVariant& represented = {}) {
        auto* item = RVAppStyleMenuItem::itemWithTitle(title, std::move(action));
        item->setRepresentedObject(represented);
        item->setTarget(this);
        menu->addItem(item);
        return item;
    };
    // A header is a row without an action, disabled so that it can't be chosen.
    auto header = [&](const QString& title) { add(title, {})->setEnabled(false); };
    // Resting on a profile shows it; the menu's close takes it back.
    m_hoverPreview.clearPreviews();
    m_userItems.clear();
    // The preview writes the parameter just as a choice does, but without commit(), so it can
    // still be taken back. It keeps the raw row pointer, which is why previews must not outlive
    // their menu.
    auto previewed = [&](RVSuperMenuItem* item) {
        m_hoverPreview.setPreview(item, [self, item] {
            if (self)
                self->selectDCPActionHandler(item);
        });
    };

    // This row has to stay first: validateSelection and deleteUserDCP take the first item as the
    // default profile. Its title is translated, the name in its map is not.
    previewed(add(localized("Corvane Default"), choose, QVariantMap{{kRVDCPPathKey, QString()}, {kRVDCPNameKey, kDefaultName}}));
    menu->addItem(RVAppStyleMenuItem::separatorItem());
    const QVariantList installed = systemDCPs();
    // With no installed profiles the header and the closing separator are left out as well, so two
    // separators don't meet.
    if (!installed.isEmpty()) {
        header(QStringLiteral("EXTERNAL PROFILES"));
        for (const QVariant& entry : installed)
            if (const auto d = description(entry))
                previewed(add(d->value(kRVDCPNameKey).toString(), choose, *d));
        menu->addItem(RVAppStyleMenuItem::separatorItem());
    }
    // Command rows are added without a preview, so resting on them neither opens a dialog nor
    // changes the parameter.
    add(localized("Load Custom DCP Profile…"), [self](RVSuperMenuItem*) {
        if (self)
            self->loadCustomDCPAction();
    });
    add(localized("Load DCP Profile From DNG…"), [self](RVSuperMenuItem*) {
        if (self)
            self->loadDCPFromDNGAction();
    });
    menu->addItem(RVAppStyleMenuItem::separatorItem());
    // The list comes from the helper, so code that adds or deletes a file calls reloadUserDCPs
    // before it gets here.
    const QVariantList own = RVDCPHelper::userDCPs();
    if (!own.isEmpty()) {
        header(QStringLiteral("RECENT PROFILES"));
        for (const QVariant& entry : own)
            if (const auto d = description(entry)) {
                RVSuperMenuItem* item = add(userProfileLabel(d->value(kRVDCPNameKey).toString()), choose, *d);
                previewed(item);
                // Membership in this set is what gives a row its delete button; installed profiles
                // and the default are never put in.
                m_userItems.insert(item);
            }
        menu->addItem(RVAppStyleMenuItem::separatorItem());
    }
    add(localized("Set as Default for This Camera"), [self](RVSuperMenuItem*) {
        if (self)
            self->setAsDefaultForThisCameraAction();
    });
    menu->setCloseCallback([self] {
        if (!self)
            return;
        // A choice runs right after the menu closes: the previews are taken back only after it.
        QTimer::singleShot(0, self, [self] {
            if (self)
                self->m_hoverPreview.end();
        });
        // The button is a QPointer because it belongs to the view and can be gone before the menu
        // closes.
        if (self->m_dcpButton)
            self->m_dcpButton->setPushed(false);
    });
    // An open menu is closed while it still exists; the assignment below destroys it.
    if (m_dcpMenu && m_dcpMenu->isOpen())
        m_dcpMenu->close();
    m_dcpMenu = std::move(menu);
}

// An empty path with a name is still a choice, namely the default taken explicitly. No value means
// that nothing usable is stored, and validateSelection shows the default for that.
std::optional<QVariantMap> RVDCPParameterViewController::storedChoice() const
{
    const auto p = parameter();
    // Data from a document or look may be of any shape: only a map of two strings is a choice.
    if (!p || p->optionalDataType() != kRVOptionalDataTypeFileInfo || p->optionalData().typeId() != QMetaType::QVariantMap)
        return std::nullopt;
    const QVariantMap data = p->optionalData().toMap();
    const QVariant path = data.value(kRVParameterOptionalDataPathKey), name = data.value(kRVParameterOptionalDataOrigFileNameKey);
    if (path.typeId() != QMetaType::QString || name.typeId() != QMetaType::QString)
        return std::nullopt;
    return data;
}

void RVDCPParameterViewController::validateSelection()
{
    // Makes sure the button exists before its text is set below.
    view();
    RVASuperMenu* menu = dcpMenu();
    const auto stored = storedChoice();
    const QString name = stored ? stored->value(kRVParameterOptionalDataOrigFileNameKey).toString() : QString();
    for (RVSuperMenuItem* item : menu->itemArray()) {
        const auto d = description(item->representedObject());
        // Rows are matched by name, because the stored path can be that of a cached copy and
        // differ from the row's. With "Portrait" stored, each row named "Portrait" is checked, so
        // two files of that name are both marked.
        item->setState(stored && d && d->value(kRVDCPNameKey).toString() == name);
    }
    if (stored) {
        // The stored name is shown even when no row has it, for example when a document uses a
        // profile that isn't in the menu.
        m_dcpButton->setText(name);
    } else if (!menu->itemArray().isEmpty()) {
        // With nothing stored, the first row, the default, is checked and gives the button its
        // title.
        menu->itemArray().first()->setState(true);
        m_dcpButton->setText(menu->itemArray().first()->title());
    }
}

void RVDCPParameterViewController::dcpButtonAction()
{
    view();
    // The user's folder may have changed since the menu was built.
    reloadDCPMenu();
    validateSelection();
    m_dcpButton->setPushed(true);
    dcpMenu()->show(m_dcpButton);
    // Previews begin only when the menu is really open, and only with a document, since they need
    // its history manager.
    if (dcpMenu()->isOpen()) {
        if (const auto doc = mainModel())
            m_hoverPreview.begin(dcpMenu(), doc->historyManager());
        // This handler only places the delete button; the previews set on the rows work apart from
        // it.
        m_hoverPreview.setHoverHandler([self = QPointer<RVDCPParameterViewController>(this)](const RVSuperMenuItem* item) {
            if (self)
                self->showDeleteButtonFor(item);
        });
    }
    // Where the open menu's profiles are, for reading a session's log.
    QPointer<RVDCPParameterViewController> self(this);
    QTimer::singleShot(300, this, [self] {
        // In the 300 ms since the click the menu can have been closed or the controller destroyed.
        if (!self || !self->m_dcpMenu || !self->m_dcpMenu->isOpen())
            return;
        QStringList entries;
        // A menu window that has a parent window is found both on its own and among the parent's
        // children; the set keeps each view once.
        QSet<RVSuperMenuView*> views;
        for (QWidget* top : QApplication::topLevelWidgets())
            for (RVSuperMenuView* menuView : top->findChildren<RVSuperMenuView*>())
                views.insert(menuView);
        for (RVSuperMenuView* menuView : std::as_const(views))
                if (menuView->isVisible())
                    for (RVSuperMenuItem* item : self->m_dcpMenu->itemArray()) {
                        const QRect r = menuView->rectForItem(item);
                        // A row with an empty rectangle has no place on the screen to report.
                        if (item->isSeparatorItem() || r.isEmpty())
                            continue;
                        const QPoint at = menuView->mapToGlobal(r.topLeft());
                        // Title, global position and size, as in "Portrait [640,220 180x22]".
                        entries << QStringLiteral("%1 [%2,%3 %4x%5]").arg(item->title()).arg(at.x()).arg(at.y()).arg(r.width()).arg(r.height());
                    }
        RV_LOG_DEBUG(QStringLiteral("camera profiles: ") + entries.join(QStringLiteral("; ")));
    });
}

// Applies a row's profile for choices, for previews and after a deletion. A null item or a row
// without a profile map changes nothing.
void RVDCPParameterViewController::selectDCPActionHandler(RVSuperMenuItem* item)
{
    const auto d = item ? description(item->representedObject()) : std::nullopt;
    if (!d)
        return;
    setParamOptionalDataWithPath(d->value(kRVDCPPathKey).toString(), d->value(kRVDCPNameKey).toString());
}

void RVDCPParameterViewController::setParamOptionalDataWithPath(const std::optional<QString>& path,
                                                                const std::optional<QString>& name)
{
    if (!path || !name)
        return;
    const auto doc = mainModel();
    const RVHistoryManagerPtr history = doc ? doc->historyManager() : nullptr;
    // Stays empty when the given path is empty, which is how the default profile is stored.
    QString stored;
    if (!path->isEmpty()) {
        // Tries the document's cached copy first. If there is none, or its file has vanished from
        // the disk, updateCacheTextureWithPath is asked for a path instead.
        const QString cached = history ? history->cachedPathForTextureWithPath(*path) : QString();
        if (!cached.isEmpty() && QFileInfo::exists(cached))
            stored = cached;
        else if (history)
            stored = history->updateCacheTextureWithPath(*path);
        // Without a cache the profile is read where it lies.
        if (stored.isEmpty())
            stored = *path;
    }
    setParamOptionalData({{kRVParameterOptionalDataPathKey, stored}, {kRVParameterOptionalDataOrigFileNameKey, *name}});
}

void RVDCPParameterViewController::setParamOptionalData(const QVariantMap& data)
{
    // Without a parameter nothing is written, but a loaded view is still brought in line with what
    // is stored.
    if (const auto p = parameter())
        p->setOptionalData(data, kRVOptionalDataTypeFileInfo);
    if (isViewLoaded())
        validateSelection();
}

QString RVDCPParameterViewController::chooseFile(const QString& type, const QString& lastDirKey)
{
    // Without a user folder there is nowhere to put a profile, so no dialog opens and callers see
    // the same empty path as after a cancel.
    if (RVDCPHelper::userDCPsPath().isEmpty())
        return {};
    // A key that was never set gives an empty URL, which is not a local file, so the dialog gets
    // no starting folder.
    const QUrl lastDir = RVUserDefaults::standard().value(lastDirKey).toUrl();
    const QString path = QFileDialog::getOpenFileName(
        view() ? view()->window() : nullptr, QString(), lastDir.isLocalFile() ? lastDir.toLocalFile() : QString(),
        QStringLiteral("*.%1 *.%2").arg(type, type.toUpper()));
    if (path.isEmpty())
        return {};
    // Saved only after a file was picked, so a cancelled dialog keeps the earlier folder. The two
    // callers pass different keys, so DCP and DNG files each have their own.
    RVUserDefaults::standard().setValue(lastDirKey, QUrl::fromLocalFile(QFileInfo(path).absolutePath()));
    return path;
}

void RVDCPParameterViewController::asyncShowAlertWithInformativeText(const QString& text)
{
    // With this as its context, the timer doesn't fire once the controller is destroyed.
    QTimer::singleShot(0, this, [text] { alertPresenter()(text); });
}

QString RVDCPParameterViewController::addCustomDCPAtPath(const QString& path)
{
    const QString destination = QDir(RVDCPHelper::userDCPsPath()).filePath(QFileInfo(path).fileName());
    // QFile::copy doesn't overwrite an existing file and would just fail; testing first gives the
    // user a reason.
    if (QFileInfo::exists(destination))
        return QStringLiteral("DCP with the same name already exists");
    if (!QFile::copy(path, destination)) {
        RV_LOG_ERROR(QStringLiteral("!QFile::copy(%1, %2)").arg(path, destination));
        return {};
    }
    // The order matters: the helper reads the folder again, the menu is built from that list, and
    // only then is the profile chosen, so that validation can find its row.
    RVDCPHelper::reloadUserDCPs();
    reloadDCPMenu();
    // Only the last suffix is dropped: "Portrait.v2.dcp" is stored as "Portrait.v2".
    setParamOptionalDataWithPath(destination, QFileInfo(destination).completeBaseName());
    return {};
}

QString RVDCPParameterViewController::addDCPFromDNGAtPath(const QString& dngPath)
{
    // The profile takes the DNG's name, so "shot.dng" becomes "shot.dcp" in the user folder. A
    // second DNG with the same base name is therefore refused below.
    const QString destination =
        QDir(RVDCPHelper::userDCPsPath()).filePath(QFileInfo(dngPath).completeBaseName() + QStringLiteral(".dcp"));
    if (QFileInfo::exists(destination))
        return QStringLiteral("DCP with the same name already exists");
    if (!RVDCPHelper::extractDcpFromDng(dngPath, destination))
        return QStringLiteral("Couldn't extract DCP from DNG");
    RVDCPHelper::reloadUserDCPs();
    reloadDCPMenu();
    setParamOptionalDataWithPath(destination, QFileInfo(destination).completeBaseName());
    return {};
}

void RVDCPParameterViewController::loadCustomDCPAction()
{
    const QString path = chooseFile(QStringLiteral("dcp"), kRVDCPLastDirURLKey);
    // Empty after a cancel or without a user folder; both end without an alert.
    if (path.isEmpty())
        return;
    const QString failure = addCustomDCPAtPath(path);
    if (!failure.isEmpty())
        asyncShowAlertWithInformativeText(failure);
}

void RVDCPParameterViewController::loadDCPFromDNGAction()
{
    const QString path = chooseFile(QStringLiteral("dng"), kRVDCPDngLastDirURLKey);
    if (path.isEmpty())
        return;
    const QString failure = addDCPFromDNGAtPath(path);
    if (!failure.isEmpty())
        asyncShowAlertWithInformativeText(failure);
}

void RVDCPParameterViewController::setAsDefaultForThisCameraAction()
{
    // The first checked row counts, as validateSelection last marked them. If the stored name
    // matches no row, nothing is checked and no default is saved.
    for (RVSuperMenuItem* item : dcpMenu()->itemArray()) {
        if (!item->state())
            continue;
        // The row's own path is saved, not the one in the parameter, so the camera's default
        // doesn't depend on a document's cache.
        const auto d = description(item->representedObject());
        if (!d)
            return;
        const QVariantMap exif = cameraExif();
        // The camera's make and model are keys of the defaults file, never parts of a path.
        RVDCPHelper::setAsDefaultDcpInfo({{kRVParameterOptionalDataPathKey, d->value(kRVDCPPathKey)},
                                          {kRVParameterOptionalDataOrigFileNameKey, d->value(kRVDCPNameKey)}},
                                         exif.value(QStringLiteral("Make")).toString(),
                                         exif.value(QStringLiteral("Model")).toString());
        return;
    }
}

void RVDCPParameterViewController::showDeleteButtonFor(const RVSuperMenuItem* item)
{
    QWidget* rows = m_hoverPreview.rowsView();
    if (!rows)
        return;
    // The button is a child of the rows view and goes away with it, which clears the QPointer. A
    // different rows view needs a button of its own.
    if (!m_deleteButton || m_deleteButton->parentWidget() != rows) {
        m_deleteButton = new QToolButton(rows);
        m_deleteButton->setObjectName(QStringLiteral("deleteDCPButton"));
        m_deleteButton->setText(QStringLiteral("\u00d7"));
        m_deleteButton->setToolTip(localized("Delete"));
        m_deleteButton->setAutoRaise(true);
        m_deleteButton->hide();
    }
    // Only the user's own profiles have one, shown while the pointer is over their row.
    if (!item || !m_userItems.contains(item)) {
        m_deleteButton->hide();
        return;
    }
    const QRect r = static_cast<RVSuperMenuView*>(rows)->rectForItem(item);
    // A row 22 high gives a side of 18; a row 14 high would give 10 and gets the minimum of 12.
    const int side = std::max(12, r.height() - 4);
    // Sits near the row's right edge, centred vertically. For a row at 0,44 sized 200x22 the side
    // is 18, so x is 199 - 18 - 6 = 175 and y is 54 - 9 = 45.
    m_deleteButton->setGeometry(r.right() - side - 6, r.center().y() - side / 2, side, side);
    // Copied out of the row, because deleting closes and rebuilds the menu and the row may be gone
    // by then.
    const QVariantMap d = item->representedObject().toMap();
    // One button serves all the rows. Without this, the connections of rows visited earlier would
    // stay and a click would ask about those profiles too.
    m_deleteButton->disconnect();
    QPointer<RVDCPParameterViewController> self(this);
    connect(m_deleteButton, &QToolButton::clicked, this, [self, d] {
        if (self)
            self->userDCPMenuItemDeleteDCP(d);
    });
    m_deleteButton->show();
    m_deleteButton->raise();
    const QPoint at = m_deleteButton->mapToGlobal(QPoint(0, 0));
    RV_LOG_DEBUG(QStringLiteral("camera profile delete button: %1 [%2,%3 %4x%5]")
                     .arg(d.value(kRVDCPNameKey).toString())
                     .arg(at.x()).arg(at.y()).arg(side).arg(side));
}

// The question doesn't block: open() returns at once and the answer arrives later through the
// callback, so callers can't rely on a result when this returns.
std::function<void(QWidget*, const QString&, std::function<void(bool)>)>& RVDCPParameterViewController::deleteConfirmation()
{
    static std::function<void(QWidget*, const QString&, std::function<void(bool)>)> ask =
        [](QWidget* window, const QString& name, std::function<void(bool)> answer) {
            auto* box = new QMessageBox(window);
            // The box frees itself when it closes; nothing else keeps it.
            box->setAttribute(Qt::WA_DeleteOnClose);
            box->setWindowModality(Qt::WindowModal);
            box->setText(QStringLiteral("%1 '%2'?").arg(localized("Are you sure you want to delete"), name));
            QPushButton* remove = box->addButton(localized("Delete"), QMessageBox::DestructiveRole);
            box->addButton(localized("Cancel"), QMessageBox::RejectRole);
            // finished also comes when the box is dismissed with Escape, so only a click on the
            // Delete button itself counts as yes.
            QObject::connect(box, &QMessageBox::finished, box, [box, remove, answer] { answer(box->clickedButton() == remove); });
            box->open();
        };
    return ask;
}

void RVDCPParameterViewController::userDCPMenuItemDeleteDCP(const QVariantMap& descriptionToDelete)
{
    const auto d = description(descriptionToDelete);
    // A profile whose file is already gone is not asked about. The default's empty path ends here
    // too.
    if (!d || !QFileInfo::exists(d->value(kRVDCPPathKey).toString()))
        return;
    if (m_dcpMenu && m_dcpMenu->isOpen())
        m_dcpMenu->close();
    // The profile previewed under the pointer goes back before anything is deleted.
    m_hoverPreview.end();
    // The answer can come much later, so the callback keeps a guarded pointer and its own copy of
    // the description.
    QPointer<RVDCPParameterViewController> self(this);
    const QVariantMap chosen = *d;
    deleteConfirmation()(m_dcpButton ? m_dcpButton->window() : nullptr, d->value(kRVDCPNameKey).toString(),
                         [self, chosen](bool remove) {
                             if (self && remove)
                                 self->deleteUserDCP(chosen);
                         });
}

void RVDCPParameterViewController::deleteUserDCP(const QVariantMap& descriptionToDelete)
{
    // Tested again, since the file can have disappeared while the question was open.
    const auto d = description(descriptionToDelete);
    if (!d || !QFileInfo::exists(d->value(kRVDCPPathKey).toString()))
        return;
    // Only the user's own profiles are deleted: a plain file name inside that folder.
    const QString userFolder = RVDCPHelper::userDCPsPath();
    const QString given = d->value(kRVDCPPathKey).toString();
    // Built from the user folder and the bare file name, then compared with the given path. A file
    // in a subfolder, such as "sub/A.dcp", has another directory and is refused.
    const QString path = QDir(userFolder).filePath(QFileInfo(given).fileName());
    if (userFolder.isEmpty() || QFileInfo(given).absoluteDir() != QDir(userFolder)
        || QFileInfo(path).canonicalFilePath() != QFileInfo(given).canonicalFilePath())
        return;
    // Found out before the removal, because the rebuild below replaces the rows and their check
    // marks. Path and name are both compared, so another profile with the same name doesn't count.
    bool wasChecked = false;
    for (RVSuperMenuItem* item : dcpMenu()->itemArray())
        if (item->state() && description(item->representedObject()) == d)
            wasChecked = true;
    if (!QFile::remove(path)) {
        RV_LOG_ERROR(QStringLiteral("!QFile::remove(%1)").arg(path));
        // If the file can't be removed, the list, the menu and the parameter stay as they were.
        return;
    }
    RVDCPHelper::reloadUserDCPs();
    reloadDCPMenu();
    // The deleted profile was the current one, so the first row, the default, is chosen. Otherwise
    // the parameter keeps its value.
    if (wasChecked && !dcpMenu()->itemArray().isEmpty())
        selectDCPActionHandler(dcpMenu()->itemArray().first());
    // Needed when the choice didn't change as well, since the rebuilt rows have no check marks
    // yet.
    validateSelection();
}

void RVDCPParameterViewController::parameterValueDidChange(const RVNotification&)
{
    refresh();
}

void RVDCPParameterViewController::parameterValueReset(const RVNotification&)
{
    refresh();
}

void RVDCPParameterViewController::parameterOptionalDataDidChange(const RVNotification&)
{
    // A chosen profile is the parameter's optional data.
    refresh();
}

void RVDCPParameterViewController::parameterDidChange()
{
    // The rows depend on the camera and the user's folder, not on the parameter, so marking them
    // again is enough. A view not loaded yet is validated in viewDidLoad.
    if (isViewLoaded())
        validateSelection();
}
