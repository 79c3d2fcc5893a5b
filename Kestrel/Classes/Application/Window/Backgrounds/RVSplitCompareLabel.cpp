/*
 * Builds a caption of fixed size whose width is measured from the title once, at creation, so a
 * title set later through titleField does not resize it.
 */
#include "Backgrounds/RVSplitCompareLabel.h"

#include "RVServices/RVSImageAdditions.h"

#include <QPixmap>

namespace {
constexpr int kTitlePadding = 46;
constexpr int kHeight = 22;
} // namespace

RVSplitCompareLabel::RVSplitCompareLabel(QWidget* parent) : QWidget(parent)
{
    // Made before the title, so the image is the lower sibling and is painted beneath the text.
    m_image = new QLabel(this);
    m_image->setScaledContents(true);
    m_title = new QLabel(this);
    m_title->setAlignment(Qt::AlignCenter);
    m_title->setTextFormat(Qt::PlainText);
    m_title->setStyleSheet(QStringLiteral("color: #e6e6e6;"));
}

RVSplitCompareLabel* RVSplitCompareLabel::loadFromXibWithTitle(const QString& title, const QString& backgroundImageName,
                                                              QWidget* parent)
{
    auto* label = new RVSplitCompareLabel(parent);
    label->m_title->setText(title);
    // A title 54 wide gives a label 54 + 46 = 100 wide, which leaves 23 on each side of the
    // centred text.
    const int width = label->m_title->fontMetrics().horizontalAdvance(title) + kTitlePadding;
    label->setFixedSize(width, kHeight);
    label->m_title->setGeometry(0, 0, width, kHeight);
    label->m_image->setGeometry(0, 0, width, kHeight);
    const QImage image = backgroundImageName.isEmpty() ? QImage() : properImageNamed(backgroundImageName);
    label->m_image->setPixmap(image.isNull() ? QPixmap() : QPixmap::fromImage(image));
    return label;
}
