#pragma once
// Property lists (XML and binary) as Qt variants: QVariantMap, QVariantList, QString, bool,
// qint64, double, QByteArray and QDateTime. Built on libplist.
#include <QString>
#include <QVariant>

enum class RVPropertyListFormat { Xml, Binary };

// What a property list holds, which bounds how large it may be: a larger one is refused before it
// is read (a file of outside data may claim any size).
enum class RVPropertyListKind {
    Settings,       // preferences, lists of ratios, colours, presets and catalogues
    DocumentInfo,   // a document's Info.plist, or the flat document form, with its whole history
};

struct RVPropertyListResult {
    QVariant value;   // invalid on failure
    QString error;    // set on failure
    bool ok() const { return error.isEmpty(); }
};

namespace RVPropertyList {

// The largest property list of `kind` that is read, in bytes.
qint64 maxBytes(RVPropertyListKind kind);

// Either format, detected from the bytes. A malformed, empty or too large input is an error, never
// a crash. A file is read no further than its kind's bound.
RVPropertyListResult fromData(const QByteArray& data, RVPropertyListKind kind = RVPropertyListKind::Settings);
RVPropertyListResult readFile(const QString& path, RVPropertyListKind kind = RVPropertyListKind::Settings);

// Values of other types are an error (the whole write fails; nothing partial is written).
QByteArray toData(const QVariant& value, RVPropertyListFormat format = RVPropertyListFormat::Xml, QString* error = nullptr);
// Writes to a temporary file in the same folder and renames it over `path`, so a failure never
// leaves a half-written file behind.
bool writeFile(const QString& path, const QVariant& value, RVPropertyListFormat format = RVPropertyListFormat::Xml,
               QString* error = nullptr);

// Convenience for the common case of a dictionary file: empty map when missing or malformed.
QVariantMap readDictionary(const QString& path);

} // namespace RVPropertyList
