/*
 * Holds the rules of a batch's options: how they compare, how they name an output, and how they go
 * to and from a property list. fromPropertyList starts from the defaults and lets a stored value
 * in only after checking or clamping it, except for the image processing settings, which are taken
 * as they come. Those are checked when read instead, by presetAmount, sharpeningLevel and
 * resolution. The remaining functions translate save types and TIFF compression tags into the
 * engine's names, file extensions and readable text.
 */
#include "RVBatchOptions.h"

#include "RVCore/RVBatchProcessing.h"

#include <QDir>

#include <algorithm>
#include <cmath>

namespace {

// Infinity and NaN count as 0 and so become 1; NaN has to go first, because clamp would let it
// through.
double clampEdge(double v) { return std::clamp(std::isfinite(v) ? v : 0.0, 1.0, 15000.0); }

QVariantMap namingToMap(const RVBatchNamingOption& n)
{
    return {{QStringLiteral("stringValue"), n.stringValue}, {QStringLiteral("counterStartValue"), qlonglong(n.counterStartValue)}};
}

RVBatchNamingOption namingFromMap(const QVariant& v)
{
    // A missing or mistyped entry gives an empty map, and with it an empty text and a counter of
    // 1.
    const QVariantMap m = v.toMap();
    RVBatchNamingOption n;
    n.stringValue = m.value(QStringLiteral("stringValue")).toString();
    // At most the 18 digits the field takes, so that counting on from it never overflows.
    n.counterStartValue = std::clamp<qlonglong>(m.value(QStringLiteral("counterStartValue"), 1).toLongLong(), 1, 999'999'999'999'999'999);
    return n;
}

// "#" in a part stands for the item's number.
QString expandCounter(const RVBatchNamingOption& n, std::int64_t index)
{
    QString s = n.stringValue;
    // Each "#" becomes the whole number, without padding: with start 5 and index 2, "IMG_#" gives
    // "IMG_7" and "##" gives "77". A negative index counts as 0.
    return s.replace(QLatin1Char('#'), QString::number(n.counterStartValue + std::max<std::int64_t>(0, index)));
}

// The settings with every default written out, so that a missing key and its default compare equal.
QVariantMap normalized(QVariantMap s)
{
    // The type of each default also decides the type its value is converted to, so 0, 1.0 and
    // false here must keep their int, double and bool forms.
    const QList<std::pair<QString, QVariant>> defaults{
        {kRVBatchSettingsPresetUUID, QString()},          {kRVBatchSettingsPresetGroupId, QString()},
        {kRVBatchSettingsPresetAmount, 1.0},              {kRVCorvaneBatchSettingsSharpeningLevel, 0},
        {kRVCorvaneBatchSettingsResolution, 300.0},      {kRVCorvaneBatchSettingsResolutionUnit, 0},
        {kRVCorvaneBatchSettingsAlignment, false},       {kRVCorvaneBatchSettingsGhostReduction, false},
        {kRVCorvaneBatchSettingsChromaticAberrationReduction, false}, {kRVCorvaneBatchSettingsColorDenoise, false},
        {kRVCorvaneBatchSettingsReferenceImage, 0},      {kRVCorvaneBatchSettingsAmount, 1},
    };
    s.remove(kRVBatchSettingsPresetName);   // accepted in a request, never part of the settings
    for (const auto& [key, value] : defaults) {
        const QVariant v = s.value(key, value);
        // Settings read from a file may hold another type than those set in the program; after
        // conversion the text "300" equals 300.0. Keys outside the list stay untouched and still
        // take part in the comparison.
        s[key] = value.typeId() == QMetaType::QString ? QVariant(v.toString())
                 : value.typeId() == QMetaType::Bool  ? QVariant(v.toBool())
                 : value.typeId() == QMetaType::Int   ? QVariant(v.toInt())
                                                      : QVariant(v.toDouble());
    }
    return s;
}

} // namespace

RVBatchOptions RVBatchOptions::newBatchOptions()
{
    RVBatchOptions o;
    o.imageProcessingSettings.insert(kRVBatchSettingsPresetAmount, 1.0);
    return o;
}

// Compares what shapes the output image and its name. The preset's name and the destination are
// left out; sameDestination covers the latter.
bool RVBatchOptions::sameSettings(const RVBatchOptions& o) const
{
    // qFuzzyCompare is of no use against 0, so both qualities are shifted by 1.
    return saveType == o.saveType && qFuzzyCompare(1 + compressionQuality, 1 + o.compressionQuality) &&
           tiffCompression == o.tiffCompression && depth == o.depth && colorSpaceType == o.colorSpaceType &&
           askForPermission == o.askForPermission && sizeToFitType == o.sizeToFitType && longEdge == o.longEdge &&
           shortEdge == o.shortEdge && dimensions == o.dimensions && doNotEnlarge == o.doNotEnlarge &&
           prefixNamingOptions == o.prefixNamingOptions && baseNameNamingOptions == o.baseNameNamingOptions &&
           suffixNamingOptions == o.suffixNamingOptions && lettersCase == o.lettersCase &&
           normalized(imageProcessingSettings) == normalized(o.imageProcessingSettings);
}

bool RVBatchOptions::sameDestination(const RVBatchOptions& o) const
{
    // The folder matters only when one is chosen: two options that both choose none are equal
    // whatever paths they still hold. Cleaning makes "/out/" and "/out" the same.
    return chooseFolder == o.chooseFolder && (!chooseFolder || QDir::cleanPath(outputFolderPath) == QDir::cleanPath(o.outputFolderPath));
}

// Stricter than sameDestination: the folder is compared as plain text and even when it is not in
// use, so "/out/" and "/out" differ here.
bool RVBatchOptions::operator==(const RVBatchOptions& o) const
{
    return name == o.name && chooseFolder == o.chooseFolder && outputFolderPath == o.outputFolderPath &&
           saveOutputPath == o.saveOutputPath && sameSettings(o);
}

// Joins prefix, base and suffix, without an extension. With prefix "#_" starting at 10, index 2
// and no base text, "Sea" becomes "12_Sea".
QString RVBatchOptions::properFileNameFromName(const QString& sourceName, std::int64_t index) const
{
    // The counter is expanded in the typed base only; a "#" in the source's own name stays.
    const QString base = baseNameNamingOptions.stringValue.isEmpty() ? sourceName : expandCounter(baseNameNamingOptions, index);
    QString out = expandCounter(prefixNamingOptions, index) + base + expandCounter(suffixNamingOptions, index);
    if (lettersCase == LettersLower)
        out = out.toLower();
    else if (lettersCase == LettersUpper)
        out = out.toUpper();
    // Replacing separators keeps the result a single file name, whichever part they came from.
    for (QChar& c : out)
        if (c == QLatin1Char('/') || c == QLatin1Char('\\') || c.category() == QChar::Other_Control || c == QChar(0))
            c = QLatin1Char('_');
    // Runs after the replacement: "../a" is ".._a" by now and ends as "_a".
    while (out.startsWith(QLatin1Char('.')))
        out.remove(0, 1);
    // The cut leaves room for an extension within the usual limit on file names, and a name with
    // nothing left becomes "image".
    out = out.trimmed().left(200);
    return out.isEmpty() ? QStringLiteral("image") : out;
}

QString RVBatchOptions::presetUUID() const { return imageProcessingSettings.value(kRVBatchSettingsPresetUUID).toString(); }

double RVBatchOptions::presetAmount() const
{
    const QVariant v = imageProcessingSettings.value(kRVBatchSettingsPresetAmount);
    // Only a missing amount means full strength; a value that is no number converts to 0 and gives
    // 0.
    return v.isValid() ? std::clamp(v.toDouble(), 0.0, 1.0) : 1.0;
}

int RVBatchOptions::sharpeningLevel() const
{
    // A missing level converts to 0.
    return std::clamp(imageProcessingSettings.value(kRVCorvaneBatchSettingsSharpeningLevel).toInt(), 0, 3);
}

double RVBatchOptions::resolution() const
{
    bool ok = false;
    const double ppi = imageProcessingSettings.value(kRVCorvaneBatchSettingsResolution).toDouble(&ok);
    // A missing or unreadable value gives 300, while a number out of range is moved to the nearest
    // limit: 0 becomes 1, and 72.4 is rounded to 72.
    return ok && std::isfinite(ppi) ? std::clamp(std::round(ppi), 1.0, 100000.0) : 300.0;
}

QVariantMap RVBatchOptions::toPropertyList() const
{
    // These keys are the file format: fromPropertyList looks up the same strings, and a key
    // changed on one side alone would silently load as its default. The dimensions are stored as
    // two plain numbers.
    return {
        {QStringLiteral("name"), name},
        {QStringLiteral("saveType"), saveType},
        {QStringLiteral("compressionQuality"), compressionQuality},
        {QStringLiteral("tiffCompression"), qlonglong(tiffCompression)},
        {QStringLiteral("depth"), qlonglong(depth)},
        {QStringLiteral("colorSpaceType"), qulonglong(colorSpaceType)},
        {QStringLiteral("chooseFolder"), chooseFolder},
        {QStringLiteral("outputFolderPath"), outputFolderPath},
        {QStringLiteral("saveOutputPath"), saveOutputPath},
        {QStringLiteral("askForPermission"), askForPermission},
        {QStringLiteral("sizeToFitType"), qulonglong(sizeToFitType)},
        {QStringLiteral("longEdge"), longEdge},
        {QStringLiteral("shortEdge"), shortEdge},
        {QStringLiteral("dimensionsWidth"), dimensions.width()},
        {QStringLiteral("dimensionsHeight"), dimensions.height()},
        {QStringLiteral("doNotEnlarge"), doNotEnlarge},
        {QStringLiteral("prefixNamingOptions"), namingToMap(prefixNamingOptions)},
        {QStringLiteral("baseNameNamingOptions"), namingToMap(baseNameNamingOptions)},
        {QStringLiteral("suffixNamingOptions"), namingToMap(suffixNamingOptions)},
        {QStringLiteral("lettersCase"), qulonglong(lettersCase)},
        {QStringLiteral("imageProcessingSettings"), imageProcessingSettings},
    };
}

RVBatchOptions RVBatchOptions::fromPropertyList(const QVariantMap& p)
{
    RVBatchOptions o;
    auto get = [&](const char* key) { return p.value(QLatin1String(key)); };
    o.name = get("name").toString();
    // An identifier not among the known save types leaves the default in place.
    if (const QString t = get("saveType").toString(); saveTypes().contains(t))
        o.saveType = t;
    if (get("compressionQuality").isValid())
        o.compressionQuality = std::clamp(get("compressionQuality").toDouble(), 0.0, 1.0);
    // The tag is not checked here; engineTiffCompression maps unknown ones to deflate.
    if (get("tiffCompression").isValid())
        o.tiffCompression = get("tiffCompression").toLongLong();
    // A missing depth converts to 0, which is neither of the two, so the default stays.
    if (const int d = get("depth").toInt(); d == 8 || d == 16)
        o.depth = d;
    // Too large a value becomes 3 here, whereas an unknown sizeToFitType below falls back to 0.
    o.colorSpaceType = std::min<qulonglong>(get("colorSpaceType").toULongLong(), 3);
    o.chooseFolder = get("chooseFolder").toBool();
    // Only an absolute folder names a place; anything else names none (and Start asks for one).
    if (const QString folder = get("outputFolderPath").toString(); QDir::isAbsolutePath(folder))
        o.outputFolderPath = QDir::cleanPath(folder);
    o.saveOutputPath = get("saveOutputPath").toBool();
    // The default is true, but a missing value converts to false, so its presence has to be
    // tested.
    o.askForPermission = get("askForPermission").isValid() ? get("askForPermission").toBool() : true;
    o.sizeToFitType = get("sizeToFitType").toULongLong() <= 3 ? get("sizeToFitType").toULongLong() : 0;
    if (get("longEdge").isValid())
        o.longEdge = clampEdge(get("longEdge").toDouble());
    if (get("shortEdge").isValid())
        o.shortEdge = clampEdge(get("shortEdge").toDouble());
    // Half a box is ignored: both sides must be stored, or the default box stays.
    if (get("dimensionsWidth").isValid() && get("dimensionsHeight").isValid())
        o.dimensions = QSizeF(clampEdge(get("dimensionsWidth").toDouble()), clampEdge(get("dimensionsHeight").toDouble()));
    if (get("doNotEnlarge").isValid())
        o.doNotEnlarge = get("doNotEnlarge").toBool();
    o.prefixNamingOptions = namingFromMap(get("prefixNamingOptions"));
    o.baseNameNamingOptions = namingFromMap(get("baseNameNamingOptions"));
    o.suffixNamingOptions = namingFromMap(get("suffixNamingOptions"));
    // LettersUpper is the highest case mode, and larger values are reduced to it.
    o.lettersCase = std::min<qulonglong>(get("lettersCase").toULongLong(), LettersUpper);
    o.imageProcessingSettings = get("imageProcessingSettings").toMap();
    return o;
}

QString RVBatchOptions::engineFormat(const QString& t)
{
    // The lookup gives null for an unknown identifier, which becomes an empty format.
    const RVSaveType* type = RVBatchProcessing::saveTypeWithIdentifier(t);
    return type ? type->format : QString();
}

QString RVBatchOptions::preferredExtension(const QString& t)
{
    if (t == kRVBatchTypeJPEG)
        return QStringLiteral("jpg");
    if (t == kRVBatchTypePNG)
        return QStringLiteral("png");
    if (t == kRVBatchTypeTIFF)
        return QStringLiteral("tiff");
    if (t == kRVBatchTypeJPEG2000)
        return QStringLiteral("jp2");
    if (t == kRVBatchTypePhotoshop)
        return QStringLiteral("psd");
    if (t == kRVBatchTypePDF)
        return QStringLiteral("pdf");
    // An unknown type has no extension, so callers must expect an empty string.
    return {};
}

QString RVBatchOptions::engineTiffCompression(std::int64_t tag)
{
    // The numbers are values of the TIFF Compression tag. Those without a case of their own, a
    // stored 0 included, are written as deflate.
    switch (tag) {
    case 1: return QStringLiteral("none");
    case 5: return QStringLiteral("lzw");
    case 7: return QStringLiteral("jpeg");
    case 32773: return QStringLiteral("packbits");
    default: return QStringLiteral("deflate");
    }
}

QStringList RVBatchOptions::saveTypes()
{
    return RVBatchProcessing::saveTypes();
}

QString RVBatchOptions::readableSaveType(const QString& t)
{
    // If the list comes back empty, the identifier itself is shown.
    return RVBatchProcessing::readableSaveTypesForSaveTypes({t}).value(0, t);
}
