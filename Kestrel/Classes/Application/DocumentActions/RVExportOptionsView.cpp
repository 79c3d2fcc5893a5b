/*
 * Builds the export options form, fills it from the original's metadata and the last export's
 * choices, and answers what the export should use. The factory creates the controls, restores
 * their values and then runs the handlers it needs by hand. From then on a changed control updates
 * the output properties where it has a part in them and writes the choice to the user defaults.
 * Typed side lengths are the exception: they are stored when the resize mode changes or when
 * saveButtonPushed is called. The getters read the controls and the property map, so they reflect
 * the form as it stands.
 */
#include "RVExportOptionsView.h"

#include "RVExportHelper.h"
#include "RVSavePanelAccessory.h"

#include "RVCore/RVBatchProcessing.h"

#include "RVFoundation/RVUserDefaults.h"
#include "RVServices/RVSLocalization.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFileDialog>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QIntValidator>
#include <QLabel>
#include <QLineEdit>
#include <QSignalBlocker>
#include <QSlider>
#include <QStackedWidget>
#include <QTimer>

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

// These names address choices already stored on users' machines, so renaming one loses that
// choice. The type is stored by identifier, sharpening and resize mode by item data, and colour
// space, compression and depth by the popup's visible title.
const QString kTypeKey = QStringLiteral("PreviousExportImageTypeKey");
const QString kColorSpaceKey = QStringLiteral("kPreviousExportColorSpaceKey");
const QString kQualityKey = QStringLiteral("kPreviousExportQualityKey");
const QString kCompressionKey = QStringLiteral("kPreviousExportCompressionKey");
const QString kDepthKey = QStringLiteral("kPreviousExportDepthKey");
const QString kResolutionKey = QStringLiteral("kPreviousExportResolutionKey");
const QString kResolutionUnitKey = QStringLiteral("kPreviousExportResolutionUnitKey");
const QString kSharpenKey = QStringLiteral("kPreviousExportSharpenLevelKey");
const QString kDimensionTypeKey = QStringLiteral("kPreviousExportDimensionTypeKey");
const QString kLongSideKey = QStringLiteral("kPreviousExportLongSideKey");
const QString kShortSideKey = QStringLiteral("kPreviousExportShortSideKey");
const QString kDimensionsSizeKey = QStringLiteral("kPreviousExportDimensionsSizeKey");
const QString kMetadataKey = QStringLiteral("kPreviousExportMetadataKey");
const QString kLocationKey = QStringLiteral("kPreviousExportLocationKey");

// kTIFF and kQuality repeat the literals that RVExportHelper::mutableImagePropertiesForProperties
// inserts. They must stay equal, or this view would write beside the base values instead of
// replacing them.
const QString kTIFF = QStringLiteral("{TIFF}");
const QString kCompression = QStringLiteral("Compression");
const QString kXResolution = QStringLiteral("XResolution");
const QString kYResolution = QStringLiteral("YResolution");
const QString kResolutionUnit = QStringLiteral("ResolutionUnit");
const QString kDPIWidth = QStringLiteral("DPIWidth");
const QString kDPIHeight = QStringLiteral("DPIHeight");
const QString kDepth = QStringLiteral("Depth");
const QString kQuality = QStringLiteral("kCGImageDestinationLossyCompressionQuality");

// The values of the TIFF ResolutionUnit tag; they serve as the unit popup's item data and go into
// the TIFF dictionary unchanged.
constexpr int kInches = 2;
constexpr int kCentimetres = 3;

QString localized(const char* text)
{
    return RVSLocalization::localizedStringForKey(QString::fromUtf8(text));
}

RVUserDefaults& defaults()
{
    return RVUserDefaults::standard();
}

// Synchronizes after each value, so a choice is kept even if the panel is cancelled later.
void store(const QString& key, const QVariant& value)
{
    defaults().setValue(key, value);
    defaults().synchronize();
}

const QString kJPEG = QStringLiteral("public.jpeg");
const QString kJPEG2000 = QStringLiteral("public.jpeg-2000");
const QString kTIFFType = QStringLiteral("public.tiff");

QString nameFilter(const RVSaveType& type)
{
    return QStringLiteral("%1 (*.%2)").arg(type.readableName, type.extension);
}

// A typed side: negative entries count as too large.
qint64 typedSide(const QLineEdit* field)
{
    bool ok = false;
    const qint64 v = field->text().trimmed().toLongLong(&ok);
    // Empty or non-numeric text counts as 0, which bounded() lifts to 50.
    if (!ok)
        return 0;
    // An entry of -5 becomes the largest number, which bounded() brings down to 15000 rather than
    // up to 50.
    return v < 0 ? std::numeric_limits<qint64>::max() : v;
}

// Brings a side into the range the size calculation accepts: 20 becomes 50 and 20000 becomes
// 15000.
qint64 bounded(qint64 side)
{
    return std::clamp<qint64>(side, qint64(RVExportHelper::kMinimumSide), qint64(RVExportHelper::kMaximumSide));
}

void setFieldValid(QLineEdit* field, bool valid)
{
    QPalette palette = field->palette();
    // The normal colour comes from the parent because the field's own palette may still be red
    // from an earlier call. The field therefore needs a parent widget.
    palette.setColor(QPalette::Text, valid ? field->parentWidget()->palette().color(QPalette::Text) : QColor(Qt::red));
    field->setPalette(palette);
    field->setProperty("rvInvalid", !valid);
}

// A title that is not in the list leaves the selection alone. A real change emits
// currentIndexChanged, so the connected handler runs unless the caller blocks the popup's signals.
void selectTitle(QComboBox* popup, const QString& title)
{
    const int index = popup->findText(title);
    if (index >= 0)
        popup->setCurrentIndex(index);
}

// "{w, h}", the size-string form of the stored box.
QString sizeString(const QSizeF& size)
{
    return QStringLiteral("{%1, %2}").arg(qint64(size.width())).arg(qint64(size.height()));
}

// Reads back what sizeString wrote: "{1200, 900}" gives 1200 x 900. Missing braces, a part that is
// no number or a wrong count of parts give an invalid size, whose isEmpty() is true, and callers
// take that as nothing stored.
QSizeF sizeFromString(const QString& text)
{
    QString t = text.trimmed();
    if (!t.startsWith(QLatin1Char('{')) || !t.endsWith(QLatin1Char('}')))
        return {};
    const QStringList parts = t.mid(1, t.size() - 2).split(QLatin1Char(','));
    bool okW = false, okH = false;
    // value() returns an empty string for a missing part, so text without a comma fails the
    // conversion instead of reading past the list.
    const double w = parts.value(0).trimmed().toDouble(&okW), h = parts.value(1).trimmed().toDouble(&okH);
    return parts.size() == 2 && okW && okH ? QSizeF(w, h) : QSizeF();
}

} // namespace

// Selects the whole number on focus, so that typing replaces it. The field is the timer's context
// object, so the call is dropped if the field is destroyed first.
void RVExportOptionsSizeTextField::focusInEvent(QFocusEvent* event)
{
    QLineEdit::focusInEvent(event);
    // After the focus change has run its course, which would place the cursor otherwise.
    QTimer::singleShot(0, this, [this] { selectAll(); });
}

// The results are page indexes of m_tabs and must match the order in which the constructor adds
// the pages.
int RVExportOptionsView::optionsTabForType(const QString& identifier)
{
    if (identifier == kTIFFType)
        return 2;
    return identifier == kJPEG || identifier == kJPEG2000 ? 1 : 0;
}

// Creates the view without a parent, so the caller owns it until it is placed in one. The order of
// the steps matters, since several setters run handlers that write to the same defaults that later
// steps read.
RVExportOptionsView* RVExportOptionsView::exportOptionsViewWithMetadata(const QVariantMap& metadata, const QString& saveType,
                                                                        int depth, int imageWidth, int imageHeight)
{
    // Sides of at least 1 keep the size calculation away from its case for an original without
    // area.
    auto* view = new RVExportOptionsView(metadata, QSize(std::max(1, imageWidth), std::max(1, imageHeight)));
    QString type = saveType.isEmpty() ? defaults().stringForKey(kTypeKey) : saveType;
    // Colour space, quality, compression.
    if (const QString title = defaults().stringForKey(kColorSpaceKey); !title.isEmpty())
        selectTitle(view->m_colorSpace, title);
    // The quality goes into the property map first; the slider is set from there further down.
    if (defaults().value(kQualityKey).isValid())
        view->m_imageProperties.insert(kQuality, std::clamp(defaults().doubleForKey(kQualityKey), 0.0, 1.0));
    // Read before ZIP is selected on the next line: that selection runs compressionDidChange,
    // which overwrites the stored title.
    const QString compression = defaults().stringForKey(kCompressionKey);
    view->m_compression->setCurrentIndex(1);
    if (!compression.isEmpty())
        selectTitle(view->m_compression, compression);
    // Resolution and its unit from the original, else from the last export.
    const QVariantMap tiff = metadata.value(kTIFF).toMap();
    if (tiff.contains(kXResolution) && tiff.contains(kYResolution))
        view->setResolution(tiff.value(kXResolution));
    else
        view->setResolution({});
    // Must follow setResolution. With no resolution in the original and none stored, that call
    // falls back to 240 and stores inches, and an absent unit here then picks up those inches,
    // giving 240 pixels/inch.
    view->setResolutionUnit(tiff.value(kResolutionUnit));
    // The type: one of the offered ones, else JPEG.
    if (!RVBatchProcessing::saveTypes().contains(type))
        type = kJPEG;
    store(kTypeKey, type);
    {
        // Signals are held back because the handler is called directly below, and it should run
        // once.
        const QSignalBlocker quiet(view->m_type);
        view->m_type->setCurrentIndex(view->m_type->findData(type));
    }
    // Called by hand because selecting an index that is already current emits nothing;
    // m_typeIdentifier would then stay empty and the matching tab would not be shown.
    view->typeDidChange();
    {
        const QSignalBlocker quiet(view->m_quality);
        // Rounding is needed because products such as 0.29 * 100 come out just under 29 and a
        // plain cast would give 28.
        view->m_quality->setValue(int(std::lround(view->quality() * 100)));
    }
    view->compressionDidChange();
    // Depth, sharpening, dimensions.
    const QString depthTitle = defaults().stringForKey(kDepthKey);
    {
        const QSignalBlocker quiet(view->m_depth);
        // The original's depth is a starting value: 8 selects the first item, any other depth the
        // 16-bit one. A stored title then takes precedence. With signals blocked, neither step
        // writes to the defaults.
        view->m_depth->setCurrentIndex(depth == 8 ? 0 : 1);
        if (!depthTitle.isEmpty())
            selectTitle(view->m_depth, depthTitle);
    }
    if (defaults().value(kSharpenKey).isValid()) {
        const QSignalBlocker quiet(view->m_sharpen);
        // Looked up by item data, so a stored level that is not offered gives -1 and leaves the
        // first item selected.
        const int index = view->m_sharpen->findData(defaults().integerForKey(kSharpenKey));
        if (index >= 0)
            view->m_sharpen->setCurrentIndex(index);
    }
    if (defaults().value(kDimensionTypeKey).isValid()) {
        const QSignalBlocker quiet(view->m_dimensions);
        const int index = view->m_dimensions->findData(defaults().integerForKey(kDimensionTypeKey));
        if (index >= 0)
            view->m_dimensions->setCurrentIndex(index);
    }
    // Must come after the popup is restored: the first change of mode stores the typed sides under
    // this type.
    view->m_previousResizeType = view->resizeType();
    // Without metadata the box is disabled and stays off, and the stored choice is neither applied
    // nor overwritten.
    if (defaults().value(kMetadataKey).isValid() && view->m_metadataBox->isEnabled())
        view->m_metadataBox->setChecked(defaults().boolForKey(kMetadataKey));
    view->m_locationBox->setChecked(defaults().boolForKey(kLocationKey));
    // Set by hand because toggled is not emitted when the metadata box keeps its state, as it does
    // for an original without metadata.
    view->m_locationBox->setEnabled(view->m_metadataBox->isChecked());
    view->validateWidthAndHeightLabels();
    return view;
}

// Builds the controls with neutral values; the factory restores the stored ones afterwards. The
// signals are connected last for a reason given there.
RVExportOptionsView::RVExportOptionsView(const QVariantMap& metadata, QSize imageSize)
    : m_metadata(metadata), m_origWidth(imageSize.width()), m_origHeight(imageSize.height())
{
    setObjectName(QStringLiteral("RVExportOptionsView"));
    // The output properties base: the original's, a TIFF dictionary of their own, quality 0.85.
    m_imageProperties = RVExportHelper::mutableImagePropertiesForProperties(metadata);

    auto* form = new QFormLayout(this);
    m_type = new QComboBox(this);
    m_type->setObjectName(QStringLiteral("popUpButton"));
    const QStringList types = RVBatchProcessing::saveTypes();
    const QStringList names = RVBatchProcessing::readableSaveTypesForSaveTypes(types);
    // Pairs names and identifiers by position, so both lists must have the same length and order.
    for (qsizetype i = 0; i < types.size(); ++i)
        m_type->addItem(names.at(i), types.at(i));
    form->addRow(localized("Format:"), m_type);

    // Tab 0: nothing; tab 1: quality; tab 2: TIFF compression and resolution.
    m_tabs = new QStackedWidget(this);
    m_tabs->setObjectName(QStringLiteral("tabView"));
    m_tabs->addWidget(new QWidget(m_tabs));
    auto* qualityTab = new QWidget(m_tabs);
    auto* qualityRow = new QHBoxLayout(qualityTab);
    qualityRow->setContentsMargins(0, 0, 0, 0);
    qualityRow->addWidget(new QLabel(localized("Quality:"), qualityTab));
    m_quality = new QSlider(Qt::Horizontal, qualityTab);
    m_quality->setObjectName(QStringLiteral("qualitySlider"));
    m_quality->setRange(0, 100);
    qualityRow->addWidget(m_quality);
    auto* qualityValue = new QLabel(qualityTab);
    qualityRow->addWidget(qualityValue);
    connect(m_quality, &QSlider::valueChanged, qualityValue, [qualityValue](int v) { qualityValue->setNum(v); });
    m_tabs->addWidget(qualityTab);
    auto* tiffTab = new QWidget(m_tabs);
    auto* tiffForm = new QFormLayout(tiffTab);
    tiffForm->setContentsMargins(0, 0, 0, 0);
    m_compression = new QComboBox(tiffTab);
    m_compression->setObjectName(QStringLiteral("compressionPopUpButton"));
    // The item data are the codes written to the TIFF Compression entry. ZIP has to stay second,
    // as the factory selects index 1 as the default.
    m_compression->addItem(localized("None"), 1);
    m_compression->addItem(localized("ZIP"), 8);
    m_compression->addItem(localized("LZW"), 5);
    m_compression->addItem(localized("PackBits"), 32773);
    tiffForm->addRow(localized("Compression:"), m_compression);
    auto* resolutionRow = new QHBoxLayout;
    m_resolution = new QLineEdit(tiffTab);
    m_resolution->setObjectName(QStringLiteral("resolutionTextField"));
    // The validator limits typing but lets the field be emptied, so the handler can still see a
    // blank text.
    m_resolution->setValidator(new QIntValidator(1, 100000, m_resolution));
    m_resolutionUnits = new QComboBox(tiffTab);
    m_resolutionUnits->setObjectName(QStringLiteral("resolutionUnitsPopupButton"));
    // setResolutionUnit selects these by index, so centimetres must stay first and inches second.
    m_resolutionUnits->addItem(localized("pixels/cm"), kCentimetres);
    m_resolutionUnits->addItem(localized("pixels/inch"), kInches);
    resolutionRow->addWidget(m_resolution);
    resolutionRow->addWidget(m_resolutionUnits);
    m_depth = new QComboBox(tiffTab);
    m_depth->setObjectName(QStringLiteral("depthPopUpButton"));
    // depth() takes index 1 as 16 bits, so the order of these two items counts.
    m_depth->addItem(localized("8 bits/channel"), 8);
    m_depth->addItem(localized("16 bits/channel"), 16);
    tiffForm->addRow(localized("Depth:"), m_depth);
    tiffForm->addRow(localized("Resolution:"), resolutionRow);
    m_tabs->addWidget(tiffTab);
    form->addRow(QString(), m_tabs);

    m_dimensions = new QComboBox(this);
    m_dimensions->setObjectName(QStringLiteral("dimensionsPopup"));
    // The item data are RVExportResizeType values. They are stored in the defaults and passed to
    // the size calculation as they are.
    m_dimensions->addItem(localized("Original Size"), qint64(RVExportResizeOriginal));
    m_dimensions->addItem(localized("Long Side"), qint64(RVExportResizeLongSide));
    m_dimensions->addItem(localized("Short Side"), qint64(RVExportResizeShortSide));
    m_dimensions->addItem(localized("Fit in Box"), qint64(RVExportResizeFitInBox));
    form->addRow(localized("Resize:"), m_dimensions);
    auto* sizeRow = new QHBoxLayout;
    m_width = new RVExportOptionsSizeTextField(this);
    m_width->setObjectName(QStringLiteral("widthTextField"));
    m_height = new RVExportOptionsSizeTextField(this);
    m_height->setObjectName(QStringLiteral("heightTextField"));
    m_xView = new QLabel(QStringLiteral("×"), this);
    m_sizeLabel = new QLabel(localized("px"), this);
    sizeRow->addWidget(m_width);
    sizeRow->addWidget(m_xView);
    sizeRow->addWidget(m_height);
    sizeRow->addWidget(m_sizeLabel);
    form->addRow(localized("Size:"), sizeRow);

    m_sharpen = new QComboBox(this);
    m_sharpen->setObjectName(QStringLiteral("sharpenLevelPopup"));
    m_sharpen->addItem(localized("None"), qint64(0));
    m_sharpen->addItem(localized("Low"), qint64(1));
    m_sharpen->addItem(localized("Medium"), qint64(2));
    m_sharpen->addItem(localized("High"), qint64(3));
    form->addRow(localized("Sharpen for output:"), m_sharpen);

    m_colorSpace = new QComboBox(this);
    m_colorSpace->setObjectName(QStringLiteral("colorSpacePopUpButton"));
    // The order is fixed by RVExportHelper::colorSpaceForOptionsViewIndex: index 1, Adobe RGB,
    // becomes code 2.
    m_colorSpace->addItems({localized("sRGB IEC61966-2.1"), localized("Adobe RGB (1998)"), localized("ProPhoto RGB")});
    form->addRow(localized("Color space:"), m_colorSpace);

    m_metadataBox = new QCheckBox(localized("Include metadata"), this);
    // An original without metadata has nothing to include, so the box is off and cannot be turned
    // on.
    m_metadataBox->setChecked(!metadata.isEmpty());
    m_metadataBox->setEnabled(!metadata.isEmpty());
    form->addRow(QString(), m_metadataBox);
    // Where a photo was taken leaves the machine only when asked for.
    m_locationBox = new QCheckBox(localized("Include location"), this);
    m_locationBox->setChecked(false);
    form->addRow(QString(), m_locationBox);

    // Connected after the controls are filled: adding the first item to a popup changes its index,
    // and a handler connected earlier would overwrite the last export's choice with that item.
    connect(m_type, &QComboBox::currentIndexChanged, this, [this] { typeDidChange(); });
    connect(m_colorSpace, &QComboBox::currentIndexChanged, this, [this] { colorSpaceDidChange(); });
    connect(m_compression, &QComboBox::currentIndexChanged, this, [this] { compressionDidChange(); });
    connect(m_depth, &QComboBox::currentIndexChanged, this, [this] { depthDidChange(); });
    connect(m_sharpen, &QComboBox::currentIndexChanged, this, [this] { sharpenDidChange(); });
    connect(m_quality, &QSlider::valueChanged, this, [this] { qualityDidChange(); });
    connect(m_resolutionUnits, &QComboBox::currentIndexChanged, this, [this] { resolutionUnitDidChange(); });
    // textEdited reports typing but not setText, so setResolution has to call the handler itself.
    connect(m_resolution, &QLineEdit::textEdited, this, [this] { resolutionFieldDidChange(); });
    connect(m_dimensions, &QComboBox::currentIndexChanged, this, [this] { resizePopupChangedValue(); });
    // Here too textEdited is used, so filling the fields from code does not start the range check.
    connect(m_width, &QLineEdit::textEdited, this, [this] { sizeFieldDidChange(m_width); });
    connect(m_height, &QLineEdit::textEdited, this, [this] { sizeFieldDidChange(m_height); });
    connect(m_metadataBox, &QCheckBox::toggled, this, [this](bool on) {
        // The location box is disabled but keeps its check mark, so turning metadata on again
        // brings the earlier choice back.
        m_locationBox->setEnabled(on);
        store(kMetadataKey, on);
    });
    connect(m_locationBox, &QCheckBox::toggled, this, [](bool on) { store(kLocationKey, on); });
}

void RVExportOptionsView::typeDidChange()
{
    // Set first, because updateResolutionProperties and the receivers of typeChanged may read the
    // type.
    m_typeIdentifier = m_type->currentData().toString();
    m_tabs->setCurrentIndex(optionsTabForType(m_typeIdentifier));
    store(kTypeKey, m_typeIdentifier);
    updateResolutionProperties();
    emit typeChanged(m_typeIdentifier);
}

void RVExportOptionsView::colorSpaceDidChange()
{
    store(kColorSpaceKey, m_colorSpace->currentText());
    updateResolutionProperties();
}

void RVExportOptionsView::compressionDidChange()
{
    setTiffProperty(kCompression, m_compression->currentData().toInt());
    store(kCompressionKey, m_compression->currentText());
}

void RVExportOptionsView::depthDidChange()
{
    store(kDepthKey, m_depth->currentText());
}

void RVExportOptionsView::sharpenDidChange()
{
    store(kSharpenKey, m_sharpen->currentData().toLongLong());
}

void RVExportOptionsView::qualityDidChange()
{
    const double q = m_quality->value() / 100.0;
    m_imageProperties.insert(kQuality, q);
    store(kQualityKey, q);
}

// Keeps two resolutions: the one shown in the field, used for TIFF, and the one used for the other
// types. An original with 300 sets both to 300. Without a usable value the field takes the stored
// resolution, say 72, while the other types get 240.
void RVExportOptionsView::setResolution(const QVariant& value)
{
    bool ok = false;
    const double v = value.toDouble(&ok);
    if (value.isValid() && ok && v > 0) {
        m_tiffResolutionValue = v;
        m_imageResolutionValue = v;
    } else {
        const QVariant stored = defaults().value(kResolutionKey);
        // An emptied field is stored as 0, which is passed over here in favour of 240.
        if (stored.isValid() && stored.toDouble() > 0) {
            m_tiffResolutionValue = stored.toDouble();
        } else {
            // Also stores the unit, so that 240 is read as pixels per inch and not combined with
            // an older stored unit.
            setResolutionUnit(kInches);
            m_tiffResolutionValue = 240;
        }
        m_imageResolutionValue = 240;
    }
    // The field holds whole numbers: 72.5 is shown as 72, and the handler below puts that 72 into
    // the TIFF dictionary.
    m_resolution->setText(QString::number(qint64(m_tiffResolutionValue)));
    resolutionFieldDidChange();
}

// Takes the given unit, else the stored one, else centimetres. Another code, such as 1, leaves the
// popup as it is, and the popup's unit then replaces that code in the TIFF dictionary.
void RVExportOptionsView::setResolutionUnit(const QVariant& unit)
{
    const QVariant value = unit.isValid() ? unit : defaults().value(kResolutionUnitKey);
    const int code = value.isValid() ? value.toInt() : 0;
    const QSignalBlocker quiet(m_resolutionUnits);
    if (code == kInches)
        m_resolutionUnits->setCurrentIndex(1);
    else if (code == kCentimetres || !value.isValid())
        m_resolutionUnits->setCurrentIndex(0);
    // Run by hand since the signals are blocked; this way the properties are updated even if the
    // index did not change.
    resolutionUnitDidChange();
}

void RVExportOptionsView::resolutionUnitDidChange()
{
    const int unit = m_resolutionUnits->currentData().toInt();
    setTiffProperty(kResolutionUnit, unit);
    store(kResolutionUnitKey, unit);
    updateResolutionProperties();
}

void RVExportOptionsView::resolutionFieldDidChange()
{
    // X and Y get the same number, as there is one field for both.
    const qint64 value = m_resolution->text().trimmed().toLongLong();
    setTiffProperty(kXResolution, value);
    setTiffProperty(kYResolution, value);
    store(kResolutionKey, value);
    updateResolutionProperties();
}

// Derives the DPI entries from the TIFF dictionary, so it has to run after each change of type,
// unit or resolution.
void RVExportOptionsView::updateResolutionProperties()
{
    const QVariantMap tiff = tiffProperties();
    const qint64 unit = tiff.value(kResolutionUnit).toLongLong();
    double value = double(tiff.value(kXResolution).toLongLong());
    // DPI is counted per inch: 118 pixels/cm is 299.72, floored to 299.
    if (unit == kCentimetres)
        value = std::floor(value * 2.54);
    // The field belongs to the TIFF tab, so its value counts for TIFF alone; other types use the
    // value setResolution kept. While the factory has not yet set the type this takes the second
    // branch, and typeDidChange computes it again.
    const double dpi = m_typeIdentifier == QLatin1String("public.tiff") ? value : m_imageResolutionValue;
    m_imageProperties.insert(kDPIWidth, dpi);
    m_imageProperties.insert(kDPIHeight, dpi);
}

// Refills and shows the size fields for the current resize mode. It replaces what was typed, so
// anything worth keeping must be stored before the call.
void RVExportOptionsView::validateWidthAndHeightLabels()
{
    const std::uint64_t type = resizeType();
    const bool landscape = m_origWidth > m_origHeight;
    const auto fill = [](QLineEdit* field, qint64 v) { field->setText(QString::number(v)); };
    if (type == RVExportResizeLongSide || type == RVExportResizeShortSide) {
        const qint64 stored = defaults().integerForKey(type == RVExportResizeLongSide ? kLongSideKey : kShortSideKey);
        const qint64 longSide = landscape ? m_origWidth : m_origHeight, shortSide = landscape ? m_origHeight : m_origWidth;
        // A stored 20000 is shown as 15000. With 0 or nothing stored the original's own side is
        // filled in: for 6000 x 4000 that is 6000 as the long side and 4000 as the short one.
        fill(m_height, stored > 0 ? bounded(stored) : (type == RVExportResizeLongSide ? longSide : shortSide));
        m_height->setEnabled(true);
        // A single length lives in the height field, where imageSizeFromOriginalSize expects it,
        // so the width field is hidden.
        m_width->setVisible(false);
        m_xView->setVisible(false);
        m_sizeLabel->setVisible(false);
        m_height->setVisible(true);
    } else if (type == RVExportResizeFitInBox) {
        // A box that is missing, unreadable or has a side of 0 counts as empty, and the original's
        // size is shown instead.
        const QSizeF box = sizeFromString(defaults().stringForKey(kDimensionsSizeKey));
        fill(m_width, box.isEmpty() ? m_origWidth : bounded(qint64(box.width())));
        fill(m_height, box.isEmpty() ? m_origHeight : bounded(qint64(box.height())));
        for (QWidget* w : {static_cast<QWidget*>(m_width), static_cast<QWidget*>(m_height), static_cast<QWidget*>(m_xView),
                           static_cast<QWidget*>(m_sizeLabel)})
            w->setVisible(true);
        m_width->setEnabled(true);
        m_height->setEnabled(true);
    } else {
        fill(m_width, m_origWidth);
        fill(m_height, m_origHeight);
        // At original size the fields just inform, so they are visible but cannot be edited.
        m_width->setEnabled(false);
        m_height->setEnabled(false);
        for (QWidget* w : {static_cast<QWidget*>(m_width), static_cast<QWidget*>(m_height), static_cast<QWidget*>(m_xView),
                           static_cast<QWidget*>(m_sizeLabel)})
            w->setVisible(true);
    }
    // setText does not run the check in sizeFieldDidChange, so red left over from earlier typing
    // has to be cleared here.
    setFieldValid(m_width, true);
    setFieldValid(m_height, true);
}

// The popup already shows the new mode while the fields still hold the old mode's numbers. They
// are therefore bounded and stored under the previous type before the fields are refilled;
// refilling first would lose them.
void RVExportOptionsView::resizePopupChangedValue()
{
    for (QLineEdit* field : {m_width, m_height}) {
        // Typing 20 as the long side and then choosing the short side stores 50 as the long side.
        field->setText(QString::number(bounded(typedSide(field))));
        setFieldValid(field, true);
    }
    storeSizeValuesForType(m_previousResizeType);
    validateWidthAndHeightLabels();
    store(kDimensionTypeKey, qint64(resizeType()));
    m_previousResizeType = resizeType();
}

void RVExportOptionsView::sizeFieldDidChange(QLineEdit* field)
{
    bool ok = false;
    const qint64 v = field->text().trimmed().toLongLong(&ok);
    // Marks the entry without correcting it, because typing 1200 passes through 1 and 12, which
    // are below the minimum.
    setFieldValid(field, ok && v >= RVExportHelper::kMinimumSide && v <= RVExportHelper::kMaximumSide);
}

// Stores the sides as typed, and nothing for the original size. The limits are applied when the
// values are read back or a size is computed.
void RVExportOptionsView::storeSizeValuesForType(std::uint64_t type)
{
    if (type == RVExportResizeLongSide)
        store(kLongSideKey, typedSide(m_height));
    else if (type == RVExportResizeShortSide)
        store(kShortSideKey, typedSide(m_height));
    else if (type == RVExportResizeFitInBox)
        store(kDimensionsSizeKey, sizeString(constrainingSize()));
}

// To be called when the user saves: sides typed since the last change of mode are not stored
// anywhere else.
void RVExportOptionsView::saveButtonPushed()
{
    m_previousResizeType = resizeType();
    storeSizeValuesForType(m_previousResizeType);
}

QVariantMap RVExportOptionsView::tiffProperties() const
{
    return m_imageProperties.value(kTIFF).toMap();
}

void RVExportOptionsView::setTiffProperty(const QString& key, const QVariant& value)
{
    // The nested dictionary comes out of the map as a copy, so the changed copy has to be put
    // back.
    QVariantMap tiff = tiffProperties();
    tiff.insert(key, value);
    m_imageProperties.insert(kTIFF, tiff);
}

void RVExportOptionsView::addViewToSavePanel(QFileDialog& panel)
{
    RVSavePanelAccessory::install(panel, this);
    const auto follow = [&panel](const QString& identifier) {
        // An identifier without a save type leaves the panel's filter and suffix as they were.
        if (const RVSaveType* type = RVBatchProcessing::saveTypeWithIdentifier(identifier)) {
            panel.setNameFilter(nameFilter(*type));
            panel.setDefaultSuffix(type->extension);
        }
    };
    // The factory emitted typeChanged before anything was connected here, so the current type is
    // applied once by hand.
    follow(type());
    // With the panel as context the connection ends when the panel is destroyed, which the
    // captured reference relies on.
    connect(this, &RVExportOptionsView::typeChanged, &panel, follow);
}

QString RVExportOptionsView::type() const
{
    return m_typeIdentifier;
}

QVariantMap RVExportOptionsView::imageProperties() const
{
    // The depth depends on both type and popup, so it is worked out when asked for and not kept up
    // to date in the handlers.
    m_imageProperties.insert(kDepth, depth());
    return m_imageProperties;
}

// The depth popup counts for TIFF alone: JPEG 2000 gives 16 and other types 8, whatever the popup
// shows.
int RVExportOptionsView::depth() const
{
    if (m_typeIdentifier == kJPEG2000)
        return 16;
    return m_typeIdentifier == kTIFFType && m_depth->currentIndex() == 1 ? 16 : 8;
}

int RVExportOptionsView::colorSpaceIndex() const
{
    return m_colorSpace->currentIndex();
}

std::uint64_t RVExportOptionsView::sharpenLevel() const
{
    return std::uint64_t(m_sharpen->currentData().toLongLong());
}

std::uint64_t RVExportOptionsView::resizeType() const
{
    return std::uint64_t(m_dimensions->currentData().toLongLong());
}

// Gives the typed sides without limits. In the one-length modes the width is left over from the
// hidden field and is ignored by the size calculation.
QSizeF RVExportOptionsView::constrainingSize() const
{
    return QSizeF(double(typedSide(m_width)), double(typedSide(m_height)));
}

QSize RVExportOptionsView::newSize() const
{
    // Enlarging is allowed: 600 x 400 with a long side of 1200 gives 1200 x 800. The sides are
    // already whole, so toSize changes nothing.
    return RVExportHelper::imageSizeFromOriginalSize(QSizeF(m_origWidth, m_origHeight), constrainingSize(), resizeType(), false)
        .toSize();
}

double RVExportOptionsView::quality() const
{
    return m_imageProperties.value(kQuality, 0.85).toDouble();
}

int RVExportOptionsView::tiffCompression() const
{
    return tiffProperties().value(kCompression, 8).toInt();
}

double RVExportOptionsView::dpi() const
{
    return m_imageProperties.value(kDPIWidth).toDouble();
}

bool RVExportOptionsView::includesMetadata() const
{
    return m_metadataBox->isEnabled() && m_metadataBox->isChecked();
}

bool RVExportOptionsView::includesLocation() const
{
    // The location box can be checked while disabled, so the metadata choice has to be tested as
    // well.
    return includesMetadata() && m_locationBox->isChecked();
}
