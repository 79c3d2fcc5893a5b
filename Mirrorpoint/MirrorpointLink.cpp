/*
 * Splits request lines, converts values to and from their text on the link, and asks the kernel
 * who is at the other end of a socket. It keeps no state. The parse functions report malformed
 * text as nullopt, so a caller can tell it from a valid value.
 */
#include "MirrorpointLink.h"

#include <QStringList>

#include <cmath>

#include <sys/socket.h>

namespace MirrorpointLink {

QString serverName(qint64 helperPid)
{
    return QStringLiteral("ZK4N7R2WQ8.com.corvane.varion.mirrorpoint.%1").arg(helperPid);
}

std::optional<uid_t> peerUid(int socketDescriptor)
{
    struct ucred credentials {};
    socklen_t length = sizeof credentials;
    // The length check rejects an answer that did not fill the whole struct.
    if (socketDescriptor < 0 || getsockopt(socketDescriptor, SOL_SOCKET, SO_PEERCRED, &credentials, &length) != 0
        || length != sizeof credentials)
        return std::nullopt;
    return credentials.uid;
}

bool peerIsUser(int socketDescriptor, uid_t expectedUid)
{
    const std::optional<uid_t> uid = peerUid(socketDescriptor);
    return uid && *uid == expectedUid;
}

Request parseRequest(const QString& line)
{
    const QString trimmed = line.trimmed();
    const qsizetype space = trimmed.indexOf(QLatin1Char(' '));
    // A line without a space is all name; "setOffset 3 4" gives the name "setOffset" and the
    // argument "3 4".
    if (space < 0)
        return {trimmed, {}};
    return {trimmed.left(space), trimmed.mid(space + 1).trimmed()};
}

QString boolText(bool value) { return value ? QStringLiteral("1") : QStringLiteral("0"); }

// 17 significant digits let a double survive the trip through text unchanged.
QString pointText(QPointF point) { return QStringLiteral("%1 %2").arg(point.x(), 0, 'g', 17).arg(point.y(), 0, 'g', 17); }

std::optional<bool> parseBool(const QString& text)
{
    if (text == QLatin1String("1"))
        return true;
    if (text == QLatin1String("0"))
        return false;
    return std::nullopt;
}

std::optional<QPointF> parsePoint(const QString& text)
{
    const QStringList parts = text.split(QLatin1Char(' '), Qt::SkipEmptyParts);
    if (parts.size() != 2)
        return std::nullopt;
    bool okX = false, okY = false;
    const double x = parts[0].toDouble(&okX), y = parts[1].toDouble(&okY);
    // Screen coordinates: finite, and far inside the range of the window system's integers.
    constexpr double kFarthest = 1e6;
    // Written as !(a <= b) because every comparison with NaN is false, so NaN is refused along
    // with infinities.
    if (!okX || !okY || !(std::abs(x) <= kFarthest) || !(std::abs(y) <= kFarthest))
        return std::nullopt;
    return QPointF(x, y);
}

} // namespace MirrorpointLink
