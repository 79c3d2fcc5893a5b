#include "RVBatchPreviewController.h"

#include "Common/Helpers/GXCommon.h"
#include "Common/Helpers/RVCommonHelper.h"
#include "RVBatchPreviewModel.h"
#include "RVThumbBatchPreview.h"
#include "RVFoundation/RVLog.h"
#include "RVFoundation/RVUserDefaults.h"
#include "RVServices/RVSLocalization.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QMimeData>
#include <QFileDialog>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

namespace {
QString tr_(const char* key) { return RVSLocalization::localizedStringForKey(QString::fromUtf8(key)); }
constexpr int kUrlRole = Qt::UserRole + 1;
const QString kIncludeSubfoldersKey = QStringLiteral("RVBatchIncludeSubfoldersKey");
} // namespace

RVBatchPreviewController::RVBatchPreviewController(QWidget* parent)
    : QWidget(parent), m_model(new RVBatchPreviewModel(this)), m_thumbs(new RVThumbBatchPreview(this))
{
    setObjectName(QStringLiteral("batchPickingPage"));
    auto* layout = new QVBoxLayout(this);
    auto* title = new QLabel(tr_("Choose the images to process"), this);
    title->setStyleSheet(QStringLiteral("font-size: 15px; font-weight: bold;"));
    layout->addWidget(title);

    m_grid = new QListWidget(this);
    m_grid->setObjectName(QStringLiteral("batchGrid"));
    m_grid->setViewMode(QListView::IconMode);
    m_grid->setIconSize(QSize(RVThumbBatchPreview::kThumbWidth / 2, RVThumbBatchPreview::kThumbHeight / 2));
    m_grid->setGridSize(QSize(RVThumbBatchPreview::kThumbWidth / 2 + 16, RVThumbBatchPreview::kThumbHeight / 2 + 34));
    m_grid->setResizeMode(QListView::Adjust);
    m_grid->setMovement(QListView::Static);   // drops go to the page, not into the grid
    m_grid->setAcceptDrops(false);
    m_grid->viewport()->setAcceptDrops(false);
    m_grid->setSelectionMode(QAbstractItemView::ExtendedSelection);
    m_grid->setMinimumHeight(300);
    layout->addWidget(m_grid, 1);

    m_countLabel = new QLabel(this);
    layout->addWidget(m_countLabel);

    auto* row = new QHBoxLayout;
    auto* addImages = new QPushButton(tr_("Add &Images..."), this);
    auto* addFolder = new QPushButton(tr_("Add &Folder..."), this);
    m_includeSubfolders = new QCheckBox(tr_("Include s&ubfolders"), this);
    auto* remove = new QPushButton(tr_("&Remove"), this);
    auto* cancel = new QPushButton(tr_("Cancel"), this);
    m_processButton = new QPushButton(tr_("&Process"), this);
    m_processButton->setObjectName(QStringLiteral("batchProcessButton"));
    m_processButton->setDefault(true);
    row->addWidget(addImages);
    row->addWidget(addFolder);
    row->addWidget(m_includeSubfolders);
    row->addWidget(remove);
    row->addStretch(1);
    row->addWidget(cancel);
    row->addWidget(m_processButton);
    layout->addLayout(row);
    setAcceptDrops(true);

    m_includeSubfolders->setChecked(RVUserDefaults::standard().boolForKey(kIncludeSubfoldersKey));
    connect(m_includeSubfolders, &QCheckBox::toggled, this, [](bool on) {
        RVUserDefaults::standard().setValue(kIncludeSubfoldersKey, on);
        RVUserDefaults::standard().synchronize();
    });
    connect(addImages, &QPushButton::clicked, this, &RVBatchPreviewController::addImages);
    connect(addFolder, &QPushButton::clicked, this, &RVBatchPreviewController::addFolder);
    connect(remove, &QPushButton::clicked, this, &RVBatchPreviewController::removeSelected);
    connect(cancel, &QPushButton::clicked, this, [this] { if (m_close) m_close(); });
    connect(m_processButton, &QPushButton::clicked, this, &RVBatchPreviewController::process);
    connect(m_model, &RVBatchPreviewModel::batchPreviewModelDidChange, this, &RVBatchPreviewController::reloadData);
    connect(m_model, &RVBatchPreviewModel::foundInvalidFile, this, &RVBatchPreviewController::showInvalidFileAlertForPath);
    connect(m_thumbs, &RVThumbBatchPreview::thumbReady, this, [this](const QUrl& url, const QImage& thumb) {
        for (int i = 0; i < m_grid->count(); ++i)
            if (m_grid->item(i)->data(kUrlRole).toUrl() == url && !thumb.isNull())
                m_grid->item(i)->setIcon(QIcon(QPixmap::fromImage(thumb)));
    });
    reloadData();
}

void RVBatchPreviewController::setUnsupportedRawHandler(std::function<void(const QList<QUrl>&)> handler)
{
    m_model->setUnsupportedRawHandler(std::move(handler));
}

void RVBatchPreviewController::cancelGeneratingThumbs()
{
    m_thumbs->clearThumbs();
}

void RVBatchPreviewController::reloadData()
{
    const QList<QUrl> urls = m_model->URLs();
    m_grid->clear();
    for (const QUrl& url : urls) {
        auto* item = new QListWidgetItem(QFileInfo(url.toLocalFile()).fileName(), m_grid);
        item->setData(kUrlRole, url);
        item->setToolTip(url.toLocalFile());
        const QImage thumb = m_thumbs->imageForURL(url);
        if (!thumb.isNull())
            item->setIcon(QIcon(QPixmap::fromImage(thumb)));
    }
    m_countLabel->setText(urls.size() == 1 ? tr_("1 image") : tr_("%1 images").arg(urls.size()));
    m_processButton->setEnabled(!urls.isEmpty() && !m_model->parsingURLs());
    if (!m_model->parsingURLs()) {
        RV_LOG_INFO(QStringLiteral("batch: %1 images listed").arg(urls.size()));
        logGridBox();
    }
}

void RVBatchPreviewController::addImages()
{
    QStringList filters;
    for (const QString& e : RVCommonHelper::imageExtensions())
        filters << QStringLiteral("*.") + e << QStringLiteral("*.") + e.toUpper();
    const QStringList files = QFileDialog::getOpenFileNames(this, tr_("Add Images"), QString(),
                                                            tr_("Images (%1)").arg(filters.join(QLatin1Char(' '))), nullptr,
                                                            QFileDialog::DontUseNativeDialog);
    QList<QUrl> urls;
    for (const QString& f : files)
        urls << QUrl::fromLocalFile(f);
    window()->activateWindow();   // the keyboard comes back to the batch window
    if (!urls.isEmpty())
        m_model->addURLs(urls, m_includeSubfolders->isChecked());
}

void RVBatchPreviewController::addFolder()
{
    const QString folder = QFileDialog::getExistingDirectory(this, tr_("Add Folder"), QString(),
                                                             QFileDialog::ShowDirsOnly | QFileDialog::DontUseNativeDialog);
    window()->activateWindow();
    if (!folder.isEmpty())
        m_model->addURLs({QUrl::fromLocalFile(folder)}, m_includeSubfolders->isChecked());
}

void RVBatchPreviewController::logGridBox() const
{
    if (!isVisible())
        return;
    const QRect g(m_grid->mapToGlobal(QPoint(0, 0)), m_grid->size());
    RV_LOG_INFO(QStringLiteral("batch: grid boxes: batchGrid [%1,%2 %3x%4]").arg(g.x()).arg(g.y()).arg(g.width()).arg(g.height()));
}

void RVBatchPreviewController::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    QPointer<RVBatchPreviewController> self(this);
    QTimer::singleShot(300, this, [self] {
        if (self)
            self->logGridBox();
    });
}

void RVBatchPreviewController::showInvalidFileAlertForPath(const QString& path)
{
    RV_LOG_INFO(QStringLiteral("batch: refused %1").arg(path));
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
    alert->open();
    RV_LOG_INFO(QStringLiteral("batch: alert \"%1\" %2").arg(alert->text(), alert->informativeText()));
}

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
    m_processButton->setEnabled(false);
    m_model->addURLs(urls, m_includeSubfolders->isChecked());
}

void RVBatchPreviewController::dragEnterEvent(QDragEnterEvent* event)
{
    if (event->mimeData()->hasUrls() && acceptsDropOfURLs(event->mimeData()->urls()))
        event->acceptProposedAction();
    else
        event->ignore();
}

void RVBatchPreviewController::dragMoveEvent(QDragMoveEvent* event)
{
    if (event->mimeData()->hasUrls() && acceptsDropOfURLs(event->mimeData()->urls()))
        event->acceptProposedAction();
    else
        event->ignore();
}

void RVBatchPreviewController::dropEvent(QDropEvent* event)
{
    const QList<QUrl> urls = event->mimeData()->urls();
    if (!acceptsDropOfURLs(urls)) {
        event->ignore();
        return;
    }
    event->acceptProposedAction();
    dropURLs(urls);
}

void RVBatchPreviewController::removeSelected()
{
    QList<QUrl> urls;
    for (auto* item : m_grid->selectedItems())
        urls << item->data(kUrlRole).toUrl();
    m_thumbs->removeURLs(urls);
    m_model->removeURLs(urls);
}

void RVBatchPreviewController::process()
{
    m_model->waitForParsing();
    QCoreApplication::processEvents();   // the finished runs' results reach the list
    if (m_model->URLs().isEmpty())
        return;
    if (m_completion)
        m_completion(m_model);
}
