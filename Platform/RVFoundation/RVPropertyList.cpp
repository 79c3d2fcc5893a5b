/*
 * Converts between QVariant trees and property lists through libplist, in memory and on disk.
 * Reading goes from readFile through a size limit and an input check to the libplist parser, and
 * fromNode then copies the nodes into Qt values. Writing runs the other way: toNode builds a node
 * tree, toData encodes it and writeFile replaces the target file. Both tree walks stop at the same
 * depth limit. Failures travel up as error texts, and the outer functions add the path or log
 * them.
 */
#include "RVPropertyList.h"

#include "RVBoundedFile.h"
#include "RVLog.h"
#include "RVPropertyListInputCheck.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QTimeZone>

#include <plist/plist.h>

#include <algorithm>
#include <cstdlib>
#include <limits>
#include <memory>

namespace {

// Property-list dates count seconds from 2001-01-01 UTC.
const qint64 kReferenceDateMSecs = QDateTime(QDate(2001, 1, 1), QTime(0, 0), QTimeZone::utc()).toMSecsSinceEpoch();

constexpr int kMaxDepth = RVPropertyListInputCheck::kMaxDepth;

// plist_free releases a node with everything below it, so this may own only roots or nodes not yet
// attached to a parent, never a child borrowed from a tree.
struct PlistDeleter {
    void operator()(void* node) const { plist_free(static_cast<plist_t>(node)); }
};
using PlistPtr = std::unique_ptr<void, PlistDeleter>;

QString tooLarge(qint64 size, RVPropertyListKind kind)
{
    return QStringLiteral("property list too large (%1 bytes, at most %2)").arg(size).arg(RVPropertyList::maxBytes(kind));
}

// Copies one node and, by recursion, its children into `out`. On failure `error` is set and `out`
// is left unassigned at every level above the fault, so no partial container is returned.
bool fromNode(plist_t node, QVariant& out, QString& error, int depth)
{
    if (depth > kMaxDepth) {
        error = QStringLiteral("property list nested too deeply");
        return false;
    }
    switch (plist_get_node_type(node)) {
    case PLIST_BOOLEAN: {
        uint8_t v = 0;
        plist_get_bool_val(node, &v);
        out = bool(v);
        return true;
    }
    case PLIST_UINT: {
        uint64_t v = 0;
        plist_get_uint_val(node, &v);
        // libplist hands integers over as unsigned 64-bit values; the cast restores negative ones,
        // so 2^64 - 5 becomes -5.
        out = qint64(v);
        return true;
    }
    case PLIST_REAL: {
        double v = 0;
        plist_get_real_val(node, &v);
        out = v;
        return true;
    }
    case PLIST_STRING: {
        uint64_t length = 0;
        const char* p = plist_get_string_ptr(node, &length);
        // The pointer is borrowed from the node and must not be freed. The explicit length keeps
        // text after an embedded zero byte.
        out = QString::fromUtf8(p ? p : "", p ? qsizetype(length) : 0);
        return true;
    }
    case PLIST_KEY: {
        char* s = nullptr;
        plist_get_key_val(node, &s);
        out = QString::fromUtf8(s ? s : "");
        // Unlike the string and data pointers, the key is a copy that the caller has to free.
        std::free(s);
        return true;
    }
    case PLIST_DATA: {
        uint64_t length = 0;
        const char* p = plist_get_data_ptr(node, &length);
        out = QByteArray(p ? p : "", p ? qsizetype(length) : 0);
        return true;
    }
    case PLIST_DATE: {
        int32_t sec = 0, usec = 0;
        plist_get_date_val(node, &sec, &usec);
        // The date is an offset from 2001: sec 10 with usec 500000 gives the reference plus 10500
        // ms. Anything finer than a millisecond is dropped.
        const qint64 ms = kReferenceDateMSecs + qint64(sec) * 1000 + usec / 1000;
        out = QDateTime::fromMSecsSinceEpoch(ms, QTimeZone::utc());
        return true;
    }
    case PLIST_UID: {
        uint64_t v = 0;
        plist_get_uid_val(node, &v);
        out = qint64(v);
        return true;
    }
    case PLIST_ARRAY: {
        QVariantList list;
        const uint32_t n = plist_array_get_size(node);
        list.reserve(n);
        for (uint32_t i = 0; i < n; ++i) {
            QVariant item;
            if (!fromNode(plist_array_get_item(node, i), item, error, depth + 1))
                return false;
            list.append(item);
        }
        out = list;
        return true;
    }
    case PLIST_DICT: {
        QVariantMap map;
        plist_dict_iter it = nullptr;
        plist_dict_new_iter(node, &it);
        for (;;) {
            char* key = nullptr;
            plist_t value = nullptr;
            plist_dict_next_item(node, it, &key, &value);
            // A null value marks the end of the dictionary.
            if (!value) {
                std::free(key);
                break;
            }
            QVariant item;
            // The outcome is kept rather than returned at once, because the key and, on failure,
            // the iterator must be freed first.
            const bool ok = fromNode(value, item, error, depth + 1);
            if (ok)
                map.insert(QString::fromUtf8(key ? key : ""), item);
            std::free(key);
            if (!ok) {
                std::free(it);
                return false;
            }
        }
        std::free(it);
        out = map;
        return true;
    }
    case PLIST_NONE:
        break;
    }
    error = QStringLiteral("property list holds a value of unknown type");
    return false;
}

// Null when `value` (or something inside it) is not a property-list type; `error` says what.
plist_t toNode(const QVariant& value, QString& error, int depth)
{
    // Stops runaway recursion, and keeps what is written within the depth that fromNode accepts.
    if (depth > kMaxDepth) {
        error = QStringLiteral("value nested too deeply for a property list");
        return nullptr;
    }
    switch (value.typeId()) {
    case QMetaType::Bool:
        return plist_new_bool(value.toBool());
    case QMetaType::Int:
    case QMetaType::LongLong:
    case QMetaType::Short:
    case QMetaType::Long:
    case QMetaType::Char:
    case QMetaType::SChar:
        // Negative numbers pass as their two's complement, -5 as 2^64 - 5, which fromNode casts
        // back.
        return plist_new_uint(uint64_t(value.toLongLong()));
    case QMetaType::UInt:
    case QMetaType::ULongLong:
    case QMetaType::UShort:
    case QMetaType::ULong:
    case QMetaType::UChar: {
        const qulonglong v = value.toULongLong();
        // Anything above 2^63 - 1 would come back from fromNode as a negative number, so it is
        // refused instead.
        if (v > qulonglong(std::numeric_limits<qint64>::max())) {
            error = QStringLiteral("integer %1 is too large for a property list").arg(v);
            return nullptr;
        }
        return plist_new_uint(uint64_t(v));
    }
    case QMetaType::Double:
    case QMetaType::Float:
        return plist_new_real(value.toDouble());
    case QMetaType::QString: {
        const QByteArray utf8 = value.toString().toUtf8();
        return plist_new_string(utf8.constData());
    }
    case QMetaType::QByteArray: {
        const QByteArray bytes = value.toByteArray();
        return plist_new_data(bytes.constData(), uint64_t(bytes.size()));
    }
    case QMetaType::QDateTime:
    case QMetaType::QDate: {
        const QDateTime dt = value.toDateTime();
        if (!dt.isValid()) {
            error = QStringLiteral("invalid date");
            return nullptr;
        }
        const qint64 ms = dt.toMSecsSinceEpoch() - kReferenceDateMSecs;
        qint64 sec = ms / 1000;
        qint64 rest = ms % 1000;
        // Division truncates toward zero, but the fraction must not be negative. For -1500 ms, sec
        // is -1 and rest -500; the adjustment makes them -2 and 500, which is still -1500 ms.
        if (rest < 0) {
            rest += 1000;
            sec -= 1;
        }
        // The seconds are passed to libplist as 32 bits, so dates more than about 68 years from
        // 2001 do not fit.
        if (sec < std::numeric_limits<int32_t>::min() || sec > std::numeric_limits<int32_t>::max()) {
            error = QStringLiteral("date %1 is out of the property-list range").arg(dt.toString(Qt::ISODate));
            return nullptr;
        }
        return plist_new_date(int32_t(sec), int32_t(rest * 1000));
    }
    case QMetaType::QVariantList:
    case QMetaType::QStringList: {
        // Owned here until release(), so an early return frees the array together with the
        // children already appended.
        PlistPtr array(plist_new_array());
        for (const QVariant& item : value.toList()) {
            plist_t child = toNode(item, error, depth + 1);
            if (!child)
                return nullptr;
            // The array takes ownership of the child, which is why the child is held as a plain
            // pointer.
            plist_array_append_item(array.get(), child);
        }
        return array.release();
    }
    case QMetaType::QVariantMap:
    case QMetaType::QVariantHash: {
        PlistPtr dict(plist_new_dict());
        const QVariantMap map = value.toMap();
        for (auto it = map.cbegin(); it != map.cend(); ++it) {
            plist_t child = toNode(it.value(), error, depth + 1);
            if (!child) {
                // Each enclosing dictionary puts its key in front, so a nested fault reads as a
                // path: key "a": key "b": invalid date. Array positions are not added.
                error = QStringLiteral("key \"%1\": %2").arg(it.key(), error);
                return nullptr;
            }
            plist_dict_set_item(dict.get(), it.key().toUtf8().constData(), child);
        }
        return dict.release();
    }
    default:
        break;
    }
    error = value.isValid() ? QStringLiteral("a %1 cannot be stored in a property list").arg(QString::fromUtf8(value.typeName()))
                            : QStringLiteral("an empty value cannot be stored in a property list");
    return nullptr;
}

// Whether every character of the texts in `value`, dictionary keys included, may stand in XML
// 1.0: control characters other than tab and line ends cannot, nor can unpaired surrogates.
bool xmlCanHoldText(const QString& text)
{
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t c = text[i].unicode();
        if (c < 0x20 && c != 0x09 && c != 0x0A && c != 0x0D)
            return false;
        if (c == 0xFFFE || c == 0xFFFF)
            return false;
        // Characters beyond U+FFFF take two units in a QString. D83D followed by DE00 is accepted
        // and both are skipped; either one alone is refused.
        if (QChar::isHighSurrogate(c)) {
            if (i + 1 >= text.size() || !text[i + 1].isLowSurrogate())
                return false;
            ++i;
        } else if (QChar::isLowSurrogate(c)) {
            return false;
        }
    }
    return true;
}

// Walks lists and maps the way toNode does, so each text that would be written is checked, however
// deep.
bool xmlCanHold(const QVariant& value)
{
    switch (value.typeId()) {
    case QMetaType::QString:
        return xmlCanHoldText(value.toString());
    case QMetaType::QVariantList:
    case QMetaType::QStringList: {
        const QVariantList list = value.toList();
        return std::all_of(list.cbegin(), list.cend(), [](const QVariant& item) { return xmlCanHold(item); });
    }
    case QMetaType::QVariantMap:
    case QMetaType::QVariantHash: {
        const QVariantMap map = value.toMap();
        for (auto it = map.cbegin(); it != map.cend(); ++it)
            if (!xmlCanHoldText(it.key()) || !xmlCanHold(it.value()))
                return false;
        return true;
    }
    // Numbers, dates and byte data are written as plain ASCII text in XML, so their content cannot
    // break it. Types that cannot be stored are left for toNode to report.
    default:
        return true;
    }
}

} // namespace

namespace RVPropertyList {

// The shift by 20 counts in MiB: 8 << 20 is 8388608 bytes. A value outside the enum gives 0, which
// makes fromData refuse any data that is not empty.
qint64 maxBytes(RVPropertyListKind kind)
{
    switch (kind) {
    case RVPropertyListKind::Settings:
        return qint64(8) << 20;
    case RVPropertyListKind::DocumentInfo:
        return qint64(64) << 20;
    }
    return 0;
}

RVPropertyListResult fromData(const QByteArray& data, RVPropertyListKind kind)
{
    RVPropertyListResult result;
    if (data.isEmpty()) {
        result.error = QStringLiteral("empty property list");
        return result;
    }
    // Checked before the content is looked at; the bound also keeps the size well within the
    // 32-bit length passed to libplist.
    if (data.size() > maxBytes(kind)) {
        result.error = tooLarge(data.size(), kind);
        return result;
    }
    // The signature alone picks the parser; everything without it is treated as XML.
    const bool binary = data.startsWith("bplist00");
    // The check runs on the raw bytes, before libplist builds any nodes from them.
    if (binary && !RVPropertyListInputCheck::isSafeBinary(data, maxBytes(kind))) {
        result.error = QStringLiteral("malformed binary property list, or expanding beyond its bound");
        return result;
    }
    if (!binary && !RVPropertyListInputCheck::isSafeXml(data)) {
        result.error = QStringLiteral("malformed XML property list, or nested too deeply");
        return result;
    }
    plist_t root = nullptr;
    if (binary)
        plist_from_bin(data.constData(), uint32_t(data.size()), &root);
    else
        plist_from_xml(data.constData(), uint32_t(data.size()), &root);
    // Takes ownership before anything can return; fromNode copies what it needs, so the tree can
    // go when this function ends.
    PlistPtr owner(root);
    if (!root) {
        result.error = binary ? QStringLiteral("malformed binary property list") : QStringLiteral("malformed XML property list");
        return result;
    }
    QVariant value;
    // The error text is written straight into the result, whose value stays unset on failure.
    if (!fromNode(root, value, result.error, 0))
        return result;
    result.value = value;
    return result;
}

RVPropertyListResult readFile(const QString& path, RVPropertyListKind kind)
{
    RVPropertyListResult result;
    QByteArray data;
    QString why;
    // The two enums are separate, so a new property-list kind needs its own mapping here; until
    // then it would be read as DocumentInfo.
    const RVFileKind fileKind = kind == RVPropertyListKind::Settings ? RVFileKind::Settings : RVFileKind::DocumentInfo;
    if (!RVBoundedFile::read(path, fileKind, &data, &why)) {
        result.error = QStringLiteral("cannot read %1").arg(why);
        return result;
    }
    // fromData knows no file name, so the path is put in front of its error here.
    result = fromData(data, kind);
    if (!result.ok())
        result.error = QStringLiteral("%1: %2").arg(path, result.error);
    return result;
}

QByteArray toData(const QVariant& value, RVPropertyListFormat format, QString* error)
{
    // Refused before any nodes are built. The same value may still be written in the binary
    // format, which has no such limit on characters.
    if (format == RVPropertyListFormat::Xml && !xmlCanHold(value)) {
        if (error)
            *error = QStringLiteral("a text holds characters an XML property list cannot hold");
        return {};
    }
    QString why;
    PlistPtr root(toNode(value, why, 0));
    if (!root) {
        if (error)
            *error = why;
        return {};
    }
    char* bytes = nullptr;
    uint32_t length = 0;
    QByteArray out;
    if (format == RVPropertyListFormat::Binary) {
        plist_to_bin(root.get(), &bytes, &length);
        // The encoder's buffer is copied and then released with libplist's own function for that
        // format.
        if (bytes)
            out = QByteArray(bytes, qsizetype(length));
        plist_to_bin_free(bytes);
    } else {
        plist_to_xml(root.get(), &bytes, &length);
        if (bytes)
            out = QByteArray(bytes, qsizetype(length));
        plist_to_xml_free(bytes);
    }
    // Empty bytes are how callers recognise failure, so an encoder that yields nothing must set
    // the error too.
    if (out.isEmpty() && error)
        *error = QStringLiteral("the property list could not be encoded");
    return out;
}

bool writeFile(const QString& path, const QVariant& value, RVPropertyListFormat format, QString* error)
{
    QString why;
    const QByteArray data = toData(value, format, &why);
    // Each failure is both logged and handed to the caller, so callers need not log it again.
    auto fail = [&](const QString& message) {
        RV_LOG_ERROR(QStringLiteral("cannot write %1: %2").arg(path, message));
        if (error)
            *error = message;
        return false;
    };
    if (data.isEmpty())
        return fail(why);
    // The result is not checked: if the folder cannot be made, opening the file fails below and
    // reports it.
    QDir().mkpath(QFileInfo(path).absolutePath());
    // QSaveFile writes to a temporary file and replaces the target only on commit, so each early
    // return leaves an existing file untouched.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return fail(file.errorString());
    if (file.write(data) != data.size())
        return fail(file.errorString());
    if (!file.commit())
        return fail(file.errorString());
    return true;
}

QVariantMap readDictionary(const QString& path)
{
    // A missing file is an ordinary case and gives an empty map without a warning; one that exists
    // but cannot be used is logged.
    if (!QFileInfo::exists(path))
        return {};
    const RVPropertyListResult result = readFile(path);
    if (!result.ok()) {
        RV_LOG_WARNING(result.error);
        return {};
    }
    // A property list may have any type at its root, an array for example, so a successful read
    // does not yet mean a dictionary.
    if (result.value.typeId() != QMetaType::QVariantMap) {
        RV_LOG_WARNING(QStringLiteral("%1: not a dictionary").arg(path));
        return {};
    }
    return result.value.toMap();
}

} // namespace RVPropertyList
