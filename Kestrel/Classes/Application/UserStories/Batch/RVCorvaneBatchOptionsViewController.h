#pragma once
// The options page of the batch window: the look (by group, then the look) with its amount and
// sharpening, output type and encoder settings, size and resolution, where results go and how they
// are named (prefix, base, suffix and letters), and the option presets (built-in, last used and the
// user's own, named in place). Start hands the record on.
#include "RVBatchOptionPresets.h"
#include "RVBatchOptions.h"
#include "RVCorvaneBatchOptionsPresetCellView.h"

#include "RVCore/RVPresetService.h"

#include <QList>
#include <QSizeF>
#include <QWidget>

#include <cstdint>
#include <functional>
#include <limits>

class QAbstractButton;
class QButtonGroup;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QRadioButton;
class QSlider;
class QStackedWidget;

class RVCorvaneBatchOptionsViewController : public QWidget, public RVCorvaneBatchOptionsPresetCellViewDelegate {
    Q_OBJECT
public:
    explicit RVCorvaneBatchOptionsViewController(QWidget* parent = nullptr);
    ~RVCorvaneBatchOptionsViewController() override;

    const RVBatchOptions& batchOptions() const { return m_options; }
    void setBatchOptions(const RVBatchOptions& options);
    void setAppliedPresetId(const QString& uuid);
    void setDefaultImageSize(const QSizeF& size) { m_defaultImageSize = size; }
    void setOriginalFileName(const QString& name);
    void setUseBrackets(bool use) { m_useBrackets = use; }
    void setNeedsColorSpace(bool needs);
    void setStartHandler(std::function<void(const RVBatchOptions&)> handler) { m_start = std::move(handler); }
    void setCancelHandler(std::function<void()> handler) { m_cancel = std::move(handler); }

    // Replaces the settings with the look of the request when it names a stored look (group, UUID,
    // amount), else with none; every other setting goes.
    void setBatchSettings(const QVariantMap& request);
    static bool isInputBatchPresetExist(const QVariantMap& request);
    void updateProcessingSettingsWithDictionary(const QVariantMap& entries);
    // The look groups that hold at least one look.
    static QList<RVPresetGroupPtr> lookGroups();

    // Presets: the built-in list ends with the options last used; an index into built-in then user
    // presets is a combined index.
    void loadBatchingOptionsPresets();
    int selectedBatchPresetIdx() const { return m_selectedPreset; }
    QList<RVBatchOptionPreset> allPresets() const { return m_builtIn + m_user; }
    void createPresetWithName(const QString& name, bool edit);
    void adjustPresets();

    // Cell delegate.
    bool cellShouldEndEditing(RVCorvaneBatchOptionsPresetCellView* cell, const QString& title) override;
    void cellDidEndEditing(RVCorvaneBatchOptionsPresetCellView* cell, const QString& title) override;
    void cellDidDelete(RVCorvaneBatchOptionsPresetCellView* cell) override;
    unsigned currentBatchOptionsMode() const override { return m_mode; }

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    static constexpr std::size_t kNotEditing = std::numeric_limits<std::size_t>::max();

    void build();
    QWidget* buildPresetColumn();
    QWidget* buildLookBox();
    QWidget* buildFileBox();
    QWidget* buildSizeBox();
    QWidget* buildSaveBox();
    QWidget* buildNamingSection(int part);
    void connectFields();

    // Redraws the page from the record; a field the user types in keeps its text.
    void adjustUI();
    void adjustLookMenus();
    void fillLookMenu(const QString& groupId);
    void changed();   // an option changed: the presets' matching, the sample, the page
    void presetGroupChanged(int index);
    void presetChanged(int index);
    void onChangeNamingType(int section);
    void textChanged(QLineEdit* field);
    void textEnded(QLineEdit* field);
    void storeResolution();
    void setFieldColour(QLineEdit* field, bool red);
    bool isWatchedField(QObject* object) const;
    bool handleMouseDown(QObject* watched, QEvent* event);

    void reloadPresetTables();
    void presetTableSelectionChanged(QListWidget* table);
    void updatePresetsSelection();
    void editPresetNameAtIndex(std::size_t row);
    void createPresetButtonPressed();
    void updateLastUsedPreset();
    void reloadOnActivation();
    RVCorvaneBatchOptionsPresetCellView* cellAt(QListWidget* table, int row) const;
    int rowOf(QListWidget* table, const RVCorvaneBatchOptionsPresetCellView* cell) const;
    bool matches(const RVBatchOptions& preset) const;

    void chooseFolder();
    void start();
    void updateFileNameSampleLabel();
    // What the page holds, for the log: the look's name and where results go.
    QString lookName() const;
    QString destination() const;
    void logPresetBoxes() const;
    void logControlBoxes() const;

    RVBatchOptions m_options;
    QSizeF m_defaultImageSize;
    QString m_originalFileName;
    bool m_useBrackets = false;
    bool m_refreshing = false;
    QLineEdit* m_typing = nullptr;   // the field whose change is being handled
    std::function<void(const RVBatchOptions&)> m_start;
    std::function<void()> m_cancel;

    // Presets.
    int m_selectedPreset = 255;
    std::size_t m_editingPresetIndex = kNotEditing;
    bool m_initialPresetSelected = true;
    unsigned m_mode = 0;
    QList<RVBatchOptionPreset> m_builtIn;
    QList<RVBatchOptionPreset> m_user;
    QListWidget* m_builtInTable = nullptr;
    QListWidget* m_userTable = nullptr;
    QPushButton* m_addPreset = nullptr;

    // Looks.
    QList<RVPresetGroupPtr> m_groups;
    QList<RVPresetModelPtr> m_groupLooks;   // the looks of the chosen group, in the default order
    QComboBox* m_lookGroup = nullptr;
    QComboBox* m_look = nullptr;
    QLabel* m_lookLabel = nullptr;
    QSlider* m_amount = nullptr;
    QLabel* m_amountLabel = nullptr;
    QLabel* m_amountValue = nullptr;
    QButtonGroup* m_sharpening = nullptr;

    // File.
    QComboBox* m_format = nullptr;
    QSlider* m_quality = nullptr;
    QLabel* m_qualityValue = nullptr;
    QComboBox* m_depth = nullptr;
    QComboBox* m_colorSpace = nullptr;
    QLabel* m_colorSpaceLabel = nullptr;
    QComboBox* m_tiffCompression = nullptr;

    // Size.
    QComboBox* m_resize = nullptr;
    QLineEdit* m_longEdge = nullptr;
    QLineEdit* m_shortEdge = nullptr;
    QLineEdit* m_width = nullptr;
    QLineEdit* m_height = nullptr;
    QCheckBox* m_doNotEnlarge = nullptr;
    QLineEdit* m_resolution = nullptr;
    QComboBox* m_resolutionUnit = nullptr;

    // Save.
    QRadioButton* m_besideOriginals = nullptr;
    QRadioButton* m_inFolder = nullptr;
    QLineEdit* m_folder = nullptr;
    QCheckBox* m_ask = nullptr;
    QButtonGroup* m_namingType = nullptr;
    QStackedWidget* m_namingSections = nullptr;
    QLabel* m_namingLabel = nullptr;
    QLineEdit* m_partString[3] = {};
    QLineEdit* m_partCounter[3] = {};
    QComboBox* m_lettersCase = nullptr;
    QLabel* m_sample = nullptr;
};
