/*
 * Keeps the live state of one effect parameter (number, list, text and optional data) beside its
 * table row, and converts it for panels, storage and the engine. The setters for these four return
 * early when nothing differs and otherwise end in changed(), which tells the parent effect. They
 * are not independent: setOptionalData() can also replace the list or the text, so apply() depends
 * on the order in which it calls them. engineValue() selects by kind which of the fields the
 * engine receives.
 */
#include "RVCore/RVEffectParameter.h"

#include "RVCore/Protocols/RVHistoryManagerProtocol.h"
#include "RVCore/Protocols/RVLayerProtocol.h"
#include "RVCore/RVCoreNotifications.h"
#include "RVCore/RVEnginePost.h"
#include "RVCore/RVImageEffect.h"
#include "RVCore/Protocols/RVToneCurveOptionalData.h"

#include <QFileInfo>
#include "RVCore/RVPickedColors.h"
#include "RVCore/Protocols/RVImageProcessorProtocol.h"
#include "RVCore/Protocols/RVImageProtocol.h"
#include "RVCore/Protocols/RVLayerProtocol.h"

#include <algorithm>
#include <cmath>
#include <optional>

namespace {
QList<double> toList(const std::vector<double>& v) { return QList<double>(v.begin(), v.end()); }

// Longest stored list taken (a curve's points). A colour has its table's length; a list of picked
// colours (an empty default) holds whole triples, at most kMaxStoredColours of them.
constexpr qsizetype kMaxStoredListLength = 1024;
constexpr qsizetype kMaxStoredColours = 64;

// Booleans count as numbers, but text does not, although QVariant would convert a string such as
// "0.5".
bool isNumber(const QVariant& v)
{
    switch (v.typeId()) {
    case QMetaType::Double: case QMetaType::Float: case QMetaType::Int: case QMetaType::UInt:
    case QMetaType::LongLong: case QMetaType::ULongLong: case QMetaType::Bool:
        return true;
    default:
        return false;
    }
}

// A stored list of numbers, or nothing when it is not one or has the wrong length.
std::optional<QList<double>> storedList(const QVariant& stored, const vesk::ParamDef& def)
{
    // The exact type is tested because toList() turns an unrelated type into an empty list, which
    // would then pass as a valid stored value.
    if (stored.typeId() != QMetaType::QVariantList)
        return std::nullopt;
    const QVariantList entries = stored.toList();
    if (entries.size() > kMaxStoredListLength)
        return std::nullopt;
    if (def.kind == vesk::ParamKind::Color) {
        // With a default of 3 numbers exactly 3 are taken. With an empty default 0, 3, 6 and so on
        // up to 192 are taken, while 4 or 195 are refused.
        const bool fits = def.defaultList.empty()
                              ? entries.size() % 3 == 0 && entries.size() <= 3 * kMaxStoredColours
                              : size_t(entries.size()) == def.defaultList.size();
        if (!fits)
            return std::nullopt;
    }
    QList<double> list;
    for (const QVariant& x : entries) {
        // One bad entry rejects the whole list, since skipping it would shift the later numbers
        // into wrong places.
        if (!isNumber(x))
            return std::nullopt;
        list << x.toDouble();
    }
    return list;
}
} // namespace

RVEffectParameter::RVEffectParameter(const vesk::ParamDef& def, RVImageEffect* parent)
    : m_def(def), m_parent(parent), m_value(def.def), m_list(toList(def.defaultList)),
      m_text(QString::fromStdString(def.defaultText))
{
}

QString RVEffectParameter::identifier() const { return QString::fromStdString(m_def.id); }
QString RVEffectParameter::name() const { return QString::fromStdString(m_def.name); }
QString RVEffectParameter::groupIdentifier() const { return QString::fromStdString(m_def.group); }
RVImageEffectProtocol* RVEffectParameter::parent() const { return m_parent; }

RVEffectParameterProtocol::Kind RVEffectParameter::kind() const
{
    switch (m_def.kind) {
    case vesk::ParamKind::Scalar: return Kind::Scalar;
    case vesk::ParamKind::Integer: return Kind::Integer;
    case vesk::ParamKind::Toggle: return Kind::Toggle;
    case vesk::ParamKind::Choice: return Kind::Choice;
    case vesk::ParamKind::Color: return Kind::Color;
    case vesk::ParamKind::Curve: return Kind::Curve;
    case vesk::ParamKind::Text: return Kind::Text;
    }
    // Reached only by a kind outside the cases above, which is then presented as a scalar.
    return Kind::Scalar;
}

// Infinite and NaN input is ignored. NaN would pass through the clamp and, being unequal even to
// itself, would report a change on every call.
void RVEffectParameter::setValue(double value)
{
    if (!std::isfinite(value))
        return;
    // The table may give its limits in descending order, and std::clamp requires the lower bound
    // first.
    const double lo = std::min(m_def.min, m_def.max);
    const double hi = std::max(m_def.min, m_def.max);
    value = std::clamp(value, lo, hi);
    // Kinds other than Scalar hold whole numbers: in a range of 0 to 5, 2.6 becomes 3 and 7
    // becomes 5. Rounding precedes the comparison, so setting 2.6 again is no change.
    if (m_def.kind != vesk::ParamKind::Scalar)
        value = std::round(value);
    if (value == m_value)
        return;
    m_value = value;
    changed();
}

// Limits only what is shown. With a visible range of 0 to 100 a value of 150 is reported as 100,
// while m_value stays 150.
double RVEffectParameter::visibleValue() const
{
    const double lo = std::min(m_def.visibleMin, m_def.visibleMax);
    const double hi = std::max(m_def.visibleMin, m_def.visibleMax);
    return std::clamp(m_value, lo, hi);
}

QList<double> RVEffectParameter::discreteValues() const { return toList(m_def.discreteValues); }

QStringList RVEffectParameter::choices() const
{
    QStringList out;
    for (const auto& c : m_def.choices)
        out << QString::fromStdString(c);
    return out;
}

QString RVEffectParameter::numberFormat() const { return QString::fromStdString(m_def.numberFormat); }

QString RVEffectParameter::formattedValue() const
{
    // The table's format holds one floating conversion; anything else falls back to a plain number.
    const QString format = numberFormat();
    const double shown = m_value * m_def.numberMultiplier;
    // The argument is passed as a double, so an integer conversion such as "%d" must not reach
    // asprintf. With value 0.5 and multiplier 100, "%.1f" gives "50.0". A format with a second
    // percent sign, "%%" included, gives the plain "50".
    if (format.count(QLatin1Char('%')) == 1 && (format.contains(QLatin1Char('f')) || format.contains(QLatin1Char('g'))))
        return QString::asprintf(format.toUtf8().constData(), shown);
    return QString::number(shown);
}

QString RVEffectParameter::hiddenCondition() const { return QString::fromStdString(m_def.hiddenCondition); }

QList<QColor> RVEffectParameter::gradientColors() const
{
    QList<QColor> out;
    // Each colour is packed as 0xRRGGBB: 0xff8000 gives red 255, green 128, blue 0. Higher bits
    // are ignored.
    for (auto rgb : m_def.gradientColors)
        out << QColor::fromRgb((rgb >> 16) & 0xff, (rgb >> 8) & 0xff, rgb & 0xff);
    return out;
}

int64_t RVEffectParameter::viewControllerType() const
{
    // The control a panel shows: 0 slider, 1 checkbox, 2 pop-up, 3 colour well, 4 curve, 5 file.
    switch (m_def.kind) {
    case vesk::ParamKind::Toggle: return 1;
    case vesk::ParamKind::Choice: return 2;
    case vesk::ParamKind::Color: return 3;
    case vesk::ParamKind::Curve: return 4;
    case vesk::ParamKind::Text: return 5;
    // Scalar and Integer share the slider.
    default: return 0;
    }
}

void RVEffectParameter::setListValue(const QList<double>& values)
{
    QList<double> v;
    // A number that is not finite becomes 0 instead of being dropped, which keeps the positions of
    // the others: 1.4, NaN, 0.5 is stored as 1, 0, 0.5.
    for (double x : values)
        v << (std::isfinite(x) ? std::clamp(x, 0.0, 1.0) : 0.0);
    if (v == m_list)
        return;
    m_list = v;
    changed();
}

void RVEffectParameter::setTextValue(const QString& text)
{
    if (text == m_text)
        return;
    m_text = text;
    changed();
}

// Stores the data with its type and updates the field the engine reads from it. An invalid variant
// clears the data but leaves the list and text as they were.
void RVEffectParameter::setOptionalData(const QVariant& given, int64_t type)
{
    // Picked colours come from stored data too: only well-formed pairs, and not too many.
    const bool picks = type == kRVOptionalDataTypeMarkedPoints && m_def.kind == vesk::ParamKind::Color;
    // Picks pass through their parsed form before the comparison below, so stored and new data are
    // compared in the same form.
    const QVariant data = picks && given.isValid() ? QVariant(RVPickedColors::dataFromPicks(RVPickedColors::picksFromData(given)))
                                                   : given;
    if (type == m_optionalDataType && data == m_optionalData)
        return;
    m_optionalData = data;
    // Without data the type falls back to none, so a type never stands for data that is absent.
    m_optionalDataType = data.isValid() ? type : kRVOptionalDataTypeNone;
    if (picks && m_optionalDataType == kRVOptionalDataTypeMarkedPoints) {
        // The engine reads the colours under the points, taken from the picture as loaded. Without
        // a picture yet (a document being read) the stored colours stay.
        RVLayerProtocol* layer = m_parent ? m_parent->parent() : nullptr;
        RVImageProcessorProtocol* processor = layer ? layer->processor() : nullptr;
        const RVImagePtr picture = processor ? processor->originalCroppedLowResImage() : nullptr;
        // The list is assigned directly here, as is the text below, so that one call leads to a
        // single changed() after all fields agree.
        if (picture)
            m_list = RVPickedColors::engineList(RVPickedColors::picksFromData(m_optionalData), picture->CGImage(),
                                                processor->canvasSize());
    }
    // A file the editor chose is what the engine reads.
    if (m_def.kind == vesk::ParamKind::Text) {
        if (m_optionalDataType == kRVOptionalDataTypeFilePath)
            m_text = data.toString();
        else if (m_optionalDataType == kRVOptionalDataTypeFileInfo)
            m_text = data.toMap().value(QStringLiteral("RVParameterOptionalDataPathKey")).toString();
    }
    changed();
    RVLayerProtocol* owner = m_parent ? m_parent->parent() : nullptr;
    // The receiver gets a bare address, so the cast fixes which one is sent: that of the protocol
    // interface. The parent effect has already been told by then.
    RVEnginePost::post(RVEffectPramaDidChangeOptionalData, static_cast<const RVEffectParameterProtocol*>(this),
                       owner ? owner->processor() : nullptr);
}

// Only a flip of the flag reaches the parent, so repeated calls with the same state during a drag
// are silent.
void RVEffectParameter::setInContinuousChange(bool continuous)
{
    if (continuous == m_continuous)
        return;
    m_continuous = continuous;
    if (m_parent)
        m_parent->parameterContinuousChange(continuous);
}

bool RVEffectParameter::isDefault() const
{
    return m_value == m_def.def && m_list == toList(m_def.defaultList)
        && m_text == QString::fromStdString(m_def.defaultText) && !m_optionalData.isValid();
}

void RVEffectParameter::reset()
{
    if (isDefault())
        return;
    // The fields are written directly instead of through the setters, so the parent hears of one
    // change, not one for each field.
    m_value = m_def.def;
    m_list = toList(m_def.defaultList);
    m_text = QString::fromStdString(m_def.defaultText);
    m_optionalData = QVariant();
    m_optionalDataType = kRVOptionalDataTypeNone;
    changed();
}

QVariantMap RVEffectParameter::serialize() const
{
    QVariantMap entry{{QStringLiteral("Value"), m_value}};
    if (m_optionalData.isValid()) {
        entry.insert(QStringLiteral("OptionalDataType"), qint64(m_optionalDataType));
        entry.insert(QStringLiteral("OptionalData"), m_optionalData);
    }
    // Stored as a QVariantList because storedList() accepts no other type when the entry is read
    // back.
    if (!m_list.isEmpty()) {
        QVariantList list;
        for (double x : m_list)
            list << x;
        entry.insert(QStringLiteral("ListValue"), list);
    }
    if (!m_text.isEmpty())
        entry.insert(QStringLiteral("TextValue"), m_text);
    return entry;
}

// Brings the parameter to the stored state, whatever it held before: a missing or malformed list
// and a missing text go back to the table's defaults, and missing optional data clears the old. A
// missing number reads as 0, clamped into the range.
void RVEffectParameter::apply(const QVariantMap& entry)
{
    setValue(entry.value(QStringLiteral("Value"), 0.0).toDouble());
    const auto list = entry.contains(QStringLiteral("ListValue")) ? storedList(entry.value(QStringLiteral("ListValue")), m_def)
                                                                   : std::nullopt;
    // The list goes in before the optional data. For picked colours setOptionalData() then samples
    // the picture and replaces it, or keeps these stored colours when no picture is loaded.
    setListValue(list ? *list : toList(m_def.defaultList));
    const int64_t type = entry.value(QStringLiteral("OptionalDataType")).toLongLong();
    if (type == kRVOptionalDataTypeFileInfo) {
        // A cached file's path is taken as a plain name inside the edit's own cache folder.
        const QVariantMap info = cachedFileInfo(entry.value(QStringLiteral("OptionalData")));
        setOptionalData(info.isEmpty() ? QVariant() : QVariant(info), type);
        if (m_def.kind == vesk::ParamKind::Text) {
            // For a file reference the resolved path decides, and a stored "TextValue" is passed
            // over. When the file was not found, this call empties the text, which clearing the
            // optional data does not do.
            setTextValue(info.value(QStringLiteral("RVParameterOptionalDataPathKey")).toString());
            return;
        }
    } else {
        setOptionalData(entry.value(QStringLiteral("OptionalData")), type);
    }
    // Runs last, so a stored text wins over one that setOptionalData() took from a file path.
    setTextValue(entry.contains(QStringLiteral("TextValue")) ? entry.value(QStringLiteral("TextValue")).toString()
                                                             : QString::fromStdString(m_def.defaultText));
}

QVariantMap RVEffectParameter::cachedFileInfo(const QVariant& stored) const
{
    if (stored.typeId() != QMetaType::QVariantMap)
        return {};
    QVariantMap info = stored.toMap();
    const QString path = info.value(QStringLiteral("RVParameterOptionalDataPathKey")).toString();
    const RVLayerProtocol* layer = m_parent ? m_parent->parent() : nullptr;
    const RVHistoryManagerPtr history = layer ? layer->historyManager() : nullptr;
    if (!history || (path.isEmpty() && !info.contains(QStringLiteral("RVCachedFileNameOptionalDataKey"))))
        return info;   // nothing to resolve against: an edit without a cache keeps what it holds
    // The recorded cache name is tried first, then the last part of the path: "/old/cache/a.png"
    // is looked up as "a.png". The stored folder is not used, so an edit whose cache has moved can
    // still find its file.
    QString inCache = history->cachedResorceForName(info.value(QStringLiteral("RVCachedFileNameOptionalDataKey")).toString());
    if (inCache.isEmpty())
        inCache = history->cachedResorceForName(QFileInfo(path).fileName());
    // An empty result makes apply() clear the reference instead of keeping a path that leads
    // nowhere in the cache.
    if (inCache.isEmpty())
        return {};
    info.insert(QStringLiteral("RVParameterOptionalDataPathKey"), inCache);
    return info;
}

vesk::ParamValue RVEffectParameter::engineValue() const
{
    switch (m_def.kind) {
    case vesk::ParamKind::Curve:
        // A curve the editor wrote travels as optional data; the engine checks its form.
        if (m_optionalDataType == kRVOptionalDataTypeToneCurve) {
            std::vector<double> numbers;
            // An entry that does not convert to a number becomes 0, so the count of numbers stays
            // the same.
            for (const QVariant& x : m_optionalData.toList())
                numbers.push_back(x.toDouble());
            return numbers;
        }
        return std::vector<double>(m_list.begin(), m_list.end());
    case vesk::ParamKind::Color:
        return std::vector<double>(m_list.begin(), m_list.end());
    case vesk::ParamKind::Text:
        return m_text.toStdString();
    // Scalar, Integer, Toggle and Choice all travel as a double. setValue() has rounded the last
    // three.
    default:
        return m_value;
    }
}

// After detach() there is no parent, so setters still store their values but no effect is told.
void RVEffectParameter::changed()
{
    if (m_parent)
        m_parent->parameterDidChange(this);
}
