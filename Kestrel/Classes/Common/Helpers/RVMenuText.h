#pragma once
// Texts for menu items and buttons, which read "&" as the mark of a shortcut letter: "Clone & Stamp"
// would show as "Clone _Stamp". The text shown keeps its ampersand.
#include <QString>

namespace RVMenuText {

inline QString plain(const QString& text)
{
    return QString(text).replace(QLatin1Char('&'), QStringLiteral("&&"));
}

} // namespace RVMenuText
