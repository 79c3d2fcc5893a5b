/*
 * Builds one group's row once from a fixed list of URLs, then reacts to hovering, dragging and
 * late thumbnails. An image dragged out leaves as an encoded URL under the list's private type;
 * the receiving row decodes it, works out the drop kind from the pointer's height and emits
 * itemAtURLDidMove. The row never changes its own items: moving and deleting are left to whoever
 * handles the signal and the delete block. Drag feedback is set on each move and cleared by
 * setIsReceivingDrag(false) on leave, drop or refusal.
 */
#include "RVQuentaBracketCellView.h"

#include "Common/Helpers/RVDesktopLaunch.h"

#include "RVBatchBracketGroups.h"
#include "RVThumbBatchPreview.h"
#include "RVServices/RVSLocalization.h"

#include <QDesktopServices>
#include <QDrag>
#include <QDragEnterEvent>
#include <QFileInfo>
#include <QGridLayout>
#include <QLabel>
#include <QMimeData>
#include <QMouseEvent>
#include <QPushButton>
#include <QVBoxLayout>

namespace {
QString tr_(const char* key) { return RVSLocalization::localizedStringForKey(QString::fromUtf8(key)); }
constexpr int kCellWidth = 134;
constexpr int kDeleteButtonWidth = 87;
constexpr int kDropZoneHeight = 12;
// Each image label carries its URL in this property; eventFilter and setThumbnail use it to tell
// which image a label stands for.
const char* kUrlProperty = "rvBracketImageURL";

bool carriesListImage(const QMimeData* mime) { return mime && mime->hasFormat(QLatin1String(kRVBatchBracketImageMimeType)); }

// Zones start hidden, and a hidden widget takes no room in the layout. dragMoveEvent shows them.
QWidget* dropZone(QWidget* parent)
{
    auto* zone = new QWidget(parent);
    zone->setFixedHeight(kDropZoneHeight);
    zone->setAutoFillBackground(true);
    zone->setStyleSheet(QStringLiteral("background: #3CA8D8;"));
    zone->hide();
    return zone;
}
} // namespace

RVQuentaBracketCellView::RVQuentaBracketCellView(const QList<QUrl>& items, bool showAbove, RVThumbBatchPreview* thumbs, QWidget* parent)
    : QFrame(parent), m_items(items), m_showAbove(showAbove)
{
    // The highlight style in dragMoveEvent selects by this name, so renaming it here alone would
    // lose the highlight.
    setObjectName(QStringLiteral("bracketRow"));
    setAcceptDrops(true);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    m_createAbove = dropZone(this);
    layout->addWidget(m_createAbove);

    m_header = new QWidget(this);
    m_header->setFixedHeight(int(RVBatchBracketGroups::kHeaderHeight));
    // The filter reports Enter and Leave of the header. Moving from the header onto its Delete
    // button sends the header no Leave, so the button stays up to be clicked.
    m_header->installEventFilter(this);
    auto* header = new QHBoxLayout(m_header);
    m_nameLabel = new QLabel(m_header);
    m_nameLabel->setStyleSheet(QStringLiteral("color: #BBBBBB;"));
    m_deleteButton = new QPushButton(tr_("Delete"), m_header);
    header->addWidget(m_nameLabel, 1);
    header->addWidget(m_deleteButton);
    showDeleteButton(false);
    layout->addWidget(m_header);

    auto* grid = new QGridLayout;
    grid->setSpacing(int(RVBatchBracketGroups::kCellSpacing));
    grid->setContentsMargins(0, 0, 0, 0);
    for (int i = 0; i < m_items.size(); ++i) {
        auto* cell = new QLabel(this);
        cell->setFixedSize(kCellWidth, int(RVBatchBracketGroups::kCellHeight));
        cell->setAlignment(Qt::AlignCenter);
        cell->setToolTip(m_items[i].toLocalFile());
        cell->setProperty(kUrlProperty, m_items[i]);
        cell->installEventFilter(this);
        // A null image means the thumbnail is not ready, or that there is no thumbnail source. The
        // file name stands in until setThumbnail brings the picture.
        const QImage thumb = thumbs ? thumbs->imageForURL(m_items[i]) : QImage();
        if (!thumb.isNull())
            cell->setPixmap(QPixmap::fromImage(thumb).scaled(cell->size(), Qt::KeepAspectRatio, Qt::SmoothTransformation));
        else
            cell->setText(QFileInfo(m_items[i].toLocalFile()).fileName());
        grid->addWidget(cell, i / RVBatchBracketGroups::kCellsPerRow, i % RVBatchBracketGroups::kCellsPerRow);
        m_cells << cell;
    }
    layout->addLayout(grid);
    layout->addStretch(1);
    m_createBelow = dropZone(this);
    layout->addWidget(m_createBelow);
    // The height depends only on the number of images, so showing a drop zone during a drag does
    // not resize the row or shift its neighbours.
    setFixedHeight(int(RVBatchBracketGroups::heightForGroupOfSize(int(m_items.size()))));

    // The block is looked up at click time, so it may be set after construction; without one the
    // click does nothing.
    connect(m_deleteButton, &QPushButton::clicked, this, [this] {
        if (m_deleteBlock)
            m_deleteBlock(m_items);
    });
}

void RVQuentaBracketCellView::setTitle(const QString& title)
{
    m_title = title;
    m_nameLabel->setText(title);
}

// Tests the button's own hidden flag rather than isVisible(), which would be false whenever the
// row itself is not on screen.
bool RVQuentaBracketCellView::deleteButtonShown() const { return !m_deleteButton->isHidden(); }

void RVQuentaBracketCellView::showDeleteButton(bool shown)
{
    m_deleteButton->setVisible(shown);
    m_deleteButton->setFixedWidth(shown ? kDeleteButtonWidth : 0);
}

void RVQuentaBracketCellView::setIsReceivingDrag(bool receiving)
{
    // Turning this on only records the state, since the feedback depends on the pointer's
    // position, known in dragMoveEvent. Turning it off also removes the feedback.
    m_receiving = receiving;
    if (!receiving) {
        m_createAbove->hide();
        m_createBelow->hide();
        setStyleSheet(QString());
    }
}

void RVQuentaBracketCellView::setThumbnail(const QUrl& url, const QImage& thumb)
{
    // Goes through all cells without stopping, so a URL listed twice gets its picture in both. A
    // null image leaves the cell as it is.
    for (QLabel* cell : m_cells)
        if (cell->property(kUrlProperty).toUrl() == url && !thumb.isNull())
            cell->setPixmap(QPixmap::fromImage(thumb).scaled(cell->size(), Qt::KeepAspectRatio, Qt::SmoothTransformation));
}

void RVQuentaBracketCellView::onRevealInFinder()
{
    // Only the group's first image is revealed; an empty group does nothing.
    if (!m_items.isEmpty())
        RVDesktopLaunch::revealInFileManager(m_items.first().toLocalFile(), window());
}

std::int64_t RVQuentaBracketCellView::dragTypeAt(int y) const
{
    // The zones are the bands where they show, whether or not the one above is offered.
    if (y < kDropZoneHeight)
        return RVBracketDragCreateAbove;
    // In a row 200 high, y 0 to 11 is above, 188 to 199 is below, and 12 to 187 is into the group.
    if (y >= height() - kDropZoneHeight)
        return RVBracketDragCreateBelow;
    return RVBracketDragMoveInto;
}

void RVQuentaBracketCellView::enterEvent(QEnterEvent* event)
{
    QFrame::enterEvent(event);
    m_nameLabel->setStyleSheet(QStringLiteral("color: white;"));
}

void RVQuentaBracketCellView::leaveEvent(QEvent* event)
{
    QFrame::leaveEvent(event);
    m_nameLabel->setStyleSheet(QStringLiteral("color: #BBBBBB;"));
    showDeleteButton(false);
}

bool RVQuentaBracketCellView::eventFilter(QObject* watched, QEvent* event)
{
    // Header events are only observed here and still go on to the base class, so the header
    // handles them as usual.
    if (watched == m_header) {
        if (event->type() == QEvent::Enter)
            showDeleteButton(true);
        else if (event->type() == QEvent::Leave)
            showDeleteButton(false);
    } else if (event->type() == QEvent::MouseMove && (static_cast<QMouseEvent*>(event)->buttons() & Qt::LeftButton)) {
        // An image dragged out of the row travels as the list's own type.
        const QUrl url = watched->property(kUrlProperty).toUrl();
        if (url.isValid()) {
            auto* drag = new QDrag(this);
            auto* mime = new QMimeData;
            // The encoded form must match what dropEvent reads with fromEncoded.
            mime->setData(QLatin1String(kRVBatchBracketImageMimeType), url.toEncoded());
            drag->setMimeData(mime);
            // Runs until the drag ends. The move is then reported as handled, so the label does
            // not process it as well.
            drag->exec(Qt::CopyAction);
            return true;
        }
    }
    return QFrame::eventFilter(watched, event);
}

void RVQuentaBracketCellView::dragEnterEvent(QDragEnterEvent* event)
{
    // A refused enter also means no move events follow, so foreign drags get no feedback here.
    const bool allowed = carriesListImage(event->mimeData());
    setIsReceivingDrag(allowed);
    allowed ? event->acceptProposedAction() : event->ignore();
}

void RVQuentaBracketCellView::dragMoveEvent(QDragMoveEvent* event)
{
    const bool allowed = carriesListImage(event->mimeData());
    setIsReceivingDrag(allowed);
    if (!allowed) {
        event->ignore();
        return;
    }
    const std::int64_t type = dragTypeAt(event->position().toPoint().y());
    // The upper zone shows only in a row built with showAbove; the lower one is offered by every
    // row.
    m_createAbove->setVisible(m_showAbove && type == RVBracketDragCreateAbove);
    m_createBelow->setVisible(type == RVBracketDragCreateBelow);
    // With neither zone showing, the row itself is tinted. The name selector keeps the tint off
    // the labels and buttons inside, which a bare background rule would also colour.
    setStyleSheet(m_createAbove->isHidden() && m_createBelow->isHidden() ? QStringLiteral("#bracketRow { background: #2A3440; }") : QString());
    event->acceptProposedAction();
}

void RVQuentaBracketCellView::dragLeaveEvent(QDragLeaveEvent* event)
{
    QFrame::dragLeaveEvent(event);
    setIsReceivingDrag(false);
}

void RVQuentaBracketCellView::dropEvent(QDropEvent* event)
{
    // A drop is not followed by a leave event, so the feedback has to be cleared here, whether or
    // not the data is accepted.
    setIsReceivingDrag(false);
    if (!carriesListImage(event->mimeData())) {
        event->ignore();
        return;
    }
    const QUrl url = QUrl::fromEncoded(event->mimeData()->data(QLatin1String(kRVBatchBracketImageMimeType)));
    event->acceptProposedAction();
    emit itemAtURLDidMove(url, this, dragTypeAt(event->position().toPoint().y()));
}
