/*
 * Builds the save panel's form and answers the choices straight from its widgets. A change of type
 * runs typeDidChange, which adjusts the depth box and emits typeChanged; the panel follows that
 * signal with its name filter and suffix. Two values are kept beside the widgets: the depth last
 * chosen, which survives a visit to an 8-bit format, and a flag that stops the width and height
 * handlers from answering each other.
 */
#include "RVExportOptionsView.h"

#include "RVSavePanelAccessory.h"

#include "RVServices/RVSLocalization.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFileDialog>
#include <QFormLayout>
#include <QSignalBlocker>
#include <QSpinBox>

#include <algorithm>
#include <cmath>

namespace {

QString localized(const char* text)
{
    return RVSLocalization::localizedStringForKey(QString::fromUtf8(text));
}

QString nameFilter(const RVExportOptionsView::FileType& type)
{
    // The JPEG entry gives "JPEG (*.jpg)".
    return QStringLiteral("%1 (*.%2)").arg(type.description, type.extension);
}

} // namespace

const QList<RVExportOptionsView::FileType>& RVExportOptionsView::fileTypes()
{
    // The order here is the order of the type box and so the meaning of saveType: 0 is JPEG, 1
    // TIFF, 2 PNG. The list is static, so pointers into it from fileTypeWithIdentifier stay valid.
    static const QList<FileType> types{
        {QStringLiteral("public.jpeg"), QStringLiteral("jpeg"), QStringLiteral("jpg"), QStringLiteral("JPEG"), false},
        {QStringLiteral("public.tiff"), QStringLiteral("tiff"), QStringLiteral("tiff"), QStringLiteral("TIFF"), true},
        {QStringLiteral("public.png"), QStringLiteral("png"), QStringLiteral("png"), QStringLiteral("PNG"), true},
    };
    return types;
}

const RVExportOptionsView::FileType* RVExportOptionsView::fileTypeWithIdentifier(const QString& identifier)
{
    const auto& types = fileTypes();
    const auto it = std::find_if(types.begin(), types.end(), [&](const FileType& t) { return t.identifier == identifier; });
    return it == types.end() ? nullptr : &*it;
}

const QList<double>& RVExportOptionsView::sharpenLevels()
{
    // The sharpen filter's amount: its default is 100.
    static const QList<double> levels{50, 100, 150};
    return levels;
}

RVExportOptionsView* RVExportOptionsView::exportOptionsViewWithMetadata(const QVariantMap& metadata, int saveType,
                                                                        int depth, int imageWidth, int imageHeight)
{
    // Sides below 1 are raised to 1, which keeps the spin box ranges valid and the ratios free of
    // a division by zero.
    auto* view = new RVExportOptionsView(metadata, QSize(std::max(1, imageWidth), std::max(1, imageHeight)));
    // An index out of range takes the nearest type: -1 gives JPEG and 7 gives PNG.
    view->m_type->setCurrentIndex(std::clamp(saveType, 0, int(fileTypes().size()) - 1));
    view->m_chosenDepth = depth == 16 ? 16 : 8;
    // Needed even after setCurrentIndex: index 0 is already current and sends no signal, and for
    // other types the handler ran before m_chosenDepth was set.
    view->typeDidChange();
    return view;
}

RVExportOptionsView::RVExportOptionsView(const QVariantMap& metadata, QSize imageSize)
    : m_metadata(metadata), m_imageSize(imageSize)
{
    setObjectName(QStringLiteral("RVExportOptionsView"));
    auto* form = new QFormLayout(this);

    m_type = new QComboBox(this);
    for (const FileType& type : fileTypes())
        m_type->addItem(type.description, type.identifier);
    form->addRow(localized("Format:"), m_type);

    m_colorSpace = new QComboBox(this);
    m_colorSpace->addItems({localized("sRGB IEC61966-2.1"), localized("Adobe RGB (1998)"), localized("ProPhoto RGB")});
    form->addRow(localized("Color space:"), m_colorSpace);

    m_depth = new QComboBox(this);
    m_depth->addItem(localized("8 bits/channel"), 8);
    m_depth->addItem(localized("16 bits/channel"), 16);
    form->addRow(localized("Depth:"), m_depth);

    m_sharpen = new QComboBox(this);
    m_sharpen->addItem(localized("None"), 0.0);
    const char* names[] = {"Low", "Medium", "High"};
    // Names and levels are paired by position, so both lists must keep the same length. The level
    // itself is the item's data, which sharpenLevel reads back; "None" gives 0.
    for (int i = 0; i < sharpenLevels().size(); ++i)
        m_sharpen->addItem(localized(names[i]), sharpenLevels()[i]);
    form->addRow(localized("Sharpen for output:"), m_sharpen);

    // Downscaling only: the full size is the largest, and the two sides keep the image's proportions.
    m_width = new QSpinBox(this);
    // The range goes before the value: a spin box starts with a maximum of 99 and would cut a
    // larger width down to it.
    m_width->setRange(1, imageSize.width());
    m_width->setValue(imageSize.width());
    m_width->setSuffix(localized(" px"));
    m_height = new QSpinBox(this);
    m_height->setRange(1, imageSize.height());
    m_height->setValue(imageSize.height());
    m_height->setSuffix(localized(" px"));
    form->addRow(localized("Width:"), m_width);
    form->addRow(localized("Height:"), m_height);

    m_metadataBox = new QCheckBox(localized("Include metadata"), this);
    m_metadataBox->setChecked(!metadata.isEmpty());
    m_metadataBox->setEnabled(!metadata.isEmpty());
    form->addRow(QString(), m_metadataBox);

    // Connected after the boxes are filled, because the first addItem already changes the current
    // index and would call the handlers too early.
    connect(m_type, &QComboBox::currentIndexChanged, this, [this] { typeDidChange(); });
    connect(m_depth, &QComboBox::currentIndexChanged, this, [this] { m_chosenDepth = m_depth->currentData().toInt(); });
    connect(m_width, &QSpinBox::valueChanged, this, &RVExportOptionsView::widthDidChange);
    connect(m_height, &QSpinBox::valueChanged, this, &RVExportOptionsView::heightDidChange);
}

void RVExportOptionsView::typeDidChange()
{
    const FileType* type = fileTypeWithIdentifier(this->type());
    const bool deep = type && type->holds16Bits;
    // A type of 8 bits shows 8; the chosen depth comes back with the next type that holds more.
    {
        // Keeps the forced 8 from reaching the handler that stores m_chosenDepth. Without it, TIFF
        // at 16 bits, then JPEG, then PNG would end at 8 instead of 16.
        const QSignalBlocker quiet(m_depth);
        m_depth->setCurrentIndex(m_depth->findData(deep ? m_chosenDepth : 8));
    }
    m_depth->setEnabled(deep);
    m_depth->setToolTip(deep ? QString() : localized("This format holds 8 bits per channel only."));
    // Sent last, so a listener that reads depth() gets the value that fits the new type.
    emit typeChanged(this->type());
}

void RVExportOptionsView::widthDidChange(int width)
{
    if (m_linkingSize)
        return;
    // setValue calls the other handler at once, and its rounding could move the number just typed.
    // At 6000 by 4000, width 1000 gives height 667, which would turn the width into 1001.
    m_linkingSize = true;
    const double ratio = double(m_imageSize.height()) / m_imageSize.width();
    // Very flat images can round to 0, which the clamp lifts to 1: at 6000 by 2, width 100 gives
    // 0.03.
    m_height->setValue(std::clamp(int(std::lround(width * ratio)), 1, m_imageSize.height()));
    m_linkingSize = false;
}

void RVExportOptionsView::heightDidChange(int height)
{
    if (m_linkingSize)
        return;
    m_linkingSize = true;
    const double ratio = double(m_imageSize.width()) / m_imageSize.height();
    // The same link with the ratio turned over: at 6000 by 4000, height 1000 gives width 1500.
    m_width->setValue(std::clamp(int(std::lround(height * ratio)), 1, m_imageSize.width()));
    m_linkingSize = false;
}

void RVExportOptionsView::addViewToSavePanel(QFileDialog& panel)
{
    RVSavePanelAccessory::install(panel, this);
    // Refers to the panel by reference. The panel is also the connection's context below, so the
    // connection ends with it and the reference is not used afterwards.
    const auto follow = [&panel](const QString& identifier) {
        if (const FileType* type = fileTypeWithIdentifier(identifier)) {
            panel.setNameFilter(nameFilter(*type));
            panel.setDefaultSuffix(type->extension);
        }
    };
    // The signal sent while the view was being set up came before this connection, so the starting
    // type is applied by hand.
    follow(type());
    connect(this, &RVExportOptionsView::typeChanged, &panel, follow);
}

int RVExportOptionsView::colorSpaceIndex() const
{
    // Follows the order in which the box was filled, which
    // RVExportHelper::colorSpaceForOptionsViewIndex relies on: Adobe RGB is index 1 and becomes
    // code 2.
    return m_colorSpace->currentIndex();
}

int RVExportOptionsView::depth() const
{
    // The depth shown, not the one remembered: JPEG answers 8 even while m_chosenDepth is 16.
    return m_depth->currentData().toInt();
}

double RVExportOptionsView::sharpenLevel() const
{
    return m_sharpen->currentData().toDouble();
}

QString RVExportOptionsView::type() const
{
    return m_type->currentData().toString();
}

QVariantMap RVExportOptionsView::imageProperties() const
{
    return m_metadataBox->isChecked() ? m_metadata : QVariantMap();
}

QSize RVExportOptionsView::newSize() const
{
    return QSize(m_width->value(), m_height->value());
}
