/*
 * Turns an errno value into a sentence for the user, with localized wording for two disk
 * conditions and the C library's text for other nonzero codes.
 */
#include "RVServices/RVSystemErrorText.h"

#include "RVServices/RVSLocalization.h"

#include <cerrno>
#include <cstring>

namespace RVSystemErrorText {

QString describe(int errnoValue)
{
    switch (errnoValue) {
    case 0:
        return {};
    case ENOSPC:
        return RVSLocalization::localizedStringForKey(QStringLiteral("The disk is full."));
    case EDQUOT:
        return RVSLocalization::localizedStringForKey(QStringLiteral("The disk quota is used up."));
    default: {
        char buffer[256] = {};
        // The GNU strerror_r answers a text that need not be in the buffer.
        const char* text = strerror_r(errnoValue, buffer, sizeof buffer);
        QString message = QString::fromLocal8Bit(text ? text : buffer);
        // The system's texts usually lack a full stop; adding one matches the fixed sentences
        // above.
        if (!message.endsWith(QLatin1Char('.')))
            message += QLatin1Char('.');
        return message;
    }
    }
}

} // namespace RVSystemErrorText
