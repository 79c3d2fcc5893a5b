#pragma once
// The options of an export to an image file, shown below the save panel's file list: the format,
// the JPEG and JPEG 2000 quality, the TIFF compression, depth and resolution, the resize choice with its
// size fields, output sharpening, the colour space and what metadata go along. Every choice is
// remembered in the user defaults and comes back with the next export; the size values are kept
// per resize type and written when the resize type changes or the panel is confirmed.
#include <QLineEdit>
#include <QSize>
#include <QString>
#include <QVariantMap>
#include <QWidget>

#include <cstdint>

class QCheckBox;
class QComboBox;
class QFileDialog;
class QLabel;
class QLineEdit;
class QSlider;
class QStackedWidget;

// A size field of the export options: its whole text is selected once it has the keyboard, so a
// typed length replaces the shown one.
class RVExportOptionsSizeTextField : public QLineEdit {
public:
    using QLineEdit::QLineEdit;

protected:
    void focusInEvent(QFocusEvent* event) override;
};

class RVExportOptionsView : public QWidget {
    Q_OBJECT
public:
    // The options tab of an output type: 0 none, 1 quality (JPEG, JPEG 2000), 2 TIFF options.
    static int optionsTabForType(const QString& identifier);

    // `saveType` empty: the type of the last export. `depth` 8 or 16 preselects the depth when none
    // is remembered. The size is the image's as it will be written (after its crop).
    static RVExportOptionsView* exportOptionsViewWithMetadata(const QVariantMap& metadata, const QString& saveType,
                                                              int depth, int imageWidth, int imageHeight);
    // Installs the view as the panel's accessory and keeps the panel's file type in step with it.
    void addViewToSavePanel(QFileDialog& panel);

    // Answers.
    QString type() const;
    QVariantMap imageProperties() const;   // the output properties: "{TIFF}", quality, DPI, "Depth"
    int depth() const;                     // TIFF: the depth popup's; JPEG 2000: 16; any other type: 8
    int colorSpaceIndex() const;
    std::uint64_t sharpenLevel() const;    // 0 none, 1 low, 2 medium, 3 high
    std::uint64_t resizeType() const;      // RVExportResizeType
    QSizeF constrainingSize() const;
    QSize newSize() const;                 // the size rule over the original size, never enlarged past 15000
    double quality() const;                // 0..1
    int tiffCompression() const;           // TIFF compression code: 1 none, 5 LZW, 8 Deflate, 32773 PackBits
    double dpi() const;                    // the resolution written, dots per inch
    bool includesMetadata() const;
    bool includesLocation() const;         // GPS positions; only with the metadata
    // Commits the typed size values for the current resize type (the panel was confirmed).
    void saveButtonPushed();

    // Controls (tests set them as a user would).
    QComboBox* typePopUp() const { return m_type; }
    QComboBox* colorSpacePopUp() const { return m_colorSpace; }
    QComboBox* depthPopUp() const { return m_depth; }
    QComboBox* compressionPopUp() const { return m_compression; }
    QComboBox* sharpenPopUp() const { return m_sharpen; }
    QComboBox* dimensionsPopUp() const { return m_dimensions; }
    QComboBox* resolutionUnitsPopUp() const { return m_resolutionUnits; }
    QLineEdit* resolutionField() const { return m_resolution; }
    QLineEdit* widthField() const { return m_width; }
    QLineEdit* heightField() const { return m_height; }
    QSlider* qualitySlider() const { return m_quality; }
    QStackedWidget* tabView() const { return m_tabs; }
    QCheckBox* metadataCheckBox() const { return m_metadataBox; }
    QCheckBox* locationCheckBox() const { return m_locationBox; }

signals:
    void typeChanged(const QString& identifier);

private:
    RVExportOptionsView(const QVariantMap& metadata, QSize imageSize);
    void typeDidChange();
    void colorSpaceDidChange();
    void compressionDidChange();
    void depthDidChange();
    void sharpenDidChange();
    void qualityDidChange();
    void resolutionUnitDidChange();
    void resolutionFieldDidChange();
    void resizePopupChangedValue();
    void sizeFieldDidChange(QLineEdit* field);
    void setResolution(const QVariant& value);
    void setResolutionUnit(const QVariant& unit);
    void updateResolutionProperties();
    void validateWidthAndHeightLabels();
    void storeSizeValuesForType(std::uint64_t type);
    QVariantMap tiffProperties() const;
    void setTiffProperty(const QString& key, const QVariant& value);

    QVariantMap m_metadata;
    mutable QVariantMap m_imageProperties;
    QString m_typeIdentifier;
    int m_origWidth = 0, m_origHeight = 0;
    std::uint64_t m_previousResizeType = 0;
    double m_tiffResolutionValue = 240;
    double m_imageResolutionValue = 240;

    QComboBox* m_type = nullptr;
    QStackedWidget* m_tabs = nullptr;
    QSlider* m_quality = nullptr;
    QComboBox* m_compression = nullptr;
    QComboBox* m_depth = nullptr;
    QLineEdit* m_resolution = nullptr;
    QComboBox* m_resolutionUnits = nullptr;
    QComboBox* m_dimensions = nullptr;
    QLineEdit* m_width = nullptr;
    QLineEdit* m_height = nullptr;
    QLabel* m_xView = nullptr;
    QLabel* m_sizeLabel = nullptr;
    QComboBox* m_sharpen = nullptr;
    QComboBox* m_colorSpace = nullptr;
    QCheckBox* m_metadataBox = nullptr;
    QCheckBox* m_locationBox = nullptr;
};
