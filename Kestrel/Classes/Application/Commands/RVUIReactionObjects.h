#pragma once
// How the commands read the object passed with a mark: a number (taken with single precision), a
// size, the sender widget or a parameter dictionary. Anything else gives the command's default.
#include <QSizeF>
#include <QString>
#include <QVariant>
#include <QWidget>

#include <optional>

namespace RVUIReactionObjects {

inline bool isNumber(const QVariant& object)
{
    switch (object.typeId()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Double:
    case QMetaType::Float:
    case QMetaType::Short:
    case QMetaType::UShort:
        return true;
    default:
        return false;
    }
}

inline double numberOr(const QVariant& object, double fallback)
{
    return isNumber(object) ? double(object.toFloat()) : fallback;
}

inline QSizeF sizeOr(const QVariant& object, const QSizeF& fallback)
{
    if (object.typeId() == QMetaType::QSizeF || object.typeId() == QMetaType::QSize)
        return object.toSizeF();
    return fallback;
}

inline QWidget* widgetOf(const QVariant& object)
{
    return qobject_cast<QWidget*>(object.value<QObject*>());
}

struct ParameterIdentifiers {
    QString parameterID;
    QString effectID;
};

// A dictionary with "parameterID" and "effectID".
inline std::optional<ParameterIdentifiers> parameterOf(const QVariant& object)
{
    if (object.typeId() != QMetaType::QVariantMap)
        return std::nullopt;
    const QVariantMap map = object.toMap();
    return ParameterIdentifiers{map.value(QStringLiteral("parameterID")).toString(),
                                map.value(QStringLiteral("effectID")).toString()};
}

} // namespace RVUIReactionObjects
