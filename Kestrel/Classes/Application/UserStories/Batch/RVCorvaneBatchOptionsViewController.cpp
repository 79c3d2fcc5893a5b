#include "RVCorvaneBatchOptionsViewController.h"

#include "RVCore/Protocols/RVPresetGroupProtocol.h"
#include "RVCore/Protocols/RVPresetModelProtocol.h"
#include "RVCore/RVPresetService.h"
#include "RVFoundation/RVLog.h"
#include "RVServices/RVSLocalization.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QFileDialog>
#include <QFileInfo>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QInputDialog>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QPointer>
#include <QSpinBox>
#include <QTimer>
#include <QVBoxLayout>

#include <cmath>

namespace {

QString tr_(const char* key) { return RVSLocalization::localizedStringForKey(QString::fromUtf8(key)); }

QSpinBox* edgeBox(QWidget* parent, int value)
{
    auto* box = new QSpinBox(parent);
    box->setRange(1, 15000);
    box->setValue(value);
    box->setSuffix(QStringLiteral(" px"));
    return box;
}

const QList<std::int64_t> kTiffTags{1, 5, 8, 32773};

} // namespace

RVCorvaneBatchOptionsViewController::RVCorvaneBatchOptionsViewController(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("batchOptionsPage"));
    build();
    loadBatchingOptionsPresets();
    // Start from the options last used, when there are any.
    for (int i = 0; i < m_builtIn.size(); ++i)
        if (m_builtIn[i].options.name == RVBOLastUsedPresetName) {
            RVBatchOptions last = m_builtIn[i].options;
            last.name.clear();
            m_options = last;
        }
    if (!m_options.imageProcessingSettings.contains(kRVBatchSettingsPresetAmount))
        m_options.imageProcessingSettings.insert(kRVBatchSettingsPresetAmount, 1.0);
    refresh();
}

void RVCorvaneBatchOptionsViewController::build()
{
    auto* layout = new QHBoxLayout(this);

    auto* presetsBox = new QGroupBox(tr_("Presets"), this);
    auto* presetsLayout = new QVBoxLayout(presetsBox);
    m_presets = new QListWidget(presetsBox);
    m_presets->setObjectName(QStringLiteral("batchPresets"));
    presetsLayout->addWidget(m_presets);
    m_addPreset = new QPushButton(tr_("Save Pr&eset..."), presetsBox);
    m_deletePreset = new QPushButton(tr_("Delete Preset"), presetsBox);
    presetsLayout->addWidget(m_addPreset);
    presetsLayout->addWidget(m_deletePreset);
    layout->addWidget(presetsBox, 1);

    auto* right = new QVBoxLayout;
    layout->addLayout(right, 3);

    auto* lookBox = new QGroupBox(tr_("Look"), this);
    auto* lookForm = new QFormLayout(lookBox);
    m_look = new QComboBox(lookBox);
    m_look->setObjectName(QStringLiteral("batchLook"));
    m_look->addItem(tr_("None"), QString());
    auto looks = RVPresetService::sortedPresetsByName(RVPresetService::allPresets());
    for (const auto& look : looks)
        m_look->addItem(look->name(), look->uuid());
    lookForm->addRow(tr_("&Look:"), m_look);
    m_amount = new QSpinBox(lookBox);
    m_amount->setRange(0, 100);
    m_amount->setSuffix(QStringLiteral(" %"));
    lookForm->addRow(tr_("A&mount:"), m_amount);
    m_sharpening = new QComboBox(lookBox);
    m_sharpening->addItems({tr_("None"), tr_("Low"), tr_("Medium"), tr_("High")});
    lookForm->addRow(tr_("S&harpening:"), m_sharpening);
    right->addWidget(lookBox);

    auto* fileBox = new QGroupBox(tr_("File"), this);
    auto* fileForm = new QFormLayout(fileBox);
    m_format = new QComboBox(fileBox);
    m_format->setObjectName(QStringLiteral("batchFormat"));
    for (const QString& type : RVBatchOptions::saveTypes())
        m_format->addItem(RVBatchOptions::readableSaveType(type), type);
    fileForm->addRow(tr_("&Format:"), m_format);
    m_quality = new QSpinBox(fileBox);
    m_quality->setRange(1, 100);
    fileForm->addRow(tr_("&Quality:"), m_quality);
    m_depth = new QComboBox(fileBox);
    m_depth->addItem(tr_("8 bits"), 8);
    m_depth->addItem(tr_("16 bits"), 16);
    fileForm->addRow(tr_("&Depth:"), m_depth);
    m_colorSpace = new QComboBox(fileBox);
    m_colorSpace->addItems({QStringLiteral("sRGB"), QStringLiteral("Adobe RGB"), QStringLiteral("ProPhoto RGB")});
    m_colorSpaceLabel = new QLabel(tr_("&Colour space:"), fileBox);
    m_colorSpaceLabel->setBuddy(m_colorSpace);
    fileForm->addRow(m_colorSpaceLabel, m_colorSpace);
    m_tiffCompression = new QComboBox(fileBox);
    m_tiffCompression->addItems({tr_("None"), QStringLiteral("LZW"), QStringLiteral("Deflate"), QStringLiteral("PackBits")});
    fileForm->addRow(tr_("TIFF compression:"), m_tiffCompression);
    right->addWidget(fileBox);

    auto* sizeBox = new QGroupBox(tr_("Size"), this);
    auto* sizeForm = new QFormLayout(sizeBox);
    m_resize = new QComboBox(sizeBox);
    m_resize->setObjectName(QStringLiteral("batchResize"));
    m_resize->addItems({tr_("Original size"), tr_("Long edge"), tr_("Short edge"), tr_("Fit in box")});
    sizeForm->addRow(tr_("&Resize:"), m_resize);
    m_longEdge = edgeBox(sizeBox, 2048);
    m_longEdge->setObjectName(QStringLiteral("batchLongEdge"));
    sizeForm->addRow(tr_("Lo&ng edge:"), m_longEdge);
    m_shortEdge = edgeBox(sizeBox, 1024);
    sizeForm->addRow(tr_("Short edge:"), m_shortEdge);
    auto* box = new QHBoxLayout;
    m_width = edgeBox(sizeBox, 2048);
    m_height = edgeBox(sizeBox, 2048);
    box->addWidget(m_width);
    box->addWidget(new QLabel(QStringLiteral("×"), sizeBox));
    box->addWidget(m_height);
    sizeForm->addRow(tr_("Box:"), box);
    m_doNotEnlarge = new QCheckBox(tr_("Do not enlarge"), sizeBox);
    sizeForm->addRow(QString(), m_doNotEnlarge);
    auto* resolutionRow = new QHBoxLayout;
    m_resolution = new QSpinBox(sizeBox);
    m_resolution->setRange(1, 100000);
    m_resolutionUnit = new QComboBox(sizeBox);
    m_resolutionUnit->addItems({tr_("pixels/inch"), tr_("pixels/cm")});
    resolutionRow->addWidget(m_resolution);
    resolutionRow->addWidget(m_resolutionUnit);
    sizeForm->addRow(tr_("Resolution:"), resolutionRow);
    right->addWidget(sizeBox);

    auto* saveBox = new QGroupBox(tr_("Save"), this);
    auto* saveForm = new QFormLayout(saveBox);
    m_besideOriginals = new QRadioButton(tr_("Beside the originals"), saveBox);
    m_inFolder = new QRadioButton(tr_("In this folder:"), saveBox);
    auto* group = new QButtonGroup(saveBox);
    group->addButton(m_besideOriginals);
    group->addButton(m_inFolder);
    saveForm->addRow(m_besideOriginals);
    auto* folderRow = new QHBoxLayout;
    m_folder = new QLineEdit(saveBox);
    m_folder->setObjectName(QStringLiteral("batchOutputFolder"));
    auto* chooseButton = new QPushButton(tr_("Choose..."), saveBox);
    folderRow->addWidget(m_inFolder);
    folderRow->addWidget(m_folder, 1);
    folderRow->addWidget(chooseButton);
    auto* folderLabel = new QLabel(tr_("F&older:"), saveBox);
    folderLabel->setBuddy(m_folder);
    saveForm->addRow(folderLabel, folderRow);
    m_ask = new QCheckBox(tr_("Ask before replacing existing files"), saveBox);
    saveForm->addRow(QString(), m_ask);
    auto* nameRow = new QHBoxLayout;
    m_prefix = new QLineEdit(saveBox);
    m_prefix->setPlaceholderText(tr_("prefix"));
    m_baseName = new QLineEdit(saveBox);
    m_baseName->setPlaceholderText(tr_("original name"));
    m_suffix = new QLineEdit(saveBox);
    m_suffix->setPlaceholderText(tr_("suffix (# for a number)"));
    m_counter = new QSpinBox(saveBox);
    m_counter->setRange(1, 1000000);
    nameRow->addWidget(m_prefix);
    nameRow->addWidget(m_baseName);
    nameRow->addWidget(m_suffix);
    nameRow->addWidget(m_counter);
    auto* nameLabel = new QLabel(tr_("Nam&ing:"), saveBox);
    nameLabel->setBuddy(m_prefix);
    saveForm->addRow(nameLabel, nameRow);
    m_sample = new QLabel(saveBox);
    m_sample->setObjectName(QStringLiteral("batchNameSample"));
    saveForm->addRow(QString(), m_sample);
    right->addWidget(saveBox);

    auto* buttons = new QHBoxLayout;
    auto* back = new QPushButton(tr_("&Back"), this);
    auto* startButton = new QPushButton(tr_("&Start"), this);
    startButton->setObjectName(QStringLiteral("batchStartButton"));
    startButton->setDefault(true);
    buttons->addStretch(1);
    buttons->addWidget(back);
    buttons->addWidget(startButton);
    right->addLayout(buttons);

    // The field being typed in keeps its text: only what depends on it follows.
    auto changed = [this] {
        if (m_refreshing)
            return;
        readControls();
        refreshState();
    };
    for (QComboBox* c : {m_look, m_sharpening, m_format, m_depth, m_colorSpace, m_tiffCompression, m_resize})
        connect(c, &QComboBox::currentIndexChanged, this, changed);
    connect(m_resolutionUnit, &QComboBox::currentIndexChanged, this, [this] {
        if (m_refreshing)
            return;
        readControls();
        refresh();   // the resolution shows again in the new unit
    });
    for (QSpinBox* s : {m_amount, m_quality, m_longEdge, m_shortEdge, m_width, m_height, m_resolution, m_counter})
        connect(s, &QSpinBox::valueChanged, this, changed);
    for (QAbstractButton* b : std::initializer_list<QAbstractButton*>{m_doNotEnlarge, m_besideOriginals, m_inFolder, m_ask})
        connect(b, &QAbstractButton::toggled, this, changed);
    for (QLineEdit* e : {m_prefix, m_baseName, m_suffix})
        connect(e, &QLineEdit::textChanged, this, changed);
    connect(m_folder, &QLineEdit::textEdited, this, [this, changed] {
        // Typing a folder means results go there.
        m_refreshing = true;
        m_inFolder->setChecked(!m_folder->text().trimmed().isEmpty());
        m_refreshing = false;
        changed();
    });
    connect(chooseButton, &QPushButton::clicked, this, &RVCorvaneBatchOptionsViewController::chooseFolder);
    connect(m_presets, &QListWidget::currentRowChanged, this, [this](int row) { if (!m_refreshing && row >= 0) choosePreset(row); });
    connect(m_addPreset, &QPushButton::clicked, this, &RVCorvaneBatchOptionsViewController::savePreset);
    connect(m_deletePreset, &QPushButton::clicked, this, &RVCorvaneBatchOptionsViewController::deletePreset);
    connect(back, &QPushButton::clicked, this, [this] { if (m_cancel) m_cancel(); });
    connect(startButton, &QPushButton::clicked, this, &RVCorvaneBatchOptionsViewController::start);
}

void RVCorvaneBatchOptionsViewController::setBatchOptions(const RVBatchOptions& options)
{
    m_options = options;
    refresh();
}

void RVCorvaneBatchOptionsViewController::setNeedsColorSpace(bool needs)
{
    m_colorSpace->setVisible(needs);
    m_colorSpaceLabel->setVisible(needs);
}

void RVCorvaneBatchOptionsViewController::setOriginalFileName(const QString& name)
{
    m_originalFileName = name;
    updateFileNameSampleLabel();
}

void RVCorvaneBatchOptionsViewController::setAppliedPresetId(const QString& uuid)
{
    if (uuid.isEmpty())
        return;
    // The document's look with its own amount, or none when the store no longer has it; the
    // settings start again from it (no sharpening, 300 pixels per inch), the file options and
    // where results go stay as last used.
    const auto look = RVPresetService::extractPresetWithUUID(uuid);
    setBatchSettings(look ? QVariantMap{{kRVBatchSettingsPresetGroupId, look->groupIdentifier()},
                                        {kRVBatchSettingsPresetUUID, look->uuid()},
                                        {kRVBatchSettingsPresetAmount, look->amount()}}
                          : QVariantMap{});
}

bool RVCorvaneBatchOptionsViewController::isInputBatchPresetExist(const QVariantMap& request)
{
    const QString uuid = request.value(kRVBatchSettingsPresetUUID).toString();
    const QString group = request.value(kRVBatchSettingsPresetGroupId).toString();
    if (uuid.isEmpty())
        return false;
    for (const auto& look : RVPresetService::loadPresetsFromGroupIdentifier(group))
        if (look->uuid() == uuid)
            return true;
    return false;
}

void RVCorvaneBatchOptionsViewController::setBatchSettings(const QVariantMap& request)
{
    QVariantMap settings;
    if (isInputBatchPresetExist(request)) {
        settings[kRVBatchSettingsPresetGroupId] = request.value(kRVBatchSettingsPresetGroupId).toString();
        settings[kRVBatchSettingsPresetUUID] = request.value(kRVBatchSettingsPresetUUID).toString();
        settings[kRVBatchSettingsPresetAmount] = request.value(kRVBatchSettingsPresetAmount, 1.0).toDouble();
    } else {
        settings[kRVBatchSettingsPresetGroupId] = QString();
        settings[kRVBatchSettingsPresetUUID] = QString();
        settings[kRVBatchSettingsPresetAmount] = 1.0;
    }
    m_options.imageProcessingSettings = settings;
    refresh();
}

void RVCorvaneBatchOptionsViewController::updateProcessingSettingsWithDictionary(const QVariantMap& entries)
{
    for (auto it = entries.begin(); it != entries.end(); ++it)
        m_options.imageProcessingSettings.insert(it.key(), it.value());
}

void RVCorvaneBatchOptionsViewController::refresh()
{
    m_refreshing = true;
    const RVBatchOptions& o = m_options;
    m_look->setCurrentIndex(std::max(0, m_look->findData(o.presetUUID())));
    m_amount->setValue(int(std::lround(o.presetAmount() * 100)));
    m_sharpening->setCurrentIndex(o.sharpeningLevel());
    m_format->setCurrentIndex(std::max(0, m_format->findData(o.saveType)));
    m_quality->setValue(int(std::lround(o.compressionQuality * 100)));
    m_depth->setCurrentIndex(o.depth == 16 && o.saveType != kRVBatchTypeJPEG ? 1 : 0);
    m_colorSpace->setCurrentIndex(int(std::min<std::uint64_t>(o.colorSpaceType, 2)));
    m_tiffCompression->setCurrentIndex(int(std::max<qsizetype>(0, kTiffTags.indexOf(o.tiffCompression))));
    m_resize->setCurrentIndex(int(o.sizeToFitType <= 3 ? o.sizeToFitType : 0));
    m_longEdge->setValue(int(o.longEdge));
    m_shortEdge->setValue(int(o.shortEdge));
    m_width->setValue(int(o.dimensions.width()));
    m_height->setValue(int(o.dimensions.height()));
    m_doNotEnlarge->setChecked(o.doNotEnlarge);
    const int unit = o.imageProcessingSettings.value(kRVCorvaneBatchSettingsResolutionUnit, 0).toInt() == 1 ? 1 : 0;
    const double ppi = o.imageProcessingSettings.value(kRVCorvaneBatchSettingsResolution, 300).toDouble();
    m_resolutionUnit->setCurrentIndex(unit);
    m_resolution->setValue(int(std::lround(unit ? ppi / 2.54 : ppi)));
    m_besideOriginals->setChecked(!o.chooseFolder);
    m_inFolder->setChecked(o.chooseFolder);
    if (m_folder->text() != o.outputFolderPath)
        m_folder->setText(o.outputFolderPath);
    m_ask->setChecked(o.askForPermission);
    if (m_prefix->text() != o.prefixNamingOptions.stringValue)
        m_prefix->setText(o.prefixNamingOptions.stringValue);
    if (m_baseName->text() != o.baseNameNamingOptions.stringValue)
        m_baseName->setText(o.baseNameNamingOptions.stringValue);
    if (m_suffix->text() != o.suffixNamingOptions.stringValue)
        m_suffix->setText(o.suffixNamingOptions.stringValue);
    m_counter->setValue(int(o.suffixNamingOptions.counterStartValue));
    m_refreshing = false;
    refreshState();
}

void RVCorvaneBatchOptionsViewController::refreshState()
{
    const RVBatchOptions& o = m_options;
    m_amount->setEnabled(!o.presetUUID().isEmpty());
    const bool jpeg = o.saveType == kRVBatchTypeJPEG;
    m_quality->setEnabled(jpeg);
    m_depth->setEnabled(!jpeg);
    m_tiffCompression->setEnabled(o.saveType == kRVBatchTypeTIFF);
    m_longEdge->setEnabled(o.sizeToFitType == 1);
    m_shortEdge->setEnabled(o.sizeToFitType == 2);
    m_width->setEnabled(o.sizeToFitType == 3);
    m_height->setEnabled(o.sizeToFitType == 3);
    // Edges outside what the writer takes show in red; the stored value is brought into range.
    for (QSpinBox* box : {m_longEdge, m_shortEdge, m_width, m_height})
        box->setStyleSheet(box->value() < 50 ? QStringLiteral("color: red;") : QString());
    updateFileNameSampleLabel();
    adjustPresets();
}

void RVCorvaneBatchOptionsViewController::readControls()
{
    RVBatchOptions& o = m_options;
    const QString uuid = m_look->currentData().toString();
    if (uuid != o.presetUUID()) {
        const auto look = RVPresetService::extractPresetWithUUID(uuid);
        o.imageProcessingSettings[kRVBatchSettingsPresetUUID] = uuid;
        o.imageProcessingSettings[kRVBatchSettingsPresetGroupId] = look ? look->groupIdentifier() : QString();
    } else {
        o.imageProcessingSettings[kRVBatchSettingsPresetAmount] = m_amount->value() / 100.0;
    }
    o.imageProcessingSettings[kRVCorvaneBatchSettingsSharpeningLevel] = m_sharpening->currentIndex();
    o.saveType = m_format->currentData().toString();
    o.compressionQuality = m_quality->value() / 100.0;
    o.depth = m_depth->currentData().toInt();
    o.colorSpaceType = std::uint64_t(m_colorSpace->currentIndex());
    o.tiffCompression = kTiffTags.value(m_tiffCompression->currentIndex(), 8);
    o.sizeToFitType = std::uint64_t(m_resize->currentIndex());
    o.longEdge = std::clamp(m_longEdge->value(), 50, 15000);
    o.shortEdge = std::clamp(m_shortEdge->value(), 50, 15000);
    o.dimensions = QSizeF(std::clamp(m_width->value(), 50, 15000), std::clamp(m_height->value(), 50, 15000));
    o.doNotEnlarge = m_doNotEnlarge->isChecked();
    const int oldUnit = o.imageProcessingSettings.value(kRVCorvaneBatchSettingsResolutionUnit, 0).toInt();
    const double shown = m_resolution->value();
    o.imageProcessingSettings[kRVCorvaneBatchSettingsResolution] = double(std::lround(oldUnit == 1 ? shown * 2.54 : shown));
    o.imageProcessingSettings[kRVCorvaneBatchSettingsResolutionUnit] = m_resolutionUnit->currentIndex();
    o.chooseFolder = m_inFolder->isChecked();
    o.outputFolderPath = m_folder->text().trimmed();
    o.askForPermission = m_ask->isChecked();
    o.prefixNamingOptions.stringValue = m_prefix->text();
    o.baseNameNamingOptions.stringValue = m_baseName->text();
    o.suffixNamingOptions.stringValue = m_suffix->text();
    o.prefixNamingOptions.counterStartValue = o.baseNameNamingOptions.counterStartValue = o.suffixNamingOptions.counterStartValue =
        std::max(1, m_counter->value());
}

void RVCorvaneBatchOptionsViewController::updateFileNameSampleLabel()
{
    const QString sample = m_originalFileName.isEmpty()
                               ? QString()
                               : m_options.properFileNameFromName(m_originalFileName, 0) + QLatin1Char('.') +
                                     RVBatchOptions::preferredExtension(m_options.saveType);
    m_sample->setText(QStringLiteral("%1 %2").arg(tr_("Example:"), sample));
}

void RVCorvaneBatchOptionsViewController::loadBatchingOptionsPresets()
{
    m_builtIn = RVBatchOptionPresets::presetsFromPath(RVBatchOptionPresets::builtInPresetsFolderPath());
    m_user = RVBatchOptionPresets::presetsFromPath(RVBatchOptionPresets::presetsFolderPath());
    for (int i = 0; i < m_user.size(); ++i)
        if (m_user[i].options.name == RVBOLastUsedPresetName) {
            m_builtIn.append(m_user.takeAt(i));
            break;
        }
    m_refreshing = true;
    m_presets->clear();
    for (const auto& p : m_builtIn + m_user)
        m_presets->addItem(RVSLocalization::localizedStringForKey(p.options.name));
    m_refreshing = false;
}

void RVCorvaneBatchOptionsViewController::adjustPresets()
{
    int index = 255;
    const auto all = allPresets();
    for (int i = 0; i < all.size() && i < 255; ++i)
        if (all[i].options.sameSettings(m_options) && all[i].options.sameDestination(m_options))
            index = i;
    m_selectedPreset = index;
    m_refreshing = true;
    if (index == 255)
        m_presets->clearSelection(), m_presets->setCurrentRow(-1);
    else
        m_presets->setCurrentRow(index);
    m_refreshing = false;
    m_addPreset->setEnabled(index == 255);
    m_deletePreset->setEnabled(index != 255 && index >= m_builtIn.size());
}

void RVCorvaneBatchOptionsViewController::choosePreset(int index)
{
    const auto all = allPresets();
    if (index < 0 || index >= all.size())
        return;
    // The preset whole, where its results go included.
    m_options = all[index].options;
    refresh();
    RV_LOG_INFO(QStringLiteral("batch: preset \"%1\" chosen, results to %2").arg(all[index].options.name, destination()));
}

void RVCorvaneBatchOptionsViewController::savePreset()
{
    if (m_options.sameSettings(RVBatchOptions()) && m_options.sameDestination(RVBatchOptions())) {
        QMessageBox::information(this, tr_("Batch Processing"), tr_("No parameters are changed"));
        return;
    }
    bool ok = false;
    const QString name = QInputDialog::getText(this, tr_("Save Preset"), tr_("Preset name"), QLineEdit::Normal, tr_("Preset name"), &ok).trimmed();
    window()->activateWindow();   // the keyboard comes back to the batch window
    if (!ok)
        return;
    for (const auto& p : m_user)
        if (p.options.name == name) {
            QMessageBox::warning(this, tr_("Batch Processing"), tr_("A preset named \"%1\" exists already.").arg(name));
            return;
        }
    RVBatchOptions preset = m_options;
    preset.name = name;
    QString error;
    if (!RVBatchOptionPresets::saveBatchOptionsPreset(preset, &error)) {
        QMessageBox::warning(this, tr_("Batch Processing"), error);
        return;
    }
    loadBatchingOptionsPresets();
    adjustPresets();
    logPresetBoxes();
}

void RVCorvaneBatchOptionsViewController::deletePreset()
{
    const int index = m_selectedPreset - int(m_builtIn.size());
    if (index < 0 || index >= m_user.size())
        return;
    if (RVBatchOptionPresets::deletePreset(m_user[index]))
        loadBatchingOptionsPresets();
    adjustPresets();
}

void RVCorvaneBatchOptionsViewController::chooseFolder()
{
    const QString folder = QFileDialog::getExistingDirectory(this, tr_("Choose the Output Folder"), m_folder->text(),
                                                             QFileDialog::ShowDirsOnly | QFileDialog::DontUseNativeDialog);
    window()->activateWindow();
    if (folder.isEmpty())
        return;
    m_options.chooseFolder = true;
    m_options.outputFolderPath = folder;
    m_options.saveOutputPath = true;
    refresh();
}

void RVCorvaneBatchOptionsViewController::start()
{
    readControls();
    if (m_options.chooseFolder && m_options.outputFolderPath.isEmpty()) {
        QMessageBox::warning(this, tr_("Batch Processing"), tr_("Choose the folder the results go to."));
        return;
    }
    if (m_options.chooseFolder)
        m_options.outputFolderPath = QFileInfo(m_options.outputFolderPath).absoluteFilePath();
    RVBatchOptionPresets::updateLastUsedPreset(m_options);
    RV_LOG_INFO(QStringLiteral("batch: start, %1 to %2, look \"%3\" at %4%")
                    .arg(RVBatchOptions::readableSaveType(m_options.saveType), destination(), lookName())
                    .arg(std::lround(m_options.presetAmount() * 100)));
    if (m_start)
        m_start(m_options);
}

QString RVCorvaneBatchOptionsViewController::lookName() const
{
    const auto look = RVPresetService::extractPresetWithUUID(m_options.presetUUID());
    return look ? look->name() : QStringLiteral("none");
}

QString RVCorvaneBatchOptionsViewController::destination() const
{
    return m_options.chooseFolder ? m_options.outputFolderPath : QStringLiteral("the originals' folders");
}

void RVCorvaneBatchOptionsViewController::logPresetBoxes() const
{
    if (!isVisible())
        return;
    QStringList boxes;
    for (int i = 0; i < m_presets->count(); ++i) {
        const QRect r = m_presets->visualItemRect(m_presets->item(i));
        const QPoint at = m_presets->viewport()->mapToGlobal(r.topLeft());
        boxes << QStringLiteral("%1 [%2,%3 %4x%5]").arg(m_presets->item(i)->text()).arg(at.x()).arg(at.y()).arg(r.width()).arg(r.height());
    }
    RV_LOG_INFO(QStringLiteral("batch: preset boxes: %1").arg(boxes.join(QStringLiteral("; "))));
}

void RVCorvaneBatchOptionsViewController::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    RV_LOG_INFO(QStringLiteral("batch: options shown, look \"%1\", results to %2").arg(lookName(), destination()));
    QPointer<RVCorvaneBatchOptionsViewController> self(this);
    QTimer::singleShot(300, this, [self] {
        if (self)
            self->logPresetBoxes();
    });
}
