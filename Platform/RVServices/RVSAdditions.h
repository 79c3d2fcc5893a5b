#pragma once
// Small helpers on values: casts, emptiness, trimming, colours from hexadecimal strings.
#include <QColor>
#include <QString>
#include <QVariant>

#include <memory>

// The object when it is a T, else null.
template <class T, class U>
T* castTo(U* object)
{
    return dynamic_cast<T*>(object);
}
template <class T, class U>
std::shared_ptr<T> castTo(const std::shared_ptr<U>& object)
{
    return std::dynamic_pointer_cast<T>(object);
}

// Null, empty text, an empty list or an empty dictionary.
bool isEmpty(const QVariant& value);
inline bool isEmpty(const QString& text)
{
    return text.isEmpty();
}
// Without white space and line ends at either end.
inline QString trim(const QString& text)
{
    return text.trimmed();
}

// "#RRGGBB", "RRGGBB", "#RRGGBBAA" or "RRGGBBAA" (upper or lower case, spaces around allowed);
// an invalid colour for anything else.
QColor rvColorWithHEXString(const QString& hex);
QColor rvColorWithHEXString(const QString& hex, double alpha);
// From 0-255 components; values outside are clamped.
QColor rvColorWithRGB(int red, int green, int blue, double alpha = 1.0);
