/*
 * Shows one bracket as a picture with an exposure label, and a spinner until both the exposure and
 * the thumbnail are known. setUrl() drops the old picture and requests a new thumbnail, whose
 * callback ends in thumbnailArrived(). Changes of URL, exposure or picture then go through
 * validateUI(), which derives what is visible from isLoaded(). The delete button is handled apart,
 * by the pointer entering and leaving the cell.
 */
#include "Application/UserStories/HDRMerge/RVHDRPreviewItem.h"

#include "Application/Document/Validation/RVImageUtilsCache.h"
#include "Application/UserStories/HDRMerge/RVHDRFormatting.h"

#include "RVServices/Views/RVSSpinner.h"

#include <QLabel>
#include <QPushButton>

namespace {
constexpr int kDeleteButtonInset = 5;
// Twice the 9px border radius in the button's style sheet, which makes the button a circle; change
// the two together.
constexpr int kDeleteButtonSide = 18;
constexpr int kSpinnerSide = 24;
} // namespace

RVHDRPreviewItem::RVHDRPreviewItem(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("RVHDRPreviewItem"));
    m_imagePreview = new QLabel(this);
    m_imagePreview->setObjectName(QStringLiteral("imagePreview"));
    m_imagePreview->setAlignment(Qt::AlignCenter);
    m_evValueLabel = new QLabel(this);
    m_evValueLabel->setObjectName(QStringLiteral("evValueLabel"));
    m_evValueLabel->setAlignment(Qt::AlignCenter);
    QPalette palette = m_evValueLabel->palette();
    palette.setColor(QPalette::WindowText, QColor(0xBB, 0xBB, 0xBB));
    m_evValueLabel->setPalette(palette);
    m_spinner = new RVSSpinner(this);
    m_spinner->setObjectName(QStringLiteral("spinner"));
    validateUI();
}

void RVHDRPreviewItem::setUrl(const QUrl& url)
{
    if (url == m_url)
        return;
    m_url = url;
    // Cleared before the request, so the old picture cannot show under the new URL and isLoaded()
    // is false until the new one arrives.
    m_image = QImage();
    m_imagePreview->clear();
    loadThumbnail();
    validateUI();
}

void RVHDRPreviewItem::setEvNum(const QVariant& ev)
{
    if (ev == m_evNum)
        return;
    m_evNum = ev;
    validateUI();
}

void RVHDRPreviewItem::loadThumbnail()
{
    if (!m_url.isValid())
        return;
    const QString path = m_url.toLocalFile();
    // The callback may run after the cell is gone, so it holds a weak pointer. It also carries the
    // path it was asked for, because the cell may have moved on to another URL by then.
    QPointer<RVHDRPreviewItem> weak(this);
    RVImageUtilsCache::getCachedThumbForPath(path, int(m_maxSide), [weak, path](const QImage& image) {
        if (weak)
            weak->thumbnailArrived(path, image);
    });
}

void RVHDRPreviewItem::thumbnailArrived(const QString& path, const QImage& image)
{
    // A null image leaves the cell unloaded, with its spinner still running.
    if (path != m_url.toLocalFile() || image.isNull())
        return;
    m_image = image;
    layoutChildren();
    validateUI();
}

bool RVHDRPreviewItem::isLoaded() const
{
    return m_evNum.isValid() && !m_image.isNull();
}

void RVHDRPreviewItem::validateUI()
{
    const bool loaded = isLoaded();
    if (m_deleteButton && !loaded)
        m_deleteButton->hide();
    // An unknown exposure is formatted as 0.0 but its label is hidden on the next line, so it is
    // not mistaken for a real value of 0, which is a valid variant and is shown.
    m_evValueLabel->setText(RVHDRFormatting::cellLabel(m_evNum.isValid() ? m_evNum.toDouble() : 0.0));
    m_evValueLabel->setVisible(m_evNum.isValid());
    m_imagePreview->setVisible(loaded);
    m_spinner->setVisible(!loaded);
    if (loaded)
        m_spinner->stopAnimation();
    else
        m_spinner->startAnimation();
}

void RVHDRPreviewItem::deleteButtonPressed()
{
    if (m_deleteHandler && m_url.isValid())
        m_deleteHandler(m_url);
}

void RVHDRPreviewItem::enterEvent(QEnterEvent* event)
{
    QWidget::enterEvent(event);
    if (!m_canRemoved || !isLoaded())
        return;
    // Made on the first entry that needs it and then reused; leaveEvent() only hides it.
    if (!m_deleteButton) {
        m_deleteButton = new QPushButton(QStringLiteral("\u00D7"), this);
        m_deleteButton->setObjectName(QStringLiteral("deleteButton"));
        m_deleteButton->setFlat(true);
        m_deleteButton->setStyleSheet(QStringLiteral(
            "QPushButton { color: white; background: rgba(0,0,0,160); border-radius: 9px; font-weight: bold; }"));
        connect(m_deleteButton, &QPushButton::clicked, this, &RVHDRPreviewItem::deleteButtonPressed);
    }
    m_deleteButton->setGeometry(kDeleteButtonInset, kDeleteButtonInset, kDeleteButtonSide, kDeleteButtonSide);
    m_deleteButton->show();
    m_deleteButton->raise();
}

void RVHDRPreviewItem::leaveEvent(QEvent* event)
{
    QWidget::leaveEvent(event);
    if (m_deleteButton)
        m_deleteButton->hide();
}

void RVHDRPreviewItem::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    layoutChildren();
}

void RVHDRPreviewItem::layoutChildren()
{
    // A cell lower than the label gets an image height of 0 instead of a negative one.
    const int imageHeight = std::max(0, height() - int(RVHDRFormatting::kLabelHeight));
    m_imagePreview->setGeometry(0, 0, width(), imageHeight);
    // Scaled each time from the kept thumbnail, so repeated resizing does not add up losses. A 600
    // x 400 thumbnail in a 300 x 300 area becomes 300 x 200.
    if (!m_image.isNull())
        m_imagePreview->setPixmap(QPixmap::fromImage(
            m_image.scaled(QSize(width(), imageHeight), Qt::KeepAspectRatio, Qt::SmoothTransformation)));
    m_evValueLabel->setGeometry(0, imageHeight, width(), int(RVHDRFormatting::kLabelHeight));
    m_spinner->setGeometry((width() - kSpinnerSide) / 2, (imageHeight - kSpinnerSide) / 2, kSpinnerSide, kSpinnerSide);
}
