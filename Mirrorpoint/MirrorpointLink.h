#pragma once
// The link between the editor and its Mirrorpoint helper: a local socket in the abstract
// namespace named after the helper's process id, one text line per request and one per answer.
// Only a peer of the helper's own user is served (checked with SO_PEERCRED).
//
// Requests: "terminate", "isHidden", "setHidden 0|1", "parentPid", "setParentPid <pid>",
// "isFrozen", "setFrozen 0|1", "offset", "setOffset <x> <y>", "frozenPosition",
// "setFrozenPosition <x> <y>". Setters answer "ok", getters their value, anything else "error".
#include <QPointF>
#include <QString>

#include <optional>
#include <sys/types.h>

namespace MirrorpointLink {

inline const QString kAnnouncement = QStringLiteral("MirrorpointAppDidFinishLaunching");
inline const QString kParentPidOption = QStringLiteral("--parent-pid");

// "ZK4N7R2WQ8.<service>.<pid>", the helper's server name.
QString serverName(qint64 helperPid);

// The uid of the process at the other end of a connected local socket.
std::optional<uid_t> peerUid(int socketDescriptor);
// Whether the peer of `socketDescriptor` runs as `expectedUid`; false when it cannot be told.
bool peerIsUser(int socketDescriptor, uid_t expectedUid);

struct Request {
    QString name;
    QString argument;   // the rest of the line
};
Request parseRequest(const QString& line);
QString boolText(bool value);
QString pointText(QPointF point);
std::optional<bool> parseBool(const QString& text);
std::optional<QPointF> parsePoint(const QString& text);

} // namespace MirrorpointLink
