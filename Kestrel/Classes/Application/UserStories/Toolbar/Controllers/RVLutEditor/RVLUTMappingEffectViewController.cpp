/*
 * Lets the user pick a LUT file for the "Texture" parameter and keeps the button title, the menu
 * marks and the logged screen positions in step with it. A choice goes from a menu row or the open
 * panel to selectLutWithPath, which finds or makes the cached copy and queues the write to the
 * parameter. Hover previews write to the same parameter at once and are rolled back when the menu
 * closes, before the queued choice runs. The menu is kept between uses and replaced once
 * m_menuIsStale is set and it is not open.
 */
#include "Controllers/RVLutEditor/RVLUTMappingEffectViewController.h"

#include "Common/Controllers/RVMainModelProtocol.h"
#include "Common/Controls/RVButton.h"
#include "Common/Menus/RVASuperMenu.h"
#include "Common/Menus/RVMenuStyles.h"
#include "RVCore/Protocols/RVEffectParameterProtocol.h"
#include "RVCore/Protocols/RVHistoryManagerProtocol.h"
#include "RVCore/Protocols/RVImageEffectProtocol.h"
#include "RVFoundation/RVLog.h"
#include "RVServices/RVServiceUtils.h"
#include "RVServices/RVSLocalization.h"
#include "RVServices/RVSThreading.h"
#include "RVServices/Views/RVSuperMenuView.h"

#include <QDesktopServices>
#include <QEvent>
#include <QFileDialog>
#include <QFileInfo>
#include <QLineEdit>
#include <QTimer>
#include <QUrl>

namespace {
const QString kPathKey = QStringLiteral("RVParameterOptionalDataPathKey");
const QString kOrigNameKey = QStringLiteral("RVParameterOptionalDataOrigFileNameKey");
const QString kCachedNameKey = QStringLiteral("RVCachedFileNameOptionalDataKey");

QString loc(const char* key) { return RVSLocalization::localizedStringForKey(QString::fromLatin1(key)); }

QString box(const QWidget* w)
{
    // Position in screen coordinates, size as it is: a widget of 80 by 24 whose corner lies at
    // 100,200 on the screen gives "[100,200 80x24]".
    const QRect r(w->mapToGlobal(QPoint(0, 0)), w->size());
    return QStringLiteral("[%1,%2 %3x%4]").arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height());
}

RVHistoryManagerPtr documentHistory(const std::shared_ptr<RVMainModelProtocol>& model)
{
    // Without a model the history is null, so callers have to test the result.
    const auto document = model;
    return document ? document->historyManager() : nullptr;
}
} // namespace

RVLUTMappingEffectViewController::RVLUTMappingEffectViewController(QObject* parent) : RVCustomEffectViewController(parent) {}

RVLUTMappingEffectViewController::~RVLUTMappingEffectViewController() = default;

void RVLUTMappingEffectViewController::viewDidLoad()
{
    RVCustomEffectViewController::viewDidLoad();
    m_chooseLutButton = m_column.build(contentView(),
                                       {QStringLiteral("Amount"), QStringLiteral("Zoom"), QStringLiteral("Contrast"), QStringLiteral("Saturation")},
                                       QStringLiteral("chooseLutButton"));
    connect(m_chooseLutButton, &QAbstractButton::clicked, this, [this] { onChooseLut(); });
    // The filter on the button itself catches its Show event, from which eventFilter extends the
    // watch to the parents.
    m_chooseLutButton->installEventFilter(this);
    configureView();
}

QSize RVLUTMappingEffectViewController::preferredContentSize()
{
    return QSize(0, m_column.preferredHeight(selectionInset()));
}

void RVLUTMappingEffectViewController::configureEffectItems()
{
    RVCustomEffectViewController::configureEffectItems();
    configureView();
}

// Starts over from paramDict(): the parameter is looked up again (null when there is no
// "Texture"), and the fresh collection drops the old selection and the recent/built-in flag.
// updateUI then fills the selected path in again, so it has to come after both assignments.
void RVLUTMappingEffectViewController::configureView()
{
    m_currentLUTParameter = paramDict().value(QStringLiteral("Texture"));
    m_availableLUTs = RVLUTModelCollection();
    m_menuIsStale = true;
    // configureEffectItems can lead here too, so the rows are laid out only when there is a view
    // to hold them.
    if (isViewLoaded()) {
        m_column.configureRows(*this);
        view()->updateGeometry();
    }
    updateUI();
    updateParameters();
}

void RVLUTMappingEffectViewController::updateUI()
{
    updateWithParameter(m_currentLUTParameter);
}

// Reads the selection back from the parameter's optional data. A null parameter, or data that is
// not a map, gives an empty map, hence an empty path and the "Choose LUT" title.
void RVLUTMappingEffectViewController::updateWithParameter(const RVEffectParameterPtr& parameter)
{
    const QVariantMap info = parameter ? parameter->optionalData().toMap() : QVariantMap();
    const QString cachedName = info.value(kCachedNameKey).toString();
    const RVHistoryManagerPtr history = documentHistory(mainModel());
    // The cached name wins when it is set and a history exists to resolve it; otherwise the stored
    // path is taken. With no cached name and the path "/cache/a.cube", the selection becomes
    // "/cache/a.cube".
    m_availableLUTs.setSelectedLutPath(!cachedName.isEmpty() && history ? history->cachedResorceForName(cachedName)
                                                                        : info.value(kPathKey).toString());
    const QString name = info.value(kOrigNameKey).toString();
    if (m_chooseLutButton) {
        m_chooseLutButton->setText(name.isEmpty() ? loc("Choose LUT") : name);
        // The delay lets the layout settle after the new title, so that the logged box is the
        // final one. With this object as the timer's context, the call is dropped if the
        // controller is destroyed first.
        QTimer::singleShot(200, this, [this] { logControls(); });
    }
}

bool RVLUTMappingEffectViewController::eventFilter(QObject* watched, QEvent* event)
{
    // The button's place on the screen changes when any widget it sits in moves (the panel scrolls).
    if (event->type() == QEvent::Show && watched == m_chooseLutButton)
        for (QWidget* w = m_chooseLutButton->parentWidget(); w; w = w->parentWidget())
            w->installEventFilter(this);
    // Gathers a burst of moves into one log line: the first event starts the 250 ms timer, and
    // further ones are ignored until it fires and clears m_logPending. Ten moves during a short
    // scroll thus log one position, the last.
    if ((event->type() == QEvent::Move || event->type() == QEvent::Show) && m_chooseLutButton && !m_logPending) {
        m_logPending = true;
        QTimer::singleShot(250, this, [this] {
            m_logPending = false;
            logControls();
        });
    }
    return RVCustomEffectViewController::eventFilter(watched, event);
}

void RVLUTMappingEffectViewController::logControls()
{
    if (m_chooseLutButton && m_chooseLutButton->isVisible())
        RV_LOG_DEBUG(QStringLiteral("lut editor: button %1").arg(box(m_chooseLutButton)));
}

void RVLUTMappingEffectViewController::effectViewModelEffectParameterDidChange(RVEffectViewModel* model, const QVariantMap& info)
{
    RVCustomEffectViewController::effectViewModelEffectParameterDidChange(model, info);
    updateUI();
}

void RVLUTMappingEffectViewController::effectViewModelEffectDidResetParams(RVEffectViewModel*)
{
    m_availableLUTs.setSelectedLutPath(QString());
    // The rows' on/off marks are set while the menu is built, so a changed selection shows up only
    // in a rebuilt menu.
    m_menuIsStale = true;
    updateUI();
}

// Finds or makes the cached copy of the file, then queues its path for the parameter. The title is
// the file name without its last suffix: "/luts/film.v2.cube" shows as "film.v2". An empty path
// changes nothing.
void RVLUTMappingEffectViewController::selectLutWithPath(const QString& path, bool validateMenu)
{
    if (path.isEmpty())
        return;
    const RVHistoryManagerPtr history = documentHistory(mainModel());
    QString cached = history ? history->cachedPathForTextureWithPath(path) : QString();
    // The history may remember a copy whose file has since been deleted, so the path counts only
    // if the file exists; otherwise the copy is made again. Without a history the path stays empty
    // and nothing is applied.
    if (history && (cached.isEmpty() || !QFileInfo::exists(cached)))
        cached = history->updateCacheTextureWithPath(path);
    const QString name = QFileInfo(path).completeBaseName();
    if (!cached.isEmpty())
        scheduleApplyOperationOfLUTNamed(name, cached);
    else
        RV_LOG_WARNING(QStringLiteral("no cached copy of the LUT %1; nothing applied").arg(path));
    if (m_chooseLutButton)
        m_chooseLutButton->setText(name);
    if (validateMenu) {
        // This is the source path, while updateWithParameter later stores what the parameter
        // holds, the cached copy. The menu's isSelected accepts both forms for that reason.
        m_availableLUTs.setSelectedLutPath(path);
        RVLUTModelCollection::addRecentLutPath(path);
        m_menuIsStale = true;
    }
}

// Writes the cached copy straight to the parameter and leaves the button title, the recent list
// and the menu alone, since the pointer may just be passing over the row. Taking the preview back
// is left to m_hoverPreview, which works through the same history.
void RVLUTMappingEffectViewController::previewLutWithPath(const QString& path)
{
    const RVHistoryManagerPtr history = documentHistory(mainModel());
    if (path.isEmpty() || !m_currentLUTParameter || !history)
        return;
    QString cached = history->cachedPathForTextureWithPath(path);
    if (cached.isEmpty() || !QFileInfo::exists(cached))
        cached = history->updateCacheTextureWithPath(path);
    if (cached.isEmpty())
        return;
    // At once: a roll-back that follows must find the preview already made.
    m_currentLUTParameter->setOptionalData(QVariantMap{{kPathKey, cached}, {kOrigNameKey, QFileInfo(path).completeBaseName()}},
                                           kRVOptionalDataTypeFileInfo);
    RV_LOG_DEBUG(QStringLiteral("lut menu previews %1").arg(QFileInfo(path).completeBaseName()));
}

void RVLUTMappingEffectViewController::scheduleApplyOperationOfLUTNamed(const QString& name, const QString& cachedPath)
{
    // Applied on the main thread's next turn, and only to the parameter it was chosen for.
    const std::weak_ptr<RVEffectParameterProtocol> captured = m_currentLUTParameter;
    QPointer<RVLUTMappingEffectViewController> self(this);
    asyncPerformMainThreadBlock([self, captured, name, cachedPath] {
        const RVEffectParameterPtr parameter = captured.lock();
        if (!self || !parameter || self->m_currentLUTParameter != parameter)
            return;
        parameter->setOptionalData(QVariantMap{{kPathKey, cachedPath}, {kOrigNameKey, name}}, kRVOptionalDataTypeFileInfo);
    });
}

// Returns the kept menu while it is up to date. A stale menu that is open is returned as well,
// still marked stale, because replacing it would destroy it while it is showing; the rebuild waits
// for a later call.
RVASuperMenu* RVLUTMappingEffectViewController::chooseLutMenu()
{
    if (m_chooseLutMenu && !m_menuIsStale)
        return m_chooseLutMenu.get();
    if (m_chooseLutMenu && m_chooseLutMenu->isOpen())
        return m_chooseLutMenu.get();
    m_menuIsStale = false;
    // Previews are keyed by item address, so those of the old menu go before the new one is
    // filled; a leftover key could otherwise match a new item at the same address.
    m_hoverPreview.clearPreviews();
    m_chooseLutMenu = std::make_unique<RVASuperMenu>();
    RVSuperMenuSettings settings = RVSuperMenuSettingsApplicationStyle::applicationStyle();
    settings.senderPosition = 2;
    settings.arrowDirection = RVPopoverArrowUp;
    settings.itemSettings.separatorLineWidth = 2;
    settings.itemSettings.separatorHeight = 12;
    settings.itemSettings.font = QFont(QStringLiteral("SF UI Text"), 13);
    m_chooseLutMenu->setSettings(settings);
    RVASuperMenu* menu = m_chooseLutMenu.get();
    // The parameter holds the cached copy: an entry is the applied one when its file is that copy's source.
    const RVHistoryManagerPtr history = documentHistory(mainModel());
    const QString selected = m_availableLUTs.selectedLutPath();
    // Right after a choice the selection is the source path and equals the entry; once read back
    // from the parameter it is the cached copy, and the entry matches through the history's
    // lookup. An empty selection matches nothing.
    auto isSelected = [&](const QString& path) {
        return !selected.isEmpty() && (path == selected || (history && history->cachedPathForTextureWithPath(path) == selected));
    };

    QPointer<RVLUTMappingEffectViewController> self(this);
    // Wraps an action on the editor as an item handler. The guarded pointer is tested when the
    // block runs, not when the row is clicked, as the editor may be gone by then.
    auto later = [self](std::function<void(RVLUTMappingEffectViewController*)> action) {
        // The menu runs its items while it closes; the editor acts on the next turn.
        return [self, action](RVSuperMenuItem*) {
            asyncPerformMainThreadBlock([self, action] {
                if (self)
                    action(self);
            });
        };
    };
    menu->addItem(RVAppStyleMenuItem::itemWithTitle(loc("Load Custom LUT File..."),
                                                    later([](auto* e) { e->loadLutFileAction(); })));
    menu->addItem(RVAppStyleMenuItem::separatorItem());
    menu->addItem(RVAppStyleMenuItem::itemWithTitle(loc("Download New LUT Files..."),
                                                    later([](auto* e) { e->downloadLutFilesAction(); })));

    // Comes before the list is read, so that entries whose files are gone get no row and the row
    // indices match the stored list.
    RVLUTModelCollection::validateRecentLutPaths();
    const QStringList recent = RVLUTModelCollection::recentLutPaths();
    if (!recent.isEmpty()) {
        menu->addItem(RVAppStyleMenuItem::separatorItem());
        auto* header = RVAppStyleMenuItem::itemWithTitle(loc("RECENT LUTS"));
        // A caption rather than a choice: it is disabled so that it cannot be picked, and the full
        // alpha keeps the disabled state from fading it.
        RVSuperMenuItemSettings headerSettings = header->settings();
        headerSettings.disabledStateAlpha = 1;
        headerSettings.offStateColor = QColor(0x4b, 0x4b, 0x4b);
        header->setSettings(headerSettings);
        header->setEnabled(false);
        menu->addItem(header);
        for (int i = 0; i < recent.size(); ++i) {
            auto* item = RVAppStyleMenuItem::itemWithTitle(QFileInfo(recent[i]).completeBaseName(),
                                                           later([i](auto* e) { e->recentLutSelectedAction(i); }));
            item->setTag(i);
            // A built-in file that was chosen is also added to the recent list and so can appear
            // in both groups. The flag decides which group carries the mark: after a built-in
            // choice it is false, and the recent row stays unmarked.
            item->setState(m_availableLUTs.recentLutSelected() && isSelected(recent[i]));
            m_hoverPreview.setPreview(item, [self, path = recent[i]] { if (self) self->previewLutWithPath(path); });
            menu->addItem(item);
        }
    }
    const QStringList bundled = RVLUTModelCollection::bundleLutPaths();
    if (!bundled.isEmpty()) {
        menu->addItem(RVAppStyleMenuItem::separatorItem());
        for (int i = 0; i < bundled.size(); ++i) {
            // The handler passes the row's index, and bundleLutSelectedAction looks it up again;
            // bundleLutPaths is fixed for the life of the process, so the index keeps its meaning.
            auto* item = RVAppStyleMenuItem::itemWithTitle(QFileInfo(bundled[i]).completeBaseName(),
                                                           later([i](auto* e) { e->bundleLutSelectedAction(i); }));
            item->setTag(i);
            item->setState(!m_availableLUTs.recentLutSelected() && isSelected(bundled[i]));
            m_hoverPreview.setPreview(item, [self, path = bundled[i]] { if (self) self->previewLutWithPath(path); });
            menu->addItem(item);
        }
    }
    menu->setCloseCallback([self] {
        if (!self)
            return;
        // Previews go back first; a chosen row then applies as one step of its own.
        self->m_hoverPreview.end();
        if (self->m_chooseLutButton)
            self->m_chooseLutButton->setPushed(false);
    });
    return menu;
}

// Opens the menu under the button and starts the hover previews. The button stays pushed until the
// menu's close callback releases it.
void RVLUTMappingEffectViewController::onChooseLut()
{
    if (!m_chooseLutButton)
        return;
    // Built again on every opening, so that files deleted meanwhile are gone from it.
    if (!m_chooseLutMenu || !m_chooseLutMenu->isOpen())
        m_menuIsStale = true;
    RVASuperMenu* menu = chooseLutMenu();
    m_chooseLutButton->setPushed(true);
    const bool wasOpen = menu->isOpen();
    menu->show(m_chooseLutButton);
    // Previews begin only when this call took the menu from closed to open. Calling begin on a
    // menu that was already open would first end the running previews.
    if (!wasOpen && menu->isOpen())
        m_hoverPreview.begin(menu, documentHistory(mainModel()));
    // Where each entry is, for whoever drives the editor from outside.
    QPointer<RVLUTMappingEffectViewController> self(this);
    QTimer::singleShot(300, this, [self, menu] {
        // The pointer is compared with the current menu before it is used, because the menu may
        // have been replaced and destroyed during the 300 ms.
        if (!self || self->m_chooseLutMenu.get() != menu || !menu->isOpen())
            return;
        RVSuperPopoverController* popover = menu->popoverController();
        QWidget* content = popover ? popover->content() : nullptr;
        // The popover's content may be the rows view itself or a widget that contains it, so both
        // are tried.
        auto* rowsView = qobject_cast<RVSuperMenuView*>(content);
        if (!rowsView && content)
            rowsView = content->findChild<RVSuperMenuView*>();
        if (!rowsView)
            return;
        QStringList rows;
        for (RVSuperMenuItem* item : menu->itemArray())
            if (!item->isSeparatorItem()) {
                const QRect r = rowsView->rectForItem(item);
                const QPoint at = rowsView->mapToGlobal(r.topLeft());
                rows << QStringLiteral("%1 [%2,%3 %4x%5]").arg(item->title()).arg(at.x()).arg(at.y()).arg(r.width()).arg(r.height());
            }
        RV_LOG_DEBUG(QStringLiteral("lut menu: ") + rows.join(QStringLiteral("; ")));
    });
}

// The tag is an index into the recent list, which is read again here, so it is checked against the
// current size: with three entries, 3 is ignored. The flag is set before the choice so that the
// rebuilt menu marks the right group.
void RVLUTMappingEffectViewController::recentLutSelectedAction(int64_t tag)
{
    const QStringList recent = RVLUTModelCollection::recentLutPaths();
    if (tag < 0 || tag >= recent.size())
        return;
    m_availableLUTs.setRecentLutSelected(true);
    selectLutWithPath(recent[int(tag)]);
}

void RVLUTMappingEffectViewController::bundleLutSelectedAction(int64_t tag)
{
    const QStringList bundled = RVLUTModelCollection::bundleLutPaths();
    if (tag < 0 || tag >= bundled.size())
        return;
    m_availableLUTs.setRecentLutSelected(false);
    selectLutWithPath(bundled[int(tag)]);
}

void RVLUTMappingEffectViewController::loadLutFileAction()
{
    // One panel at a time. The panel deletes itself on closing, which clears this guarded pointer
    // and lets the next call open a new one.
    if (m_openPanel)
        return;
    auto* panel = new QFileDialog(m_chooseLutButton ? m_chooseLutButton->window() : nullptr);
    panel->setObjectName(QStringLiteral("RVLUTOpenPanel"));
    panel->setAttribute(Qt::WA_DeleteOnClose);
    panel->setWindowModality(Qt::WindowModal);
    panel->setFileMode(QFileDialog::ExistingFile);
    // Qt's own dialog is made of widgets, which the field lookup at the end of this method relies
    // on.
    panel->setOption(QFileDialog::DontUseNativeDialog);
    panel->setNameFilter(loc("LUT Files") + QStringLiteral(" (*.3dl *.cube *.csp *.look)"));
    // Starts in the folder of the last loaded file; if it was not stored or no longer exists, the
    // dialog keeps its default.
    const QString folder = RVLUTModelCollection::recentLutProperties().value(RVLUTModelCollection::kParamDirURLKey).toString();
    if (!folder.isEmpty() && QFileInfo(folder).isDir())
        panel->setDirectory(folder);
    m_openPanel = panel;
    QPointer<RVLUTMappingEffectViewController> self(this);
    connect(panel, &QFileDialog::fileSelected, this, [self](const QString& file) {
        if (self)
            self->loadLutFileAtPath(file);
    });
    panel->open();
    // The panel is the timer's context, so closing it within 300 ms cancels the call and the
    // captured pointer is not used after deletion.
    QTimer::singleShot(300, panel, [panel] {
        if (auto* field = panel->findChild<QLineEdit*>(QStringLiteral("fileNameEdit")))
            RV_LOG_DEBUG(QStringLiteral("lut open panel: file name %1").arg(box(field)));
    });
}

void RVLUTMappingEffectViewController::loadLutFileAtPath(const QString& path)
{
    const QFileInfo info(path);
    if (!info.isFile())
        return;
    m_availableLUTs.setRecentLutSelected(true);
    selectLutWithPath(info.absoluteFilePath());
    // Read after selectLutWithPath, which has just written the recent list to the same file. A
    // dictionary read earlier would put the old list back when it is written. For "/luts/a.cube"
    // the stored folder is "/luts".
    QVariantMap properties = RVLUTModelCollection::recentLutProperties();
    properties.insert(RVLUTModelCollection::kParamDirURLKey, info.absolutePath());
    RVLUTModelCollection::setRecentLutProperties(properties);
}

void RVLUTMappingEffectViewController::downloadLutFilesAction()
{
    // A missing entry gives an empty, invalid URL, and nothing is opened.
    const QUrl link(RVServiceUtils::externalProperties().value(QStringLiteral("RVDownloadNewLutsLink")).toString());
    // Only a web page is opened.
    if (link.isValid() && (link.scheme() == u"https" || link.scheme() == u"http"))
        QDesktopServices::openUrl(link);
}
