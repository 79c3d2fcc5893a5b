#pragma once
// An error of the 500px client: a domain (one of the constants), a code, a text for the user and,
// when one error stands for another, the error it replaced.
#include <QString>
#include <QUrl>

#include <memory>

struct RVRequestError {
    QString domain;
    qint64 code = 0;
    QString localizedDescription;
    QUrl url;                                        // the request's URL, when the service answered
    std::shared_ptr<const RVRequestError> underlying;

    // "domain code: text", for logs and alerts; never holds a token or a password.
    QString description() const;
};

using RVRequestErrorPtr = std::shared_ptr<const RVRequestError>;

RVRequestErrorPtr makeRequestError(const QString& domain, qint64 code, const QString& text, const QUrl& url = {});
