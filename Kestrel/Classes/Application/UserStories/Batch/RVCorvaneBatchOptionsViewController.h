#pragma once
// The options page of the batch window: look, amount and sharpening, output type and encoder
// settings, size, resolution, where results go and how they are named, and option presets.
// Start hands the record on.
#include "RVBatchOptionPresets.h"
#include "RVBatchOptions.h"

#include <QSizeF>
#include <QWidget>

#include <functional>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QRadioButton;
class QSpinBox;

class RVCorvaneBatchOptionsViewController : public QWidget {
    Q_OBJECT
public:
    explicit RVCorvaneBatchOptionsViewController(QWidget* parent = nullptr);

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

    void loadBatchingOptionsPresets();
    int selectedBatchPresetIdx() const { return m_selectedPreset; }
    QList<RVBatchOptionPreset> allPresets() const { return m_builtIn + m_user; }

protected:
    void showEvent(QShowEvent* event) override;

private:
    void build();
    void refresh();          // controls from the record
    void refreshState();     // what follows the record: enabled controls, the name sample, the presets
    void readControls();     // record from the controls
    void adjustPresets();
    void choosePreset(int index);
    void savePreset();
    void deletePreset();
    void chooseFolder();
    void start();
    void updateFileNameSampleLabel();
    // What the page holds, for the log: the look's name and where results go.
    QString lookName() const;
    QString destination() const;
    void logPresetBoxes() const;

    RVBatchOptions m_options;
    QSizeF m_defaultImageSize;
    QString m_originalFileName;
    bool m_useBrackets = false;
    bool m_refreshing = false;
    int m_selectedPreset = 255;
    QList<RVBatchOptionPreset> m_builtIn;
    QList<RVBatchOptionPreset> m_user;
    std::function<void(const RVBatchOptions&)> m_start;
    std::function<void()> m_cancel;

    QListWidget* m_presets = nullptr;
    QPushButton* m_addPreset = nullptr;
    QPushButton* m_deletePreset = nullptr;
    QComboBox* m_look = nullptr;
    QSpinBox* m_amount = nullptr;
    QComboBox* m_sharpening = nullptr;
    QComboBox* m_format = nullptr;
    QSpinBox* m_quality = nullptr;
    QComboBox* m_depth = nullptr;
    QComboBox* m_colorSpace = nullptr;
    QComboBox* m_tiffCompression = nullptr;
    QComboBox* m_resize = nullptr;
    QSpinBox* m_longEdge = nullptr;
    QSpinBox* m_shortEdge = nullptr;
    QSpinBox* m_width = nullptr;
    QSpinBox* m_height = nullptr;
    QCheckBox* m_doNotEnlarge = nullptr;
    QSpinBox* m_resolution = nullptr;
    QComboBox* m_resolutionUnit = nullptr;
    QRadioButton* m_besideOriginals = nullptr;
    QRadioButton* m_inFolder = nullptr;
    QLineEdit* m_folder = nullptr;
    QCheckBox* m_ask = nullptr;
    QLineEdit* m_prefix = nullptr;
    QLineEdit* m_baseName = nullptr;
    QLineEdit* m_suffix = nullptr;
    QSpinBox* m_counter = nullptr;
    QLabel* m_sample = nullptr;
    QLabel* m_colorSpaceLabel = nullptr;
};
