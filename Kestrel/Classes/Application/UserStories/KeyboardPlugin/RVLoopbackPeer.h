#pragma once
// Who is at the other end of a loopback TCP connection. A local socket would answer with its
// peer's credentials; a TCP socket has none, so the kernel's socket table (sock_diag) is asked
// which user owns the peer's end. Only a connection from this machine's loopback whose peer
// belongs to the user running the editor may drive it.
#include <sys/types.h>

#include <optional>

class QTcpSocket;

namespace RVLoopbackPeer {

// The user owning the peer's socket of a connected IPv4 loopback connection; none when the
// connection is not one or the table does not tell.
std::optional<uid_t> ownerOf(const QTcpSocket& connection);
// The peer is on loopback and belongs to this process's user.
bool isThisUser(const QTcpSocket& connection);

} // namespace RVLoopbackPeer
