#pragma once
// The options of one batch run: output type and encoder settings, where results go, the resize
// rule, the three parts of the output name and the image-processing settings (look, amount,
// sharpening, resolution, the HDR group). Stored as a property-list dictionary in option presets.
#include <QSizeF>
#include <QString>
#include <QStringList>
#include <QVariantMap>

#include <cstdint>

inline const QString kRVBatchSettingsPresetUUID = QStringLiteral("presetUUID");
inline const QString kRVBatchSettingsPresetAmount = QStringLiteral("presetAmount");
inline const QString kRVBatchSettingsPresetGroupId = QStringLiteral("presetGroupId");
inline const QString kRVBatchSettingsPresetName = QStringLiteral("presetName");
inline const QString kRVCorvaneBatchSettingsSharpeningLevel = QStringLiteral("corvaneSharpeningLevel");
inline const QString kRVCorvaneBatchSettingsResolution = QStringLiteral("corvaneResolution");
inline const QString kRVCorvaneBatchSettingsResolutionUnit = QStringLiteral("corvaneResolutionUnit");
inline const QString kRVCorvaneBatchSettingsAlignment = QStringLiteral("corvaneAlignment");
inline const QString kRVCorvaneBatchSettingsGhostReduction = QStringLiteral("corvaneGhostReduction");
inline const QString kRVCorvaneBatchSettingsChromaticAberrationReduction = QStringLiteral("corvaneChromaticAberrationReduction");
inline const QString kRVCorvaneBatchSettingsColorDenoise = QStringLiteral("corvaneColorDenoise");
inline const QString kRVCorvaneBatchSettingsReferenceImage = QStringLiteral("corvaneReferenceImage");
inline const QString kRVCorvaneBatchSettingsAmount = QStringLiteral("corvaneAmount");
inline const QString kRVCorvaneBatchSettingsNewSize = QStringLiteral("corvaneNewSize");

// Output types, as uniform type identifiers.
inline const QString kRVBatchTypeJPEG = QStringLiteral("public.jpeg");
inline const QString kRVBatchTypePNG = QStringLiteral("public.png");
inline const QString kRVBatchTypeTIFF = QStringLiteral("public.tiff");
inline const QString kRVBatchTypeJPEG2000 = QStringLiteral("public.jpeg-2000");
inline const QString kRVBatchTypePhotoshop = QStringLiteral("com.adobe.photoshop-image");
inline const QString kRVBatchTypePDF = QStringLiteral("com.adobe.pdf");

struct RVBatchNamingOption {
    QString stringValue;
    std::int64_t counterStartValue = 1;   // at least 1
    bool operator==(const RVBatchNamingOption&) const = default;
};

class RVBatchOptions {
public:
    QString name;
    QString saveType = kRVBatchTypeJPEG;
    double compressionQuality = 0.9;
    std::int64_t tiffCompression = 8;   // the TIFF compression tag: 1 none, 5 LZW, 8 deflate, 32773 PackBits
    std::int64_t depth = 8;
    std::uint64_t colorSpaceType = 0;
    bool chooseFolder = false;
    QString outputFolderPath;
    bool saveOutputPath = false;
    bool askForPermission = true;
    std::uint64_t sizeToFitType = 0;
    double longEdge = 2048;
    double shortEdge = 1024;
    QSizeF dimensions{2048, 2048};
    bool doNotEnlarge = true;
    // The base part's string replaces the source name when it is not empty; "#" in any part is the
    // item's number counted from that part's start value.
    RVBatchNamingOption prefixNamingOptions;
    RVBatchNamingOption baseNameNamingOptions;
    RVBatchNamingOption suffixNamingOptions;
    // The letters of the whole name: as they come, lower case or upper case.
    enum LettersCase : std::uint64_t { LettersAsTheyAre = 0, LettersLower = 1, LettersUpper = 2 };
    std::uint64_t lettersCase = LettersAsTheyAre;
    QVariantMap imageProcessingSettings;

    bool operator==(const RVBatchOptions& other) const;
    // The same settings, leaving out the name and where results go; a setting left out counts as
    // its default (no look, amount 1, no sharpening, 300 pixels per inch).
    bool sameSettings(const RVBatchOptions& other) const;
    // What a new page starts from: the defaults, with the look's amount at 1.
    static RVBatchOptions newBatchOptions();
    // Results go to the same place: beside the originals, or into the same folder.
    bool sameDestination(const RVBatchOptions& other) const;

    // The output base name (no extension) for a source base name and the item's index. Always a
    // single safe file name: separators, control characters and leading dots are replaced.
    QString properFileNameFromName(const QString& name, std::int64_t index) const;

    QString presetUUID() const;
    double presetAmount() const;   // 1.0 when absent
    int sharpeningLevel() const;   // 0..3
    // The resolution written into the files, pixels per inch: a whole number, 300 when absent.
    double resolution() const;

    QVariantMap toPropertyList() const;
    // Unknown keys are ignored and values out of range are brought into range.
    static RVBatchOptions fromPropertyList(const QVariantMap& plist);

    // The writer's format name ("jpeg", "png", "tiff", "psd"), empty for a type it cannot write.
    static QString engineFormat(const QString& saveType);
    static QString preferredExtension(const QString& saveType);
    static QString engineTiffCompression(std::int64_t tag);
    // The output types the writer can write, in menu order, with their readable names.
    static QStringList saveTypes();
    static QString readableSaveType(const QString& saveType);
};
