/*
 * Fills a grid with one cell per bracket URL and places the cells by a computed fit. reload()
 * pulls the URLs from the delegate, matches the cell list to them and then calls
 * updateCellsParams(), which also runs when the grid is resized or shown. Deleting goes the other
 * way: a cell's handler calls removeURL(), which only passes the request to the delegate, so the
 * grid itself changes at the next reload().
 */
#include "Application/UserStories/HDRMerge/RVHDRPreviewController.h"

#include "Application/UserStories/HDRMerge/RVHDRPreviewItem.h"

#include "RVCore/RVImageUtils.h"
#include "RVFoundation/RVLog.h"

#include <QEvent>

RVHDRPreviewController::RVHDRPreviewController(QObject* parent)
    : RVViewController(parent)
{
}

QWidget* RVHDRPreviewController::loadView()
{
    auto* grid = new QWidget;
    grid->setObjectName(QStringLiteral("RVHDRPreviewCollection"));
    grid->setAutoFillBackground(true);
    QPalette palette = grid->palette();
    palette.setColor(QPalette::Window, QColor(18, 22, 27));
    grid->setPalette(palette);
    grid->installEventFilter(this);
    return grid;
}

void RVHDRPreviewController::viewDidLoad()
{
    reload();
}

bool RVHDRPreviewController::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == view() && (event->type() == QEvent::Resize || event->type() == QEvent::Show))
        updateCellsParams();
    return RVViewController::eventFilter(watched, event);
}

void RVHDRPreviewController::reload()
{
    m_urls = m_delegate ? m_delegate->urlsForHDRPreviewController(this) : QList<QUrl>();
    // The first URL stands for the whole set: its raw flag and picture size are used for all
    // cells.
    m_isRaw = !m_urls.isEmpty() && RVImageUtils::isRawImage(m_urls.first().toLocalFile());
    m_imageSize = m_urls.isEmpty() ? QSizeF() : RVImageUtils::sizeForImageWithPath(m_urls.first().toLocalFile());
    QWidget* grid = view();
    // One cell per URL, in order; cells of URLs still shown are kept.
    QList<QPointer<RVHDRPreviewItem>> cells;
    for (int i = 0; i < m_urls.size(); ++i) {
        // Cells are reused by position, not by URL. If the first of three URLs goes, cells 0 and 1
        // take over the two remaining URLs and cell 2 is deleted.
        RVHDRPreviewItem* cell = i < m_items.size() ? m_items[i].data() : nullptr;
        if (!cell)
            cell = new RVHDRPreviewItem(grid);
        cell->setCanRemoved(m_urls.size() > 1);
        // Must come before setUrl(), which requests the thumbnail at this size straight away.
        cell->setMaxSide(kThumbnailSide);
        cell->setUrl(m_urls[i]);
        cell->setEvNum(evForURL(m_urls[i]));
        const QUrl url = m_urls[i];
        QPointer<RVHDRPreviewController> weak(this);
        cell->setDeleteHandler([weak](const QUrl& url) {
            if (weak)
                weak->removeURL(url);
        });
        cell->show();
        cells << cell;
    }
    for (int i = int(m_urls.size()); i < m_items.size(); ++i)
        if (m_items[i])
            m_items[i]->deleteLater();
    m_items = cells;
    updateCellsParams();
    RV_LOG_INFO(QStringLiteral("HDR merge: grid of %1 cells, %2 columns in %3x%4")
                    .arg(m_items.size()).arg(m_fit.columns).arg(grid->width()).arg(grid->height()));
}

void RVHDRPreviewController::updateCellsParams()
{
    if (m_urls.isEmpty() || !isViewLoaded())
        return;
    const QSizeF visible = view()->size();
    if (const auto fit = RVHDRFormatting::fitGrid(m_urls.size(), m_imageSize, visible, kItemHorizontalMargin, kVerticalSpacing))
        m_fit = *fit;
    // Without a new fit the previous one stays in use; this check also keeps the divisions below
    // from dividing by zero.
    if (m_fit.columns <= 0)
        return;
    for (int i = 0; i < m_items.size(); ++i) {
        if (!m_items[i])
            continue;
        // With 3 columns, index 4 lands in row 1, column 1. With cells 200 wide and a left inset
        // of 10, its x is 10 + 6 + 1 * (200 + 6) = 222.
        const int row = int(i / m_fit.columns);
        const int column = int(i % m_fit.columns);
        const double x = m_fit.insets.width() + kItemHorizontalMargin + column * (m_fit.cellWidth + kItemHorizontalMargin);
        const double y = m_fit.insets.height() + row * (m_fit.cellHeight + kVerticalSpacing);
        m_items[i]->setGeometry(QRectF(x, y, m_fit.cellWidth, m_fit.cellHeight).toRect());
    }
}

void RVHDRPreviewController::removeURL(const QUrl& url)
{
    if (m_delegate)
        m_delegate->hdrPreviewControllerRemoveUrl(this, url);
}

QVariant RVHDRPreviewController::evForURL(const QUrl& url) const
{
    return m_evs ? m_evs->evForURL(url) : QVariant();
}
