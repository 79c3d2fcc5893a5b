#include "RV500px/API/RVRequestError.h"

QString RVRequestError::description() const
{
    QString text = QStringLiteral("%1 %2").arg(domain).arg(code);
    if (!localizedDescription.isEmpty())
        text += QStringLiteral(": ") + localizedDescription;
    return text;
}

RVRequestErrorPtr makeRequestError(const QString& domain, qint64 code, const QString& text, const QUrl& url)
{
    auto error = std::make_shared<RVRequestError>();
    error->domain = domain;
    error->code = code;
    error->localizedDescription = text;
    error->url = url;
    return error;
}
