#pragma once
// A failure whose text is for the user as it stands: a caller that reports a failure shows it
// without naming its own step or libvips' domain before it.
#include <QString>

#include <vips/vips8>

#include <string>

namespace vesk {

class ReadableFailure : public vips::VError {
public:
    explicit ReadableFailure(const QString& text) : vips::VError(text.toStdString()) {}
};

// "what: libvips' text", or a ReadableFailure's own text.
inline QString failureText(const char* what, const vips::VError& e)
{
    if (dynamic_cast<const ReadableFailure*>(&e))
        return QString::fromUtf8(e.what());
    return QStringLiteral("%1: %2").arg(QLatin1String(what), QString::fromUtf8(e.what()).trimmed());
}

} // namespace vesk
