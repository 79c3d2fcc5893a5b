#pragma once
// The options of an export to an image file, shown below the save panel's file list: file type,
// colour space, bit depth, output sharpening, size and whether the original's metadata go along.
// After OK the panel's owner reads the answers.
#include <QSize>
#include <QString>
#include <QVariantMap>
#include <QWidget>

class QCheckBox;
class QComboBox;
class QFileDialog;
class QSpinBox;

class RVExportOptionsView : public QWidget {
    Q_OBJECT
public:
    // File types in the order of the type list (save type 0 is the first).
    struct FileType {
        QString identifier;   // the uniform type identifier, e.g. "public.jpeg"
        QString format;       // the engine's format name
        QString extension;
        QString description;
        bool holds16Bits;
    };
    static const QList<FileType>& fileTypes();
    static const FileType* fileTypeWithIdentifier(const QString& identifier);
    // The output sharpening levels of the list after "None", as sharpen amounts.
    static const QList<double>& sharpenLevels();

    // `depth` 8 or 16; the size is the full image size, which is also the largest offered.
    static RVExportOptionsView* exportOptionsViewWithMetadata(const QVariantMap& metadata, int saveType, int depth,
                                                              int imageWidth, int imageHeight);
    // Installs the view as the panel's accessory and keeps the panel's file type in step with it.
    void addViewToSavePanel(QFileDialog& panel);

    // Answers.
    int colorSpaceIndex() const;
    int depth() const;                 // 8 for types that hold 8 bits only
    double sharpenLevel() const;       // 0: none
    QString type() const;
    QVariantMap imageProperties() const;   // empty when the metadata are left out
    QSize newSize() const;

    // Controls (tests set them as a user would).
    QComboBox* typePopUp() const { return m_type; }
    QComboBox* colorSpacePopUp() const { return m_colorSpace; }
    QComboBox* depthPopUp() const { return m_depth; }
    QComboBox* sharpenPopUp() const { return m_sharpen; }
    QSpinBox* widthField() const { return m_width; }
    QSpinBox* heightField() const { return m_height; }
    QCheckBox* metadataCheckBox() const { return m_metadataBox; }

signals:
    void typeChanged(const QString& identifier);

private:
    RVExportOptionsView(const QVariantMap& metadata, QSize imageSize);
    void typeDidChange();
    void widthDidChange(int width);
    void heightDidChange(int height);

    QVariantMap m_metadata;
    QSize m_imageSize;
    QComboBox* m_type = nullptr;
    QComboBox* m_colorSpace = nullptr;
    QComboBox* m_depth = nullptr;
    QComboBox* m_sharpen = nullptr;
    QSpinBox* m_width = nullptr;
    QSpinBox* m_height = nullptr;
    QCheckBox* m_metadataBox = nullptr;
    bool m_linkingSize = false;
    int m_chosenDepth = 16;   // the user's depth, kept while a type of 8 bits shows 8
};
