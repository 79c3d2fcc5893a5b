/*
 * Adds the exposure range and the number of brackets in front of the fields of the base info row.
 * updateWithImageInfo() collects the exposures, sets up both labels and then lets the base class
 * fill in its own fields. The update methods call view() first, because the labels they write to
 * are created in loadView().
 */
#include "Application/UserStories/HDRMerge/RVQueInfoViewController.h"
#include "Application/UserStories/HDRMerge/RVHDRFormatting.h"

#include "Application/UserStories/HDRMerge/RVQueDocument.h"
#include "Application/Protocols/RVQueMainModelProtocol.h"

#include "RVCore/Protocols/RVImageProcessorProtocol.h"

#include <QBoxLayout>

#include <algorithm>
#include <cmath>
#include <numeric>

RVQueInfoViewController::RVQueInfoViewController(QObject* parent) : RVInfoViewController(parent) {}

QWidget* RVQueInfoViewController::loadView()
{
    QWidget* view = RVInfoViewController::loadView();
    QWidget* row = infoView();
    // Null when the row has no box layout; the labels then still exist as children of the row but
    // are not placed in it.
    auto* layout = qobject_cast<QBoxLayout*>(row->layout());
    const auto label = [row](const QString& name) {
        auto* l = new QLabel(row);
        l->setObjectName(name);
        l->setStyleSheet(QStringLiteral("color: #c8c8c8;"));
        return l;
    };
    m_evLabel = label(QStringLiteral("evLabel"));
    m_imagesCountLabel = label(QStringLiteral("imagesCountLabel"));
    m_imageCountSeparator = new QWidget(row);
    m_imageCountSeparator->setObjectName(QStringLiteral("imageCountSeparator"));
    m_imageCountSeparator->setFixedSize(1, 12);
    m_imageCountSeparator->setStyleSheet(QStringLiteral("background: #5a5a5a;"));
    m_imageCountSeparator->hide();
    if (layout) {
        // Positions 0 to 2 push the base fields to the right, giving the order exposure, count,
        // separator.
        layout->insertWidget(0, m_evLabel);
        layout->insertWidget(1, m_imagesCountLabel);
        layout->insertWidget(2, m_imageCountSeparator);
    }
    return view;
}

void RVQueInfoViewController::updateWithImageInfo(const RVExifInfo* info)
{
    view();
    // The merge document keeps the exposures it merged; a processor may carry them too.
    QList<double> values;
    if (const auto hdr = std::dynamic_pointer_cast<RVQueDocument>(mainModel()))
        values = hdr->hdrEVValues();
    // The document's own list is empty until a merge has been started, and other kinds of document
    // have none, so the image processor is asked next.
    if (values.isEmpty())
        if (const auto doc = mainModel())
            if (const RVImageProcessorPtr processor = doc->imageProcessor())
                values = processor->hdrEVValues();
    // One known value is enough: an ISO speed of 100 with the other two at -1 counts as loaded. A
    // null info does not.
    const bool exifLoaded = info && (info->isoSpeed >= 0 || info->fNumber >= 0 || info->focalLength >= 0);
    setupEVTextFieldForHDRValues(values);
    setupImagesCountWithEXIFLoadFlag(exifLoaded);
    RVInfoViewController::updateWithImageInfo(info);
}

void RVQueInfoViewController::setupImagesCountWithEXIFLoadFlag(bool exifLoaded)
{
    view();
    const auto* hdr = dynamic_cast<const RVQueMainModelProtocol*>(mainModel().get());
    const qsizetype n = hdr ? hdr->bracketURLs().size() : 0;
    // Three brackets with EXIF loaded give "3 img" at width 30 and a visible separator. A single
    // bracket, or missing EXIF, gives an empty label of width 0 and no separator.
    const bool shown = exifLoaded && n > 1;
    m_imagesCountLabel->setText(shown ? QStringLiteral("%1 img").arg(n) : QString());
    m_imageCountWidthConstraint = shown ? 30 : 0;
    m_imagesCountLabel->setFixedWidth(int(m_imageCountWidthConstraint));
    m_imageCountSeparator->setVisible(shown);
}

void RVQueInfoViewController::setupEVTextFieldForHDRValues(const QList<double>& values)
{
    view();
    const std::optional<QString> range = RVHDRFormatting::exposureRange(values);
    // A label 60 wide gives an offset of -60.
    if (!range) {
        // The values count as equal: the following fields move into the label's place.
        m_evLeadingConstraint = -m_evLabel->width();
        m_evLabel->hide();
        return;
    }
    m_evLabel->setText(*range);
    // An infinite end only changes the text.
    if (std::any_of(values.begin(), values.end(), [](double v) { return std::isinf(float(v)); }))
        return;
    // Taken after setText(), since the size hint depends on the text.
    m_evLabel->setMinimumWidth(m_evLabel->sizeHint().width());   // the range is never cut short
    m_evLabel->show();
    m_evLeadingConstraint = 0;
}
