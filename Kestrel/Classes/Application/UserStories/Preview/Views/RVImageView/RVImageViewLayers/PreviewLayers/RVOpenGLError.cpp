/*
 * Turns the codes of glGetError into error values with a domain and a localized text. Both public
 * readers go through readError(), and reading takes the pending code off the context, so an error
 * reaches just the first caller that asks.
 */
#include "RVOpenGLError.h"

#include "RVServices/RVSLocalization.h"

#include <QHash>
#include <QOpenGLContext>
#include <QOpenGLFunctions>

namespace {
unsigned readError()
{
    QOpenGLContext* context = QOpenGLContext::currentContext();
    // No current context also reads as 0, so callers cannot tell it from the absence of an error.
    return context ? context->functions()->glGetError() : 0;
}

const QHash<unsigned, QString>& descriptionKeys()
{
    static const QHash<unsigned, QString> keys{
        {1280, QStringLiteral("RVOpenGLErrorInvalidEnum")},
        {1281, QStringLiteral("RVOpenGLErrorInvalidValue")},
        {1282, QStringLiteral("RVOpenGLErrorInvalidOperation")},
        {1285, QStringLiteral("RVOpenGLErrorOutOfMemory")},
    };
    return keys;
}
} // namespace

RVOpenGLError RVOpenGLErrorForCode(unsigned readCode)
{
    RVOpenGLError error;
    error.domain = QString::fromLatin1(kRVOpenGLDomain);
    const auto& keys = descriptionKeys();
    if (auto it = keys.find(readCode); it != keys.end()) {
        error.code = readCode;
        error.localizedDescription = RVSLocalization::localizedStringForKey(it.value());
    } else {
        error.code = 1286;
        // The number goes in after the lookup, so a translation has to keep "%u" for the read code
        // to show.
        error.localizedDescription = RVSLocalization::localizedStringForKey(QStringLiteral("OpenGL code %u"))
                                         .replace(QLatin1String("%u"), QString::number(readCode));
    }
    return error;
}

std::optional<RVOpenGLError> rv_getGLError()
{
    const unsigned code = readError();
    if (code == 0)
        return std::nullopt;
    return RVOpenGLErrorForCode(code);
}

void RVAssertOnGLError()
{
    readError();
}
