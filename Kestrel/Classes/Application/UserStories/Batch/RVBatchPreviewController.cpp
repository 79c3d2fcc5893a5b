/*
 * Collects the images for a batch run on one page and hands them over when Process is pressed.
 * Files and folders come in through the open panel or a drop and both paths meet in addURLs, which
 * gives them to the model to parse. The model's change signal leads to reloadData, which rebuilds
 * the grid, and from there to adjustUI, which sets the buttons and labels from the parsing state
 * and the image count. Thumbnails come separately and are matched to cells by url. The subfolder
 * choice lives in the user defaults and is mirrored in the page's box and, while it is open, the
 * panel's.
 */
#include "RVBatchPreviewController.h"

#include "Common/Helpers/GXCommon.h"
#include "Common/Helpers/RVCommonHelper.h"
#include "RVBatchPreviewModel.h"
#include "RVFoundation/RVLocalFileName.h"
#include "RVBatchUIColours.h"
#include "RVCorvaneBatchPreviewCell.h"
#include "RVThumbBatchPreview.h"
#include "RVFoundation/RVLog.h"
#include "RVFoundation/RVUserDefaults.h"
#include "RVServices/RVSLocalization.h"

#include <QCheckBox>
#include <QContextMenuEvent>
#include <QCoreApplication>
#include <QDesktopServices>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileDialog>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QMessageBox>
#include <QMimeData>
#include <QPainter>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QStackedWidget>
#include <QTimer>
#include <QVBoxLayout>

namespace {

QString tr_(const char* key) { return RVSLocalization::localizedStringForKey(QString::fromUtf8(key)); }

// The open panel takes folders as well as files: Open on a folder chooses it (a double click
// still goes into it).
class RVBatchOpenPanel : public QFileDialog {
public:
    using QFileDialog::QFileDialog;

    // When every chosen path exists, this skips QFileDialog::accept, which would enter a chosen
    // folder instead of returning it. An empty choice or a name that does not exist still goes to
    // the base class, which deals with it in the usual way.
    void accept() override
    {
        const QStringList chosen = selectedFiles();
        bool allThere = !chosen.isEmpty();
        for (const QString& path : chosen)
            allThere = allThere && QFileInfo::exists(RVLocalFileName::resolved(path));
        if (allThere) {
            QDialog::accept();
            return;
        }
        QFileDialog::accept();
    }
};

// What a cell shows until its thumbnail is made: the thumbnail's place, so the cells keep one size.
QPixmap waitingPixmap()
{
    QPixmap pixmap(RVThumbBatchPreview::kThumbWidth / 2, RVThumbBatchPreview::kThumbHeight / 2);
    pixmap.fill(QColor(0x23, 0x28, 0x2D));
    return pixmap;
}

// Stands in for a thumbnail that was reported but came back empty; an image still waiting gets the
// plain waitingPixmap instead. The size is the same, so swapping one for the other does not move
// the grid.
QPixmap notAvailablePixmap()
{
    QPixmap pixmap(RVThumbBatchPreview::kThumbWidth / 2, RVThumbBatchPreview::kThumbHeight / 2);
    pixmap.fill(QColor(0x23, 0x28, 0x2D));
    QPainter p(&pixmap);
    p.setPen(QColor(0x91, 0x91, 0x91));
    p.drawText(pixmap.rect(), Qt::AlignCenter | Qt::TextWordWrap, tr_("Preview not available"));
    return pixmap;
}

} // namespace

RVBatchPreviewController::RVBatchPreviewController(QWidget* parent)
    : QWidget(parent), m_model(new RVBatchPreviewModel(this)), m_thumbs(new RVThumbBatchPreview(this))
{
    setObjectName(QStringLiteral("batchPickingPage"));
    auto* layout = new QVBoxLayout(this);
    auto* title = new QLabel(tr_("Choose the images to process"), this);
    title->setStyleSheet(QStringLiteral("font-size: 15px; font-weight: bold;"));
    layout->addWidget(title);
    RVBatchUIColours::fill(this, RVBatchUIColours::kBackground);
    RVBatchUIColours::header(title);

    m_stack = new QStackedWidget(this);
    layout->addWidget(m_stack, 1);

    // The empty state: what to do, and Load.
    m_emptyState = new QWidget(m_stack);
    m_emptyState->setObjectName(QStringLiteral("batchEmptyState"));
    auto* emptyLayout = new QVBoxLayout(m_emptyState);
    emptyLayout->addStretch(1);
    auto* hint = new QLabel(tr_("Drop images or folders here"), m_emptyState);
    hint->setAlignment(Qt::AlignCenter);
    hint->setStyleSheet(QStringLiteral("font-size: 15px; color: #919191;"));
    emptyLayout->addWidget(hint);
    m_loadButton = new QPushButton(tr_("&Load Images..."), m_emptyState);
    m_loadButton->setObjectName(QStringLiteral("batchLoadButton"));
    emptyLayout->addWidget(m_loadButton, 0, Qt::AlignHCenter);
    emptyLayout->addStretch(1);
    m_stack->addWidget(m_emptyState);

    // The grid of what is picked.
    m_collections = new QWidget(m_stack);
    auto* collectionsLayout = new QVBoxLayout(m_collections);
    collectionsLayout->setContentsMargins(0, 0, 0, 0);
    m_grid = new QListWidget(m_collections);
    m_grid->setObjectName(QStringLiteral("batchGrid"));
    m_grid->setViewMode(QListView::IconMode);
    m_grid->setIconSize(QSize(RVThumbBatchPreview::kThumbWidth / 2, RVThumbBatchPreview::kThumbHeight / 2));
    m_grid->setGridSize(QSize(RVThumbBatchPreview::kThumbWidth / 2 + 16, RVThumbBatchPreview::kThumbHeight / 2 + 34));
    m_grid->setResizeMode(QListView::Adjust);
    m_grid->setMovement(QListView::Static);   // drops go to the page, not into the grid
    m_grid->setAcceptDrops(false);
    m_grid->viewport()->setAcceptDrops(false);
    m_grid->setSelectionMode(QAbstractItemView::ExtendedSelection);
    m_grid->setMouseTracking(true);
    m_grid->viewport()->setAttribute(Qt::WA_Hover);
    // With the focus in the grid, key presses and context-menu requests reach the list first. The
    // filter lets the page see them before the list does.
    m_grid->installEventFilter(this);
    // A view does not take ownership of its delegate, so the grid is made its parent to have it
    // deleted along with the grid.
    auto* cells = new RVCorvaneBatchPreviewCell(m_grid);
    m_grid->setItemDelegate(cells);
    connect(cells, &RVCorvaneBatchPreviewCell::deleteRequested, this, &RVBatchPreviewController::deleteFromCell);
    collectionsLayout->addWidget(m_grid, 1);
    m_stack->addWidget(m_collections);

    auto* status = new QHBoxLayout;
    m_spinner = new QProgressBar(this);
    m_spinner->setRange(0, 0);   // busy
    m_spinner->setMaximumWidth(80);
    m_spinner->setTextVisible(false);
    m_processingLabel = new QLabel(tr_("Processing..."), this);
    m_processingLabel->setObjectName(QStringLiteral("batchProcessingLabel"));
    m_countLabel = new QLabel(this);
    status->addWidget(m_spinner);
    status->addWidget(m_processingLabel);
    status->addWidget(m_countLabel, 1);
    layout->addLayout(status);

    auto* row = new QHBoxLayout;
    m_addMoreButton = new QPushButton(tr_("Add &More..."), this);
    m_addMoreButton->setObjectName(QStringLiteral("batchAddMoreButton"));
    m_includeSubfolders = new QCheckBox(tr_("Include s&ubfolders"), this);
    m_includeSubfolders->setObjectName(QStringLiteral("batchIncludeSubfolders"));
    auto* cancel = new QPushButton(tr_("Cancel"), this);
    m_processButton = new QPushButton(tr_("&Process"), this);
    m_processButton->setObjectName(QStringLiteral("batchProcessButton"));
    m_processButton->setDefault(true);
    m_processButton->setEnabled(false);
    row->addWidget(m_addMoreButton);
    row->addWidget(m_includeSubfolders);
    row->addStretch(1);
    row->addWidget(cancel);
    row->addWidget(m_processButton);
    layout->addLayout(row);
    setAcceptDrops(true);

    // Folders are searched with their subfolders unless the user said otherwise.
    RVUserDefaults& defaults = RVUserDefaults::standard();
    // The default is written only when the key has no value yet, so a stored "off" survives the
    // next start.
    if (!defaults.value(kRVBatchPreviewIncludeSubfoldersKey).isValid()) {
        defaults.setValue(kRVBatchPreviewIncludeSubfoldersKey, true);
        defaults.synchronize();
    }
    updateCheckboxesIncludeSubfolders(defaults.boolForKey(kRVBatchPreviewIncludeSubfoldersKey));
    // Connected to clicked, not toggled: setChecked in the slot does not emit clicked, so bringing
    // the two boxes into line cannot call the slot again.
    connect(m_includeSubfolders, &QCheckBox::clicked, this, &RVBatchPreviewController::updateCheckboxesIncludeSubfolders);
    connect(m_loadButton, &QPushButton::clicked, this, &RVBatchPreviewController::loadImagesButtonPressed);
    connect(m_addMoreButton, &QPushButton::clicked, this, &RVBatchPreviewController::loadImagesButtonPressed);
    // The callback is read at the time of the click, so it may be set after construction. Cancel
    // only calls it, while Escape goes through clearAndClose and empties things first.
    connect(cancel, &QPushButton::clicked, this, [this] { if (m_close) m_close(); });
    connect(m_processButton, &QPushButton::clicked, this, &RVBatchPreviewController::process);
    connect(m_model, &RVBatchPreviewModel::batchPreviewModelDidChange, this, &RVBatchPreviewController::reloadData);
    connect(m_model, &RVBatchPreviewModel::batchPreviewModelDidFinishLoadURLs, this, [this] { m_grid->scrollToTop(); });
    connect(m_model, &RVBatchPreviewModel::foundInvalidFile, this, &RVBatchPreviewController::showInvalidFileAlertForPath);
    // The cell is searched for by url because a reload may have replaced the items since the
    // thumbnail was asked for. A thumbnail whose image has left the list matches nothing and is
    // dropped.
    connect(m_thumbs, &RVThumbBatchPreview::thumbReady, this, [this](const QUrl& url, const QImage& thumb) {
        for (int i = 0; i < m_grid->count(); ++i)
            if (m_grid->item(i)->data(kRVBatchPreviewCellUrlRole).toUrl() == url)
                m_grid->item(i)->setIcon(QIcon(thumb.isNull() || thumb.size().isEmpty() ? notAvailablePixmap() : QPixmap::fromImage(thumb)));
    });
    // The first call puts the page into its empty state, as the model has nothing yet.
    reloadData();
}

void RVBatchPreviewController::setUnsupportedRawHandler(std::function<void(const QList<QUrl>&)> handler)
{
    m_model->setUnsupportedRawHandler(std::move(handler));
}

bool RVBatchPreviewController::includeSubfolders() const
{
    return m_includeSubfolders->isChecked();
}

// Both boxes and the constructor come through here, so the stored value and the visible boxes
// change together.
void RVBatchPreviewController::updateCheckboxesIncludeSubfolders(bool on)
{
    RVUserDefaults::standard().setValue(kRVBatchPreviewIncludeSubfoldersKey, on);
    RVUserDefaults::standard().synchronize();
    m_includeSubfolders->setChecked(on);
    // Set only while the open panel is running; null at other times.
    if (m_panelIncludeSubfolders)
        m_panelIncludeSubfolders->setChecked(on);
    RV_LOG_INFO(QStringLiteral("batch: include subfolders %1").arg(on ? "on" : "off"));
}

// Stops the pending work without calling clearPhotos or the close callback, which clearAndClose
// does.
void RVBatchPreviewController::cancelGeneratingThumbs()
{
    m_model->clearUrlParsingQueue();
    m_thumbs->clearThumbs();
}

// Rebuilds the grid from the model's list, so the selection is lost on each call. Images without a
// thumbnail yet get the waiting picture, and the thumbReady handler replaces it later.
void RVBatchPreviewController::reloadData()
{
    const QList<QUrl> urls = m_model->URLs();
    m_grid->clear();
    for (const QUrl& url : urls) {
        auto* item = new QListWidgetItem(QFileInfo(url.toLocalFile()).fileName(), m_grid);
        item->setData(kRVBatchPreviewCellUrlRole, url);
        item->setToolTip(url.toLocalFile());
        const QImage thumb = m_thumbs->imageForURL(url);
        item->setIcon(QIcon(thumb.isNull() ? waitingPixmap() : QPixmap::fromImage(thumb)));
    }
    m_countLabel->setText(urls.size() == 1 ? tr_("1 image") : tr_("%1 images").arg(urls.size()));
    adjustUI();
    // The model can report changes while it is still parsing; the log waits for the finished list.
    if (!m_model->parsingURLs()) {
        RV_LOG_INFO(QStringLiteral("batch: %1 images listed").arg(urls.size()));
        logGridBox();
    }
}

// Derives the whole state of the page from two values. Parsing with no images yet shows the grid,
// the label and the spinner; parsing with 5 images shows the label and the count but no spinner;
// no images and no parsing shows the empty state. Process needs at least one image and no parsing
// under way.
void RVBatchPreviewController::adjustUI()
{
    const bool parsing = m_model->parsingURLs();
    const qsizetype n = m_model->URLs().size();
    m_processButton->setEnabled(n > 0 && !parsing);
    m_loadButton->setEnabled(!parsing);
    const bool empty = n == 0 && !parsing;
    m_stack->setCurrentWidget(empty ? m_emptyState : m_collections);
    m_addMoreButton->setVisible(!empty);
    m_addMoreButton->setEnabled(!parsing);
    m_processingLabel->setVisible(parsing);
    m_spinner->setVisible(parsing && n == 0);
    m_countLabel->setVisible(!empty);
}

void RVBatchPreviewController::addURLs(const QList<QUrl>& urls)
{
    // Switched off before the model starts, so Process cannot be pressed on a half-read list.
    // adjustUI switches it back on, here or after a later change of the model, once parsing is
    // over.
    m_processButton->setEnabled(false);
    m_model->addURLs(urls, includeSubfolders());
    adjustUI();
}

void RVBatchPreviewController::loadImagesButtonPressed()
{
    QStringList filters;
    // Two patterns for each extension, so "png" gives "*.png *.PNG".
    for (const QString& e : RVCommonHelper::imageExtensions())
        filters << QStringLiteral("*.") + e << QStringLiteral("*.") + e.toUpper();
    RVBatchOpenPanel panel(this, tr_("Load Images"));
    // Qt's own dialog is required: the box added below goes into its widget layout, and the accept
    // override acts on its Open button.
    panel.setOption(QFileDialog::DontUseNativeDialog);
    panel.setFileMode(QFileDialog::ExistingFiles);
    panel.setNameFilter(tr_("Images (%1)").arg(filters.join(QLatin1Char(' '))));
    const QString last = RVUserDefaults::standard().stringForKey(kRVLastOpenedDirectoryPreviewKey);
    // A remembered folder that has since been removed or unmounted is passed over, and the panel
    // opens at its default place.
    if (!last.isEmpty() && QFileInfo(QUrl(last).toLocalFile()).isDir())
        panel.setDirectoryUrl(QUrl(last));
    // The include-subfolders box, beside the files, as the page's own.
    m_panelIncludeSubfolders = new QCheckBox(tr_("Include subfolders"), &panel);
    m_panelIncludeSubfolders->setObjectName(QStringLiteral("batchPanelIncludeSubfolders"));
    m_panelIncludeSubfolders->setChecked(includeSubfolders());
    connect(m_panelIncludeSubfolders, &QCheckBox::clicked, this, &RVBatchPreviewController::updateCheckboxesIncludeSubfolders);
    // rowCount() is the index of the first free row: with rows 0 to 3 in use the box goes into row
    // 4, across all columns. The cast guards against a dialog layout that is not a grid.
    if (auto* grid = qobject_cast<QGridLayout*>(panel.layout()))
        grid->addWidget(m_panelIncludeSubfolders, grid->rowCount(), 0, 1, grid->columnCount());
    RV_LOG_INFO(QStringLiteral("batch: open panel shown"));
    const bool ok = panel.exec() == QDialog::Accepted;
    // The box is destroyed with the panel when this method ends. Clearing the pointer before any
    // return keeps updateCheckboxesIncludeSubfolders from reaching a deleted widget.
    m_panelIncludeSubfolders = nullptr;
    window()->activateWindow();   // the keyboard comes back to the batch window
    if (!ok)
        return;
    // Stored as a url string, which is how it is read back above. A cancelled panel has returned
    // by now and leaves the remembered folder alone.
    RVUserDefaults::standard().setValue(kRVLastOpenedDirectoryPreviewKey, panel.directoryUrl().toString());
    QList<QUrl> urls;
    for (const QString& f : panel.selectedFiles())
        urls << QUrl::fromLocalFile(RVLocalFileName::resolved(f));
    if (!urls.isEmpty())
        addURLs(urls);
}

// A delete on a selected cell takes the whole selection, and on any other cell just that image.
// With A and B selected, deleting from A removes both, while deleting from C removes C and leaves
// A and B.
void RVBatchPreviewController::deleteFromCell(const QUrl& url)
{
    QList<QUrl> urls{url};
    bool inSelection = false;
    for (auto* item : m_grid->selectedItems())
        inSelection = inSelection || item->data(kRVBatchPreviewCellUrlRole).toUrl() == url;
    if (inSelection) {
        // The clicked url is among the selected ones, so the list starts again to avoid holding it
        // twice.
        urls.clear();
        for (auto* item : m_grid->selectedItems())
            urls << item->data(kRVBatchPreviewCellUrlRole).toUrl();
    }
    RV_LOG_INFO(QStringLiteral("batch: deleting %1 from the list").arg(urls.size()));
    // Thumbnails go before the model's entries, because a change reported by the model makes
    // reloadData ask m_thumbs for pictures.
    m_thumbs->removeURLs(urls);
    m_model->removeURLs(urls);
}

void RVBatchPreviewController::clearAndClose()
{
    // clearPhotos is called only when nothing is being parsed; the queue and the thumbnails are
    // cleared in both cases, before the close callback runs.
    if (!m_model->parsingURLs())
        m_model->clearPhotos();
    m_model->clearUrlParsingQueue();
    m_thumbs->clearThumbs();
    if (m_close)
        m_close();
}

void RVBatchPreviewController::keyPressEvent(QKeyEvent* event)
{
    // Covers Escape when the focus is elsewhere on the page; the event filter covers the grid.
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        clearAndClose();
        return;
    }
    QWidget::keyPressEvent(event);
}

bool RVBatchPreviewController::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_grid && event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() == Qt::Key_Escape && key->modifiers() == Qt::NoModifier) {
            clearAndClose();
            // Returning true uses up the key, so it does not travel on to keyPressEvent and close
            // a second time.
            return true;
        }
    }
    if (watched == m_grid && event->type() == QEvent::ContextMenu) {
        auto* menuEvent = static_cast<QContextMenuEvent*>(event);
        // itemAt expects viewport coordinates, while the event carries a screen position. A
        // request over empty space finds no item and gets no menu.
        QListWidgetItem* item = m_grid->itemAt(m_grid->viewport()->mapFromGlobal(menuEvent->globalPos()));
        if (item) {
            QMenu menu(this);
            // The url is copied out before the menu opens. The menu runs its own event loop, in
            // which a reload can delete the item.
            const QUrl url = item->data(kRVBatchPreviewCellUrlRole).toUrl();
            menu.addAction(tr_("Show in Folder"), this, [this, url] { revealInFolder(url); });
            menu.exec(menuEvent->globalPos());
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

// Opens the folder that holds the image; the image itself is not selected there.
void RVBatchPreviewController::revealInFolder(const QUrl& url)
{
    if (!url.isEmpty())
        QDesktopServices::openUrl(QUrl::fromLocalFile(QFileInfo(url.toLocalFile()).absolutePath()));
}

void RVBatchPreviewController::logGridBox() const
{
    if (!isVisible())
        return;
    // The grid's place, where the empty state shows until something is picked: both take drops.
    const QRect g(m_stack->mapToGlobal(QPoint(0, 0)), m_stack->size());
    QStringList boxes{QStringLiteral("batchGrid [%1,%2 %3x%4]").arg(g.x()).arg(g.y()).arg(g.width()).arg(g.height())};
    for (QWidget* w : std::initializer_list<QWidget*>{m_loadButton, m_addMoreButton, m_includeSubfolders, m_processButton}) {
        if (!w->isVisible())
            continue;
        const QPoint at = w->mapToGlobal(QPoint(0, 0));
        boxes << QStringLiteral("%1 [%2,%3 %4x%5]").arg(w->objectName()).arg(at.x()).arg(at.y()).arg(w->width()).arg(w->height());
    }
    // With the empty state showing, the grid is hidden and no cells are logged.
    for (int i = 0; i < m_grid->count() && m_grid->isVisible(); ++i) {
        const QRect r = m_grid->visualItemRect(m_grid->item(i));
        const QPoint at = m_grid->viewport()->mapToGlobal(r.topLeft());
        boxes << QStringLiteral("%1 [%2,%3 %4x%5]").arg(m_grid->item(i)->text()).arg(at.x()).arg(at.y()).arg(r.width()).arg(r.height());
    }
    RV_LOG_INFO(QStringLiteral("batch: grid boxes: %1").arg(boxes.join(QStringLiteral("; "))));
}

void RVBatchPreviewController::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    QPointer<RVBatchPreviewController> self(this);
    // The delay gives the window time to be placed and laid out, so the logged positions are the
    // final ones. If the page is destroyed first, nothing is logged.
    QTimer::singleShot(300, this, [self] {
        if (self)
            self->logGridBox();
    });
}

void RVBatchPreviewController::showInvalidFileAlertForPath(const QString& path)
{
    RV_LOG_INFO(QStringLiteral("batch: refused %1").arg(path));
    // The part after the last slash: "/photos/a.raw" gives "a.raw". An empty path gives an empty
    // name, which selects the minimum-size message below instead of the one that names a file.
    const QString name = path.section(QLatin1Char('/'), -1);
    auto* alert = new QMessageBox(this);
    alert->setObjectName(QStringLiteral("batchInvalidFileAlert"));
    alert->setIcon(QMessageBox::Warning);
    alert->setWindowTitle(tr_("Batch Processing"));
    if (name.isEmpty()) {
        alert->setText(GXCommon::messageTextForAlertType(RVAlertTypeImageBelowMinimumSize));
        alert->setInformativeText(GXCommon::informativeTextForAlertType(RVAlertTypeImageBelowMinimumSize));
    } else {
        alert->setText(tr_("The file \"%@\" could not be opened.").replace(QStringLiteral("%@"), name));
        alert->setInformativeText(tr_("It may be damaged or use a file format that program doesn\u2019t recognize."));
    }
    alert->addButton(tr_("OK"), QMessageBox::AcceptRole);
    alert->setWindowModality(Qt::WindowModal);   // a sheet on the batch window
    alert->setAttribute(Qt::WA_DeleteOnClose);
    // open() returns at once, so the alert must live on the heap and delete itself on closing.
    // Parsing can go on behind it.
    alert->open();
    RV_LOG_INFO(QStringLiteral("batch: alert \"%1\" %2").arg(alert->text(), alert->informativeText()));
}

// One usable item is enough to take the whole drop. A folder counts even if its images are already
// listed, a file only if it exists and is not listed yet. Dropping one new and one listed file is
// accepted; two listed files, remote urls alone or an empty list are not.
bool RVBatchPreviewController::acceptsDropOfURLs(const QList<QUrl>& urls) const
{
    for (const QUrl& url : urls) {
        if (!url.isLocalFile())
            continue;
        const QFileInfo info(url.toLocalFile());
        if (info.isDir() || (info.exists() && !m_model->urlAlreadyAdded(url)))
            return true;
    }
    return false;
}

void RVBatchPreviewController::dropURLs(const QList<QUrl>& urls)
{
    RV_LOG_INFO(QStringLiteral("batch: dropped %1 items").arg(urls.size()));
    window()->activateWindow();   // the keyboard comes to the batch window, as after the open panel
    addURLs(urls);
}

void RVBatchPreviewController::dragEnterEvent(QDragEnterEvent* event)
{
    if (event->mimeData()->hasUrls() && acceptsDropOfURLs(event->mimeData()->urls()))
        event->acceptProposedAction();
    else
        event->ignore();
}

// Qt asks again as the pointer moves, so the test from dragEnterEvent is repeated to keep the
// answer the same over the whole page.
void RVBatchPreviewController::dragMoveEvent(QDragMoveEvent* event)
{
    if (event->mimeData()->hasUrls() && acceptsDropOfURLs(event->mimeData()->urls()))
        event->acceptProposedAction();
    else
        event->ignore();
}

void RVBatchPreviewController::dropEvent(QDropEvent* event)
{
    QList<QUrl> urls = event->mimeData()->urls();
    // Converted before the test, so that the existence and duplicate checks look at the very urls
    // that are then added.
    for (QUrl& url : urls)
        url = RVLocalFileName::reachableUrl(url);
    if (!acceptsDropOfURLs(urls)) {
        event->ignore();
        return;
    }
    event->acceptProposedAction();
    dropURLs(urls);
}

// Hands the model to the completion callback once the list is final. The model is a child of this
// page and lives no longer than it does.
void RVBatchPreviewController::process()
{
    // The order matters: parsing has to end before the events that carry its results can be
    // delivered, and the list is checked for being empty only after that. If nothing usable was
    // found, the page stays open.
    m_model->waitForParsing();
    QCoreApplication::processEvents();   // the finished runs' results reach the list
    if (m_model->URLs().isEmpty())
        return;
    if (m_completion)
        m_completion(m_model);
}
