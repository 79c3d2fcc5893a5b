/*
 * Runs the batch options page around one record, m_options. The controls' slots write into the
 * record and call changed(), which matches it against the presets and then lets adjustUI() write
 * the whole record back into the controls. m_refreshing breaks the loop this would make: slots
 * that also fire on changes made by code return at once while it is set. Text fields go through
 * textChanged() while typed in and textEnded() afterwards, and an application-wide event filter
 * turns Return and outside clicks into the end of editing. start() stores the record as last used
 * and hands it to m_start.
 */
#include "RVCorvaneBatchOptionsViewController.h"

#include "RVBatchOptionFieldRules.h"
#include "RVBatchUIColours.h"
#include "RVCore/Protocols/RVPresetGroupProtocol.h"
#include "RVCore/Protocols/RVPresetModelProtocol.h"
#include "RVFoundation/RVLog.h"
#include "RVServices/RVSLocalization.h"

#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QFileDialog>
#include <QFileInfo>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QMouseEvent>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>
#include <QStackedWidget>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

#include <cmath>

namespace {

QString tr_(const char* key) { return RVSLocalization::localizedStringForKey(QString::fromUtf8(key)); }

// Stored compression values in the order of the TIFF menu's entries: None, LZW, Deflate, PackBits.
// Choosing LZW, index 1, stores 5. The two lists have to change together.
const QList<std::int64_t> kTiffTags{1, 5, 8, 32773};
// Indexed by part, 0 to 2, and used in the fields' object names: part 0 gives batchPrefixText and
// batchPrefixCounter.
const char* const kPartNames[3] = {"Prefix", "Base", "Suffix"};
const QString kFieldGrey = QStringLiteral("#BBBBBB");

QLineEdit* sizeField(QWidget* parent, const char* name)
{
    auto* field = new QLineEdit(parent);
    field->setObjectName(QLatin1String(name));
    field->setMaximumWidth(110);
    return field;
}

// A row of exclusive buttons, one per title, their ids 0, 1, …; the first is chosen.
QButtonGroup* segments(QWidget* parent, QHBoxLayout* row, const QStringList& titles, const QString& namePrefix)
{
    auto* group = new QButtonGroup(parent);
    group->setExclusive(true);
    row->setSpacing(0);
    for (int i = 0; i < titles.size(); ++i) {
        auto* button = new QToolButton(parent);
        // The object name comes from the untranslated title, which is also the localization key,
        // so it is the same in each language: "batchSharpening" and "Low" give batchSharpeningLow.
        button->setObjectName(namePrefix + QString(titles[i]).remove(QLatin1Char(' ')));
        button->setText(RVSLocalization::localizedStringForKey(titles[i]));
        button->setCheckable(true);
        button->setToolButtonStyle(Qt::ToolButtonTextOnly);
        button->setStyleSheet(QStringLiteral(
            "QToolButton { color: #BBBBBB; background: rgba(255,255,255,18); border: 1px solid #12161B; padding: 3px 10px; }"
            "QToolButton:checked { color: #FDB841; background: rgba(0,0,0,128); }"));
        group->addButton(button, i);
        row->addWidget(button);
    }
    // Checking by code does not send idClicked, so this choice never reaches the record.
    group->button(0)->setChecked(true);
    row->addStretch(1);
    return group;
}

// Rounds to whole pixels for display: 1920.4 shows as 1920, while the record keeps the fraction.
QString number0(double v) { return QString::asprintf("%.0f", v); }

} // namespace

RVCorvaneBatchOptionsViewController::RVCorvaneBatchOptionsViewController(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("batchOptionsPage"));
    // The groups are read once here, and menu entry i + 1 stands for group i from then on.
    m_groups = lookGroups();
    // The widgets have to exist before reloadPresetTables() and adjustUI() fill them.
    build();
    // The options last used, as the last built-in row, are where the page starts; else a fresh record.
    loadBatchingOptionsPresets();
    m_options = RVBatchOptions::newBatchOptions();
    m_selectedPreset = 255;
    // Built-in rows come first in the combined numbering, so i can serve as m_selectedPreset
    // unchanged.
    for (int i = 0; i < m_builtIn.size(); ++i)
        if (m_builtIn[i].options.name == RVBOLastUsedPresetName) {
            m_options = m_builtIn[i].options;
            m_selectedPreset = i;
        }
    // Without a stored amount the look counts in full, 1.0 being 100 on the slider.
    if (!m_options.imageProcessingSettings.contains(kRVBatchSettingsPresetAmount))
        m_options.imageProcessingSettings.insert(kRVBatchSettingsPresetAmount, 1.0);
    reloadPresetTables();
    if (m_selectedPreset != 255) {
        m_refreshing = true;
        m_builtInTable->setCurrentRow(m_selectedPreset);
        m_refreshing = false;
        m_initialPresetSelected = false;
    }
    adjustUI();
    m_addPreset->setEnabled(m_selectedPreset == 255);
    qApp->installEventFilter(this);   // clicks outside the fields end their editing
}

RVCorvaneBatchOptionsViewController::~RVCorvaneBatchOptionsViewController()
{
    // The filter sits on the application, which outlives the page.
    qApp->removeEventFilter(this);
}

// Leaves out groups that hold no look. isInputBatchPresetExist() uses the same list, so a look is
// only accepted if its group can be shown.
QList<RVPresetGroupPtr> RVCorvaneBatchOptionsViewController::lookGroups()
{
    QList<RVPresetGroupPtr> groups;
    for (const auto& group : RVPresetService::loadGroups())
        if (group && !RVPresetService::loadPresetsFromGroupIdentifier(group->identifier()).isEmpty())
            groups << group;
    return groups;
}

// Layout ------------------------------------------------------------------------------------------

void RVCorvaneBatchOptionsViewController::build()
{
    RVBatchUIColours::fill(this, RVBatchUIColours::kBackground);
    auto* layout = new QHBoxLayout(this);
    layout->addWidget(buildPresetColumn(), 1);
    auto* right = new QVBoxLayout;
    layout->addLayout(right, 3);
    right->addWidget(buildLookBox());
    right->addWidget(buildFileBox());
    right->addWidget(buildSizeBox());
    right->addWidget(buildSaveBox());
    auto* buttons = new QHBoxLayout;
    auto* back = new QPushButton(tr_("&Back"), this);
    auto* startButton = new QPushButton(tr_("&Start"), this);
    startButton->setObjectName(QStringLiteral("batchStartButton"));
    // In a dialog, Return presses an auto-default button; with that switched off, Return stays
    // with the fields and the preset rows.
    startButton->setAutoDefault(false);
    back->setAutoDefault(false);
    buttons->addStretch(1);
    buttons->addWidget(back);
    buttons->addWidget(startButton);
    right->addLayout(buttons);
    connect(back, &QPushButton::clicked, this, [this] { if (m_cancel) m_cancel(); });
    connect(startButton, &QPushButton::clicked, this, &RVCorvaneBatchOptionsViewController::start);
    // Last, as it connects fields that the build functions above have created.
    connectFields();
}

QWidget* RVCorvaneBatchOptionsViewController::buildPresetColumn()
{
    auto* box = new QGroupBox(tr_("Presets"), this);
    auto* layout = new QVBoxLayout(box);
    auto makeTable = [box](const char* name) {
        auto* table = new QListWidget(box);
        table->setObjectName(QLatin1String(name));
        table->setSelectionMode(QAbstractItemView::SingleSelection);
        // Lets the view measure one row and reuse its size; reloadPresetTables() gives each item
        // the same height.
        table->setUniformItemSizes(true);
        RVBatchUIColours::fill(table, RVBatchUIColours::kPresetTable);
        table->setStyleSheet(QStringLiteral("QListWidget::item:selected { background: #2E353C; }"));
        return table;
    };
    m_builtInTable = makeTable("batchBuiltInPresets");
    layout->addWidget(m_builtInTable, 2);
    layout->addWidget(new QLabel(tr_("My Presets"), box));
    m_userTable = makeTable("batchUserPresets");
    layout->addWidget(m_userTable, 3);
    m_addPreset = new QPushButton(tr_("Save Pr&eset..."), box);
    m_addPreset->setObjectName(QStringLiteral("batchAddPreset"));
    m_addPreset->setAutoDefault(false);
    layout->addWidget(m_addPreset);
    for (QListWidget* table : {m_builtInTable, m_userTable})
        connect(table, &QListWidget::itemSelectionChanged, this, [this, table] { presetTableSelectionChanged(table); });
    connect(m_addPreset, &QPushButton::clicked, this, &RVCorvaneBatchOptionsViewController::createPresetButtonPressed);
    return box;
}

QWidget* RVCorvaneBatchOptionsViewController::buildLookBox()
{
    auto* box = new QGroupBox(tr_("Look"), this);
    auto* form = new QFormLayout(box);
    m_lookGroup = new QComboBox(box);
    m_lookGroup->setObjectName(QStringLiteral("batchLookGroup"));
    form->addRow(tr_("Look &group:"), m_lookGroup);
    m_look = new QComboBox(box);
    m_look->setObjectName(QStringLiteral("batchLook"));
    m_lookLabel = new QLabel(tr_("&Look:"), box);
    m_lookLabel->setBuddy(m_look);
    form->addRow(m_lookLabel, m_look);
    auto* amountRow = new QHBoxLayout;
    m_amount = new QSlider(Qt::Horizontal, box);
    m_amount->setObjectName(QStringLiteral("batchLookAmount"));
    m_amount->setRange(0, 100);
    m_amountValue = new QLabel(box);
    m_amountValue->setMinimumWidth(40);
    amountRow->addWidget(m_amount, 1);
    amountRow->addWidget(m_amountValue);
    m_amountLabel = new QLabel(tr_("A&mount:"), box);
    m_amountLabel->setBuddy(m_amount);
    form->addRow(m_amountLabel, amountRow);
    auto* sharpenRow = new QHBoxLayout;
    // The button ids 0 to 3 are stored directly as the sharpening level.
    m_sharpening = segments(box, sharpenRow, {QStringLiteral("None"), QStringLiteral("Low"), QStringLiteral("Medium"), QStringLiteral("High")},
                            QStringLiteral("batchSharpening"));
    auto* sharpenLabel = new QLabel(tr_("S&harpening:"), box);
    sharpenLabel->setBuddy(m_sharpening->button(0));
    form->addRow(sharpenLabel, sharpenRow);

    // One pick from the menu can arrive twice, through both signals. presetGroupChanged() and
    // presetChanged() return early when the group or look is already the record's, so the second
    // call does no work; picking None merely writes the same empty entries again.
    connect(m_lookGroup, &QComboBox::activated, this, &RVCorvaneBatchOptionsViewController::presetGroupChanged);
    connect(m_look, &QComboBox::activated, this, &RVCorvaneBatchOptionsViewController::presetChanged);
    // Typing on a closed menu chooses without "activated": follow the index as well.
    connect(m_lookGroup, &QComboBox::currentIndexChanged, this, [this](int i) { if (!m_refreshing) presetGroupChanged(i); });
    connect(m_look, &QComboBox::currentIndexChanged, this, [this](int i) { if (!m_refreshing) presetChanged(i); });
    connect(m_amount, &QSlider::valueChanged, this, [this](int v) {
        // adjustUI() moves the slider too, and its rounded position must not be written over the
        // stored amount.
        if (m_refreshing)
            return;
        m_options.imageProcessingSettings[kRVBatchSettingsPresetAmount] = v / 100.0;
        changed();
    });
    // idClicked is sent for the user's clicks and not for setChecked(), so unlike the slots above
    // this one needs no m_refreshing check.
    connect(m_sharpening, &QButtonGroup::idClicked, this, [this](int level) {
        m_options.imageProcessingSettings[kRVCorvaneBatchSettingsSharpeningLevel] = level;
        changed();
    });
    return box;
}

QWidget* RVCorvaneBatchOptionsViewController::buildFileBox()
{
    auto* box = new QGroupBox(tr_("File"), this);
    auto* form = new QFormLayout(box);
    m_format = new QComboBox(box);
    m_format->setObjectName(QStringLiteral("batchFormat"));
    // The type travels as item data, so the record never depends on the readable text or its
    // position.
    for (const QString& type : RVBatchOptions::saveTypes())
        m_format->addItem(RVBatchOptions::readableSaveType(type), type);
    form->addRow(tr_("&Format:"), m_format);
    auto* qualityRow = new QHBoxLayout;
    m_quality = new QSlider(Qt::Horizontal, box);
    m_quality->setObjectName(QStringLiteral("batchQuality"));
    m_quality->setRange(0, 100);
    m_qualityValue = new QLabel(box);
    m_qualityValue->setMinimumWidth(40);
    qualityRow->addWidget(m_quality, 1);
    qualityRow->addWidget(m_qualityValue);
    auto* qualityLabel = new QLabel(tr_("&Quality:"), box);
    qualityLabel->setBuddy(m_quality);
    form->addRow(qualityLabel, qualityRow);
    m_depth = new QComboBox(box);
    // The item data is what goes into the record: 8 or 16, not the index.
    m_depth->addItem(tr_("8 bits"), 8);
    m_depth->addItem(tr_("16 bits"), 16);
    form->addRow(tr_("&Depth:"), m_depth);
    m_colorSpace = new QComboBox(box);
    // The order is the stored colorSpaceType: 0, 1, 2.
    m_colorSpace->addItems({QStringLiteral("sRGB"), QStringLiteral("Adobe RGB"), QStringLiteral("ProPhoto RGB")});
    m_colorSpaceLabel = new QLabel(tr_("&Colour space:"), box);
    m_colorSpaceLabel->setBuddy(m_colorSpace);
    form->addRow(m_colorSpaceLabel, m_colorSpace);
    m_tiffCompression = new QComboBox(box);
    m_tiffCompression->addItems({tr_("None"), QStringLiteral("LZW"), QStringLiteral("Deflate"), QStringLiteral("PackBits")});
    form->addRow(tr_("TIFF compression:"), m_tiffCompression);

    connect(m_format, &QComboBox::currentIndexChanged, this, [this] {
        if (m_refreshing)
            return;
        m_options.saveType = m_format->currentData().toString();
        changed();
    });
    connect(m_quality, &QSlider::valueChanged, this, [this](int v) {
        if (m_refreshing)
            return;
        m_options.compressionQuality = v / 100.0;
        changed();
    });
    connect(m_depth, &QComboBox::currentIndexChanged, this, [this] {
        if (m_refreshing)
            return;
        m_options.depth = m_depth->currentData().toInt();
        changed();
    });
    connect(m_colorSpace, &QComboBox::currentIndexChanged, this, [this](int i) {
        if (m_refreshing)
            return;
        // An empty choice is index -1, which would turn into a huge unsigned number.
        m_options.colorSpaceType = std::uint64_t(std::max(0, i));
        changed();
    });
    connect(m_tiffCompression, &QComboBox::currentIndexChanged, this, [this](int i) {
        if (m_refreshing)
            return;
        // An index outside the list falls back to 8, the Deflate entry.
        m_options.tiffCompression = kTiffTags.value(i, 8);
        changed();
    });
    return box;
}

QWidget* RVCorvaneBatchOptionsViewController::buildSizeBox()
{
    auto* box = new QGroupBox(tr_("Size"), this);
    auto* form = new QFormLayout(box);
    m_resize = new QComboBox(box);
    m_resize->setObjectName(QStringLiteral("batchResize"));
    // The index is stored as sizeToFitType, and adjustUI() uses the same numbers to enable fields:
    // 1 long edge, 2 short edge, 3 the box.
    m_resize->addItems({tr_("Original size"), tr_("Long edge"), tr_("Short edge"), tr_("Fit in box")});
    form->addRow(tr_("&Resize:"), m_resize);
    auto* edges = new QHBoxLayout;
    m_longEdge = sizeField(box, "batchLongEdge");
    m_shortEdge = sizeField(box, "batchShortEdge");
    auto* shortLabel = new QLabel(tr_("Short edge:"), box);
    shortLabel->setBuddy(m_shortEdge);
    edges->addWidget(m_longEdge);
    edges->addSpacing(16);
    edges->addWidget(shortLabel);
    edges->addWidget(m_shortEdge);
    edges->addStretch(1);
    auto* longLabel = new QLabel(tr_("Lo&ng edge:"), box);
    longLabel->setBuddy(m_longEdge);
    form->addRow(longLabel, edges);
    auto* boxRow = new QHBoxLayout;
    m_width = sizeField(box, "batchWidth");
    m_height = sizeField(box, "batchHeight");
    boxRow->addWidget(m_width);
    boxRow->addWidget(new QLabel(QStringLiteral("×"), box));
    boxRow->addWidget(m_height);
    boxRow->addStretch(1);
    form->addRow(tr_("Box:"), boxRow);
    m_doNotEnlarge = new QCheckBox(tr_("Do not enlarge"), box);
    m_doNotEnlarge->setObjectName(QStringLiteral("batchDoNotEnlarge"));
    form->addRow(QString(), m_doNotEnlarge);
    auto* resolutionRow = new QHBoxLayout;
    m_resolution = sizeField(box, "batchResolution");
    m_resolutionUnit = new QComboBox(box);
    m_resolutionUnit->setObjectName(QStringLiteral("batchResolutionUnit"));
    m_resolutionUnit->addItems({tr_("pixels/inch"), tr_("pixels/cm")});
    resolutionRow->addWidget(m_resolution);
    resolutionRow->addWidget(m_resolutionUnit);
    resolutionRow->addStretch(1);
    auto* resolutionLabel = new QLabel(tr_("Resolu&tion:"), box);
    resolutionLabel->setBuddy(m_resolution);
    form->addRow(resolutionLabel, resolutionRow);

    connect(m_resize, &QComboBox::currentIndexChanged, this, [this](int i) {
        if (m_refreshing)
            return;
        m_options.sizeToFitType = std::uint64_t(std::max(0, i));
        changed();
    });
    connect(m_doNotEnlarge, &QCheckBox::toggled, this, [this](bool on) {
        if (m_refreshing)
            return;
        m_options.doNotEnlarge = on;
        changed();
    });
    connect(m_resolutionUnit, &QComboBox::currentIndexChanged, this, [this] {
        if (m_refreshing)
            return;
        // The typed number keeps its meaning across the switch: it is still read in the old unit,
        // then shown in the new one.
        storeResolution();
        changed();
    });
    return box;
}

// Builds one page of the stack: its text and the number a # in it starts from. The pages have to
// be added in the order 0, 1, 2 because onChangeNamingType() uses the button id as the page index.
QWidget* RVCorvaneBatchOptionsViewController::buildNamingSection(int part)
{
    auto* section = new QWidget(m_namingSections);
    auto* row = new QHBoxLayout(section);
    row->setContentsMargins(0, 0, 0, 0);
    m_partString[part] = new QLineEdit(section);
    m_partString[part]->setObjectName(QStringLiteral("batch%1Text").arg(QLatin1String(kPartNames[part])));
    m_partString[part]->setPlaceholderText(part == 1 ? tr_("the original name") : tr_("text (# for a number)"));
    m_partCounter[part] = sizeField(section, "");
    m_partCounter[part]->setObjectName(QStringLiteral("batch%1Counter").arg(QLatin1String(kPartNames[part])));
    m_partCounter[part]->setMaximumWidth(70);
    row->addWidget(m_partString[part], 1);
    row->addWidget(new QLabel(tr_("# starts at"), section));
    row->addWidget(m_partCounter[part]);
    return section;
}

QWidget* RVCorvaneBatchOptionsViewController::buildSaveBox()
{
    auto* box = new QGroupBox(tr_("Save"), this);
    auto* form = new QFormLayout(box);
    m_besideOriginals = new QRadioButton(tr_("Beside the originals"), box);
    m_inFolder = new QRadioButton(tr_("In this folder:"), box);
    auto* group = new QButtonGroup(box);
    group->addButton(m_besideOriginals);
    group->addButton(m_inFolder);
    form->addRow(m_besideOriginals);
    auto* folderRow = new QHBoxLayout;
    m_folder = new QLineEdit(box);
    m_folder->setObjectName(QStringLiteral("batchOutputFolder"));
    auto* chooseButton = new QPushButton(tr_("Choose..."), box);
    chooseButton->setAutoDefault(false);
    folderRow->addWidget(m_inFolder);
    folderRow->addWidget(m_folder, 1);
    folderRow->addWidget(chooseButton);
    auto* folderLabel = new QLabel(tr_("F&older:"), box);
    folderLabel->setBuddy(m_folder);
    form->addRow(folderLabel, folderRow);
    m_ask = new QCheckBox(tr_("Ask before replacing existing files"), box);
    form->addRow(QString(), m_ask);
    // In the app sandbox results always go to a chosen folder.
    if (qEnvironmentVariableIsSet("APP_SANDBOX_CONTAINER_ID"))
        m_besideOriginals->hide();

    auto* switchRow = new QHBoxLayout;
    m_namingType = segments(box, switchRow, {QStringLiteral("Prefix"), QStringLiteral("Base"), QStringLiteral("Suffix"), QStringLiteral("Letters")},
                            QStringLiteral("batchNaming"));
    m_namingLabel = new QLabel(tr_("Nam&ing:"), box);
    form->addRow(m_namingLabel, switchRow);
    m_namingSections = new QStackedWidget(box);
    for (int part = 0; part < 3; ++part)
        m_namingSections->addWidget(buildNamingSection(part));
    auto* letters = new QWidget(m_namingSections);
    auto* lettersRow = new QHBoxLayout(letters);
    lettersRow->setContentsMargins(0, 0, 0, 0);
    m_lettersCase = new QComboBox(letters);
    m_lettersCase->setObjectName(QStringLiteral("batchLettersCase"));
    m_lettersCase->addItems({tr_("As they are"), tr_("lowercase"), tr_("UPPERCASE")});
    lettersRow->addWidget(new QLabel(tr_("Letters of the name:"), letters));
    lettersRow->addWidget(m_lettersCase);
    lettersRow->addStretch(1);
    // The fourth page, index 3, matching the id of the Letters button.
    m_namingSections->addWidget(letters);
    form->addRow(QString(), m_namingSections);
    m_sample = new QLabel(box);
    m_sample->setObjectName(QStringLiteral("batchNameSample"));
    form->addRow(QString(), m_sample);
    // Brings page, button and label buddy together before the signals are connected.
    onChangeNamingType(0);

    connect(m_namingType, &QButtonGroup::idClicked, this, &RVCorvaneBatchOptionsViewController::onChangeNamingType);
    connect(m_lettersCase, &QComboBox::currentIndexChanged, this, [this](int i) {
        if (m_refreshing)
            return;
        m_options.lettersCase = std::uint64_t(std::max(0, i));
        changed();
    });
    for (QRadioButton* radio : {m_besideOriginals, m_inFolder})
        connect(radio, &QRadioButton::toggled, this, [this] {
            if (m_refreshing)
                return;
            // Switching toggles both radio buttons, so this runs twice; reading m_inFolder each
            // time gives the same value.
            m_options.chooseFolder = m_inFolder->isChecked();
            changed();
        });
    connect(m_folder, &QLineEdit::textEdited, this, [this] {
        // Typing a folder means results go there.
        m_options.outputFolderPath = m_folder->text().trimmed();
        // Emptying the field does not switch back to the originals' folders: with chooseFolder set
        // it stays set, and start() asks for a folder.
        m_options.chooseFolder = !m_options.outputFolderPath.isEmpty() || m_options.chooseFolder;
        changed();
    });
    connect(m_ask, &QCheckBox::toggled, this, [this](bool on) {
        if (m_refreshing)
            return;
        m_options.askForPermission = on;
        changed();
    });
    connect(chooseButton, &QPushButton::clicked, this, &RVCorvaneBatchOptionsViewController::chooseFolder);
    return box;
}

void RVCorvaneBatchOptionsViewController::onChangeNamingType(int section)
{
    m_namingSections->setCurrentIndex(section);
    // Needed when code calls this; after a click the button is checked already.
    m_namingType->button(section)->setChecked(true);
    // Alt+I reaches the section shown.
    m_namingLabel->setBuddy(section < 3 ? static_cast<QWidget*>(m_partString[section]) : m_lettersCase);
    RV_LOG_INFO(QStringLiteral("batch: naming section %1").arg(m_namingType->button(section)->text()));
}

// The eleven fields ------------------------------------------------------------------------------------

void RVCorvaneBatchOptionsViewController::connectFields()
{
    // Five fields for size and resolution, then text and counter for each of the three naming
    // parts. isWatchedField() has to list the same ones.
    QList<QLineEdit*> fields{m_width, m_height, m_longEdge, m_shortEdge, m_resolution};
    for (int part = 0; part < 3; ++part)
        fields << m_partString[part] << m_partCounter[part];
    // Their keys and focus reach eventFilter through the application's filter.
    for (QLineEdit* field : fields) {
        // textEdited is sent for typing only, so setText() from adjustUI() does not come back here
        // as input.
        connect(field, &QLineEdit::textEdited, this, [this, field] { textChanged(field); });
        connect(field, &QLineEdit::editingFinished, this, [this, field] { textEnded(field); });
    }
}

// Compares pointers, so a true answer also settles the type: eventFilter() casts to QLineEdit on
// the strength of it.
bool RVCorvaneBatchOptionsViewController::isWatchedField(QObject* object) const
{
    if (object == m_width || object == m_height || object == m_longEdge || object == m_shortEdge || object == m_resolution)
        return true;
    for (int part = 0; part < 3; ++part)
        if (object == m_partString[part] || object == m_partCounter[part])
            return true;
    return false;
}

void RVCorvaneBatchOptionsViewController::setFieldColour(QLineEdit* field, bool red)
{
    field->setStyleSheet(red ? QStringLiteral("color: red;") : QStringLiteral("color: %1;").arg(kFieldGrey));
    RV_LOG_INFO(QStringLiteral("batch: field %1 \"%2\" %3").arg(field->objectName(), field->text(), red ? QStringLiteral("red") : QStringLiteral("grey")));
}

void RVCorvaneBatchOptionsViewController::textChanged(QLineEdit* field)
{
    using namespace RVBatchOptionFieldRules;
    // Marks the field so that adjustUI(), called through changed(), leaves its text alone. Focus
    // is not enough for that: after Return the field has lost it when this runs.
    m_typing = field;
    RVBatchOptions& o = m_options;
    if (field == m_longEdge || field == m_shortEdge) {
        // The value stored and the range warning come from one reading: a field out of range turns
        // red, and e.stored goes into the record all the same.
        const Edge e = edge(field->text());
        (field == m_longEdge ? o.longEdge : o.shortEdge) = e.stored;
        setFieldColour(field, e.outOfRange);
    } else if (field == m_width || field == m_height) {
        // Width and height share one size, so both fields are read again; only the edited one is
        // recoloured.
        o.dimensions = box(m_width->text(), m_height->text());
        setFieldColour(field, outOfRange(field->text()));
    } else if (field == m_resolution) {
        storeResolution();
    } else {
        // Part 0, 1 or 2 picks the naming record as well as the pair of fields.
        for (int part = 0; part < 3; ++part) {
            RVBatchNamingOption& naming = part == 0 ? o.prefixNamingOptions : part == 1 ? o.baseNameNamingOptions : o.suffixNamingOptions;
            if (field == m_partString[part]) {
                naming.stringValue = field->text();
            } else if (field == m_partCounter[part]) {
                QString shown;
                naming.counterStartValue = counter(field->text(), &shown);
                // counter() also returns the text the field should show. Writing it back uses
                // setText(), which sends no textEdited and so does not start this over; the caret
                // goes behind the first character.
                if (shown != field->text()) {
                    field->setText(shown);
                    field->setCursorPosition(1);
                }
                RV_LOG_INFO(QStringLiteral("batch: counter %1 \"%2\"").arg(field->objectName(), field->text()));
            }
        }
    }
    changed();
    // Cleared at once, so later redraws judge by focus alone.
    m_typing = nullptr;
}

void RVCorvaneBatchOptionsViewController::textEnded(QLineEdit* field)
{
    using namespace RVBatchOptionFieldRules;
    // The rule of ending as 1 covers the size and resolution fields; naming texts may stay empty.
    const bool sized = field == m_longEdge || field == m_shortEdge || field == m_width || field == m_height || field == m_resolution;
    if (sized && endsAsOne(field->text())) {
        // An empty field or one at 0 or less ends as "1", and so does the value behind it.
        field->setText(QStringLiteral("1"));
        // Only the side that was left becomes 1; the other is read from its own field.
        RVBatchOptions& o = m_options;
        if (field == m_longEdge)
            o.longEdge = 1;
        else if (field == m_shortEdge)
            o.shortEdge = 1;
        else if (field == m_width)
            o.dimensions = QSizeF(1, number(m_height->text()));
        else if (field == m_height)
            o.dimensions = QSizeF(number(m_width->text()), 1);
        else
            storeResolution();
    }
    // The field, no longer typed in, shows what is kept.
    changed();
    // Comes after changed(), because adjustUI() paints the size fields grey again. A plain 1 typed
    // by the user turns red here too.
    if (sized && field->text() == QLatin1String("1") && field != m_resolution)
        setFieldColour(field, true);
    RV_LOG_INFO(QStringLiteral("batch: field %1 ended at \"%2\"").arg(field->objectName(), field->text()));
}

void RVCorvaneBatchOptionsViewController::storeResolution()
{
    using namespace RVBatchOptionFieldRules;
    QVariantMap& s = m_options.imageProcessingSettings;
    // The text is taken in the unit the record still holds, turned into pixels per inch, and shown
    // in the menu's unit, so the old unit has to be read before it is overwritten below. With 300
    // per inch and the menu switched to cm, 300 stays stored and the field shows about 118. While
    // the user types, both units are equal.
    const int storedUnit = s.value(kRVCorvaneBatchSettingsResolutionUnit, 0).toInt() == 1 ? 1 : 0;
    const int unit = m_resolutionUnit->currentIndex() == 1 ? 1 : 0;
    const double stored = storedResolution(number(m_resolution->text()), storedUnit);
    s[kRVCorvaneBatchSettingsResolution] = stored;
    s[kRVCorvaneBatchSettingsResolutionUnit] = unit;
    const QString shown = shownResolution(stored, unit);
    // Compared as numbers, so a text that only differs in its notation is not rewritten under the
    // caret.
    if (number(shown) != number(m_resolution->text()))
        m_resolution->setText(shown);
    RV_LOG_INFO(QStringLiteral("batch: resolution %1 pixels per inch, shown \"%2\" %3")
                    .arg(number0(stored), m_resolution->text(), unit ? QStringLiteral("per cm") : QStringLiteral("per inch")));
}

// Sees the events of every object in the application, so each case first checks that the object
// concerns this page.
bool RVCorvaneBatchOptionsViewController::eventFilter(QObject* watched, QEvent* event)
{
    switch (event->type()) {
    case QEvent::KeyPress:
        if (isWatchedField(watched)) {
            const int key = static_cast<QKeyEvent*>(event)->key();
            if (key == Qt::Key_Return || key == Qt::Key_Enter) {
                // Return ends the field's editing (never the window's default button).
                QPointer<QLineEdit> field(static_cast<QLineEdit*>(watched));
                // Deferred so that the key event is finished first. Losing focus fires
                // editingFinished and with it textEnded(); textChanged() then stores and colours
                // the final text once more.
                QTimer::singleShot(0, this, [this, field] {
                    if (!field)
                        return;
                    field->clearFocus();
                    field->setCursorPosition(0);
                    textChanged(field);
                });
                return true;
            }
        }
        break;
    case QEvent::FocusIn:
        if (isWatchedField(watched)) {
            QPointer<QLineEdit> field(static_cast<QLineEdit*>(watched));
            // The mouse press that gave the focus places the caret afterwards and would undo a
            // selection made now. Focus may have moved on after 100 ms, hence the second check.
            QTimer::singleShot(100, this, [field] {
                if (field && field->hasFocus())
                    field->selectAll();
            });
        }
        break;
    case QEvent::WindowActivate:
        // Child widgets get this event as well; only the window's own copy counts, so the presets
        // are checked once per activation.
        if (watched == window())
            reloadOnActivation();
        break;
    case QEvent::MouseButtonPress:
        return handleMouseDown(watched, event);
    default:
        break;
    }
    return QWidget::eventFilter(watched, event);
}

// Ends open editing before a press reaches its target. True swallows the press, which happens only
// while a preset name is refused.
bool RVCorvaneBatchOptionsViewController::handleMouseDown(QObject* watched, QEvent* event)
{
    auto* widget = qobject_cast<QWidget*>(watched);
    // Presses in other windows, such as the folder dialog, are left alone, as are those delivered
    // to objects that are not widgets.
    if (!widget || !isVisible() || widget->window() != window())
        return false;
    // A press goes to the widget under the pointer first, then up through its parents: once each.
    auto* mouse = static_cast<QMouseEvent*>(event);
    if (widget != QApplication::widgetAt(mouse->globalPosition().toPoint()))
        return false;
    const QPoint at = mouse->globalPosition().toPoint();
    bool inField = false;
    // Tested by position rather than by the widget pressed; a disabled or hidden field does not
    // count.
    for (QLineEdit* field : findChildren<QLineEdit*>())
        if (isWatchedField(field) && field->isVisible() && field->isEnabled() && field->rect().contains(field->mapFromGlobal(at)))
            inField = true;
    auto endFieldEditing = [this, inField] {
        QWidget* focus = QApplication::focusWidget();
        // Clearing the focus makes the field send editingFinished, so its value is stored before
        // the pressed control acts.
        if (!inField && focus && isWatchedField(focus))
            focus->clearFocus();
    };
    RVCorvaneBatchOptionsPresetCellView* cell = m_editingPresetIndex == kNotEditing ? nullptr : cellAt(m_userTable, int(m_editingPresetIndex));
    if (!cell) {
        endFieldEditing();
        return false;
    }
    const bool acceptable = cellShouldEndEditing(cell, cell->title());
    const bool onText = cell->titleField()->rect().contains(cell->titleField()->mapFromGlobal(at));
    // A press inside the name only moves the caret; naming goes on.
    if (onText)
        return false;
    // A refused name stays open and highlighted, and the press goes no further, so no preset can
    // be chosen and no batch started by it.
    if (!acceptable) {
        cell->highlightTitle();
        RV_LOG_INFO(QStringLiteral("batch: click ignored while the preset name \"%1\" is taken").arg(cell->title()));
        return true;
    }
    // The lost focus fires the cell's editingFinished, which saves the preset and rebuilds the
    // tables before the press goes on to its target.
    if (!inField && cell->titleField()->hasFocus())
        cell->titleField()->clearFocus();   // ends the naming
    else
        endFieldEditing();
    return false;
}

// Record and redraw --------------------------------------------------------------------------------

void RVCorvaneBatchOptionsViewController::setBatchOptions(const RVBatchOptions& options)
{
    m_options = options;
    adjustUI();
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
    // where results go stay as last used, and no preset row is chosen.
    const auto look = RVPresetService::extractPresetWithUUID(uuid);
    // Presets are matched by name as well, so an empty name keeps the record from matching a named
    // one.
    m_options.name.clear();
    setBatchSettings(look ? QVariantMap{{kRVBatchSettingsPresetGroupId, look->groupIdentifier()},
                                        {kRVBatchSettingsPresetUUID, look->uuid()},
                                        {kRVBatchSettingsPresetAmount, look->amount()}}
                          : QVariantMap{});
    // Runs after the settings are in place, so the matching sees the final record.
    adjustPresets();
}

// The look has to be found under the very group the request names; a known look with another
// group's identifier counts as missing.
bool RVCorvaneBatchOptionsViewController::isInputBatchPresetExist(const QVariantMap& request)
{
    const QString uuid = request.value(kRVBatchSettingsPresetUUID).toString();
    const QString group = request.value(kRVBatchSettingsPresetGroupId).toString();
    if (uuid.isEmpty())
        return false;
    bool groupListed = false;
    for (const auto& g : lookGroups())
        groupListed = groupListed || g->identifier() == group;
    if (!groupListed)
        return false;
    for (const auto& look : RVPresetService::loadPresetsFromGroupIdentifier(group))
        if (look->uuid() == uuid)
            return true;
    return false;
}

// Starts the settings map afresh with just the three look entries, so sharpening and resolution
// fall back to their defaults. A look that cannot be found leaves empty identifiers and amount
// 1.0; one found without an amount gets 1.0 too.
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
    adjustUI();
}

// Merges: keys not named in entries keep their values. It does not redraw, since fillLookMenu()
// calls it from inside adjustUI() and a redraw would start that again.
void RVCorvaneBatchOptionsViewController::updateProcessingSettingsWithDictionary(const QVariantMap& entries)
{
    for (auto it = entries.begin(); it != entries.end(); ++it)
        m_options.imageProcessingSettings.insert(it.key(), it.value());
}

void RVCorvaneBatchOptionsViewController::changed()
{
    adjustPresets();
    adjustUI();
}

void RVCorvaneBatchOptionsViewController::adjustUI()
{
    // Put back at the end rather than cleared, so a call made while the flag is held does not
    // release it.
    const bool was = m_refreshing;
    m_refreshing = true;
    const RVBatchOptions& o = m_options;
    // The field typed in keeps its text (and its colour) while it is typed in.
    QWidget* focus = QApplication::focusWidget();
    // Without this, a half-typed number would be reformatted at each key.
    auto kept = [this, focus](QLineEdit* field) { return field == m_typing || field == focus; };
    auto setText = [kept](QLineEdit* field, const QString& text) {
        if (!kept(field) && field->text() != text)
            field->setText(text);
    };
    // findData() gives -1 for a type the menu does not hold; the first entry is shown then.
    m_format->setCurrentIndex(std::max(0, m_format->findData(o.saveType)));
    const bool jpeg = o.saveType == kRVBatchTypeJPEG || o.saveType == kRVBatchTypeJPEG2000;
    // Rounded, not cut off: 0.29 * 100 comes out just below 29 and would show as 28.
    m_quality->setValue(int(std::lround(o.compressionQuality * 100)));
    m_qualityValue->setText(QString::number(m_quality->value()));
    m_quality->setEnabled(jpeg);
    // JPEG is shown as 8 bits whatever the record says; the record keeps its depth for when
    // another format is chosen.
    m_depth->setCurrentIndex(o.depth == 16 && o.saveType != kRVBatchTypeJPEG ? 1 : 0);
    m_depth->setEnabled(o.saveType != kRVBatchTypeJPEG);
    // A colour space above 2 shows the last entry; below, a compression tag not in the list gives
    // -1 and is shown as None.
    m_colorSpace->setCurrentIndex(int(std::min<std::uint64_t>(o.colorSpaceType, 2)));
    m_tiffCompression->setCurrentIndex(int(std::max<qsizetype>(0, kTiffTags.indexOf(o.tiffCompression))));
    m_tiffCompression->setEnabled(o.saveType == kRVBatchTypeTIFF);

    // An unknown kind of resize is treated as the original size, which also disables the four
    // fields.
    const std::uint64_t fit = o.sizeToFitType <= 3 ? o.sizeToFitType : 0;
    m_resize->setCurrentIndex(int(fit));
    for (auto [field, value] : {std::pair{m_longEdge, o.longEdge}, std::pair{m_shortEdge, o.shortEdge},
                                std::pair{m_width, o.dimensions.width()}, std::pair{m_height, o.dimensions.height()}}) {
        // The style sheet is reset along with the text, so a red field turns grey once it is left;
        // textEnded() paints it red again if needed.
        if (!kept(field)) {
            setText(field, number0(value));
            field->setStyleSheet(QStringLiteral("color: %1;").arg(kFieldGrey));
        }
    }
    m_longEdge->setEnabled(fit == 1);
    m_shortEdge->setEnabled(fit == 2);
    m_width->setEnabled(fit == 3);
    m_height->setEnabled(fit == 3);
    // Without a resize nothing is enlarged: shown ticked and out of reach.
    m_doNotEnlarge->setEnabled(fit != 0);
    m_doNotEnlarge->setChecked(fit == 0 || o.doNotEnlarge);
    const int unit = o.imageProcessingSettings.value(kRVCorvaneBatchSettingsResolutionUnit, 0).toInt() == 1 ? 1 : 0;
    m_resolutionUnit->setCurrentIndex(unit);
    // 300 pixels per inch stand in when the settings hold no resolution.
    setText(m_resolution, RVBatchOptionFieldRules::shownResolution(o.imageProcessingSettings.value(kRVCorvaneBatchSettingsResolution, 300).toDouble(), unit));

    m_besideOriginals->setChecked(!o.chooseFolder);
    m_inFolder->setChecked(o.chooseFolder);
    setText(m_folder, o.outputFolderPath);
    m_ask->setChecked(o.askForPermission);
    const RVBatchNamingOption* parts[3] = {&o.prefixNamingOptions, &o.baseNameNamingOptions, &o.suffixNamingOptions};
    for (int part = 0; part < 3; ++part) {
        setText(m_partString[part], parts[part]->stringValue);
        setText(m_partCounter[part], QString::number(parts[part]->counterStartValue));
    }
    m_lettersCase->setCurrentIndex(int(std::min<std::uint64_t>(o.lettersCase, 2)));

    adjustLookMenus();
    const int amount = int(std::lround(o.presetAmount() * 100));
    m_amount->setValue(amount);
    m_amountValue->setText(QStringLiteral("%1").arg(amount));
    // A level without a button leaves the present choice standing.
    if (auto* level = m_sharpening->button(o.sharpeningLevel()))
        level->setChecked(true);
    updateFileNameSampleLabel();
    m_refreshing = was;
}

// Rebuilds the group menu with None at 0 and m_groups[i] at i + 1, so the third group is entry 3.
// A group identifier that is not in the list ends as None, which hides the look and amount
// controls.
void RVCorvaneBatchOptionsViewController::adjustLookMenus()
{
    const QString groupId = m_options.imageProcessingSettings.value(kRVBatchSettingsPresetGroupId).toString();
    m_lookGroup->clear();
    m_lookGroup->addItem(tr_("None"));
    int chosen = 0;
    for (int i = 0; i < m_groups.size(); ++i) {
        const QString name = m_groups[i]->name();
        m_lookGroup->addItem(name == QLatin1String("Custom") ? tr_("RVCustKeyUserPresets") : name);
        if (!groupId.isEmpty() && m_groups[i]->identifier() == groupId)
            chosen = i + 1;
    }
    m_lookGroup->setCurrentIndex(chosen);
    const bool shown = chosen != 0;
    for (QWidget* w : std::initializer_list<QWidget*>{m_look, m_lookLabel, m_amount, m_amountLabel, m_amountValue})
        w->setVisible(shown);
    if (shown)
        fillLookMenu(groupId);
}

void RVCorvaneBatchOptionsViewController::fillLookMenu(const QString& groupId)
{
    // Keeps the order of the menu: presetChanged() uses the menu index on this list.
    m_groupLooks = RVPresetService::sortedPresetsByDefault(RVPresetService::loadPresetsFromGroupIdentifier(groupId));
    m_look->clear();
    for (const auto& look : m_groupLooks)
        m_look->addItem(look->name());
    if (m_groupLooks.isEmpty())
        return;
    QString uuid = m_options.presetUUID();
    // A group without a chosen look gets its first one, written into the record in the middle of a
    // redraw; m_refreshing keeps the menus from reporting it as a choice.
    if (uuid.isEmpty()) {
        uuid = m_groupLooks.first()->uuid();
        updateProcessingSettingsWithDictionary({{kRVBatchSettingsPresetGroupId, m_groupLooks.first()->groupIdentifier()},
                                                {kRVBatchSettingsPresetUUID, uuid}});
    }
    int chosen = 0;
    for (int i = 0; i < m_groupLooks.size(); ++i)
        if (m_groupLooks[i]->uuid() == uuid)
            chosen = i;
    m_look->setCurrentIndex(chosen);
}

void RVCorvaneBatchOptionsViewController::presetGroupChanged(int index)
{
    if (index >= 1 && index <= m_groups.size()) {
        const auto group = m_groups[index - 1];
        // Also keeps a chosen look when its own group is picked again.
        if (group->identifier() == m_options.imageProcessingSettings.value(kRVBatchSettingsPresetGroupId).toString())
            return;
        const auto looks = RVPresetService::sortedPresetsByDefault(RVPresetService::loadPresetsFromGroupIdentifier(group->identifier()));
        // A new group starts at its first look in menu order; amount, sharpening and resolution
        // stay.
        updateProcessingSettingsWithDictionary({{kRVBatchSettingsPresetGroupId, group->identifier()},
                                                {kRVBatchSettingsPresetUUID, looks.isEmpty() ? QString() : looks.first()->uuid()}});
    } else if (index == 0) {
        updateProcessingSettingsWithDictionary({{kRVBatchSettingsPresetGroupId, QString()}, {kRVBatchSettingsPresetUUID, QString()}});
    }
    // Logged before changed(), which clears and refills the menu that index refers to.
    RV_LOG_INFO(QStringLiteral("batch: look group \"%1\", look \"%2\"").arg(m_lookGroup->itemText(index), lookName()));
    changed();
    logControlBoxes();
}

void RVCorvaneBatchOptionsViewController::presetChanged(int index)
{
    // The index only fits m_groupLooks, the list the menu was last filled from.
    if (index < 0 || index >= m_groupLooks.size() || m_groupLooks[index]->uuid() == m_options.presetUUID())
        return;
    m_options.imageProcessingSettings[kRVBatchSettingsPresetUUID] = m_groupLooks[index]->uuid();
    RV_LOG_INFO(QStringLiteral("batch: look \"%1\"").arg(lookName()));
    changed();
}

void RVCorvaneBatchOptionsViewController::updateFileNameSampleLabel()
{
    const QString sample = m_originalFileName.isEmpty()
                               ? QString()
                               : m_options.properFileNameFromName(m_originalFileName, 0) + QLatin1Char('.') +
                                     RVBatchOptions::preferredExtension(m_options.saveType);
    const QString text = QStringLiteral("%1 %2").arg(tr_("Example:"), sample);
    // Compared first because each redraw comes through here and would log the same sample again.
    if (m_sample->text() != text) {
        m_sample->setText(text);
        RV_LOG_INFO(QStringLiteral("batch: name sample \"%1\"").arg(sample));
    }
}

// Folder and Start ---------------------------------------------------------------------------------

void RVCorvaneBatchOptionsViewController::chooseFolder()
{
    const QString folder = QFileDialog::getExistingDirectory(this, tr_("Choose the Output Folder"), m_folder->text(),
                                                             QFileDialog::ShowDirsOnly | QFileDialog::DontUseNativeDialog);
    window()->activateWindow();
    // Cancelling gives an empty path, and the record stays as it was.
    if (folder.isEmpty())
        return;
    m_options.chooseFolder = true;
    m_options.outputFolderPath = folder;
    // Set for a folder picked in the dialog; a path typed into the field leaves it as it is.
    m_options.saveOutputPath = true;
    changed();
}

void RVCorvaneBatchOptionsViewController::start()
{
    // The field's editingFinished fires during clearFocus(), so textEnded() has updated the record
    // before it is checked and passed on.
    if (QWidget* focus = QApplication::focusWidget(); focus && isWatchedField(focus))
        focus->clearFocus();   // what is typed counts
    // An empty folder is caught here rather than while typing, as the page allows the choice
    // without a path.
    if (m_options.chooseFolder && m_options.outputFolderPath.isEmpty()) {
        QMessageBox::warning(this, tr_("Batch Processing"), tr_("Choose the folder the results go to."));
        return;
    }
    // A typed relative path is resolved against the current folder before the record is stored as
    // last used, so that the preset and m_start get the same full path.
    if (m_options.chooseFolder)
        m_options.outputFolderPath = QFileInfo(m_options.outputFolderPath).absoluteFilePath();
    updateLastUsedPreset();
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

// For log lines, hence left unlocalized.
QString RVCorvaneBatchOptionsViewController::destination() const
{
    return m_options.chooseFolder ? m_options.outputFolderPath : QStringLiteral("the originals' folders");
}

void RVCorvaneBatchOptionsViewController::logControlBoxes() const
{
    if (!isVisible())
        return;
    QStringList boxes;
    // Hidden controls are left out: with no look group the look and amount are missing, and of the
    // naming fields only those on the current page appear.
    auto add = [&boxes](QWidget* w) {
        if (!w || !w->isVisible())
            return;
        const QPoint at = w->mapToGlobal(QPoint(0, 0));
        boxes << QStringLiteral("%1 [%2,%3 %4x%5]").arg(w->objectName()).arg(at.x()).arg(at.y()).arg(w->width()).arg(w->height());
    };
    add(m_lookGroup);
    add(m_look);
    add(m_amount);
    for (int i = 0; i < 4; ++i)
        add(m_sharpening->button(i));
    add(m_longEdge);
    add(m_resolution);
    add(m_resolutionUnit);
    for (int i = 0; i < 4; ++i)
        add(m_namingType->button(i));
    for (int part = 0; part < 3; ++part) {
        add(m_partString[part]);
        add(m_partCounter[part]);
    }
    add(m_lettersCase);
    add(m_sample);
    add(m_addPreset);
    RV_LOG_INFO(QStringLiteral("batch: option boxes: %1").arg(boxes.join(QStringLiteral("; "))));
}

void RVCorvaneBatchOptionsViewController::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    RV_LOG_INFO(QStringLiteral("batch: options shown, look \"%1\", results to %2").arg(lookName(), destination()));
    adjustUI();
    QPointer<RVCorvaneBatchOptionsViewController> self(this);
    // Positions are logged after the window has had time to lay itself out; both functions return
    // at once if the page is hidden by then.
    QTimer::singleShot(300, this, [self] {
        if (self) {
            self->logPresetBoxes();
            self->logControlBoxes();
        }
    });
}
