#pragma once
// Property lists (XML and binary) as Qt variants: QVariantMap, QVariantList, QString, bool,
// qint64, double, QByteArray and QDateTime. Built on libplist.
#include <QString>
#include <QVariant>

enum class RVPropertyListFormat { Xml, Binary };

struct RVPropertyListResult {
    QVariant value;   // invalid on failure
    QString error;    // set on failure
    bool ok() const { return error.isEmpty(); }
};

namespace RVPropertyList {

// Either format, detected from the bytes. A malformed or empty input is an error, never a crash.
RVPropertyListResult fromData(const QByteArray& data);
RVPropertyListResult readFile(const QString& path);

// Values of other types are an error (the whole write fails; nothing partial is written).
QByteArray toData(const QVariant& value, RVPropertyListFormat format = RVPropertyListFormat::Xml, QString* error = nullptr);
// Writes to a temporary file in the same folder and renames it over `path`, so a failure never
// leaves a half-written file behind.
bool writeFile(const QString& path, const QVariant& value, RVPropertyListFormat format = RVPropertyListFormat::Xml,
               QString* error = nullptr);

// Convenience for the common case of a dictionary file: empty map when missing or malformed.
QVariantMap readDictionary(const QString& path);

} // namespace RVPropertyList
