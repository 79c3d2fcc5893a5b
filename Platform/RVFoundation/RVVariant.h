#pragma once
// Type tests for values read from property lists, where a wrong type must read as "missing".
#include <QVariant>

// Integers, reals and (unless refused) booleans: the property-list kinds that hold a number.
inline bool RVVariantIsNumber(const QVariant& value, bool acceptBool = true)
{
    switch (value.typeId()) {
    case QMetaType::Bool:
        return acceptBool;
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Double:
    case QMetaType::Float:
        return true;
    default:
        return false;
    }
}
