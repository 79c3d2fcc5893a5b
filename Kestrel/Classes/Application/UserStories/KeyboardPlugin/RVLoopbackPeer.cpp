/*
 * Finds the user behind a loopback connection by asking the kernel over a netlink socket. ownerOf
 * checks that the connection is connected IPv4 loopback, sends one request naming the peer's
 * socket, and takes the user id from a reply that matches it. Every failure on the way gives no
 * owner, and isThisUser treats that as a refusal.
 */
#include "RVLoopbackPeer.h"

#include <QHostAddress>
#include <QTcpSocket>

#include <linux/inet_diag.h>
#include <linux/netlink.h>
#include <linux/sock_diag.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <sys/time.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace {

// Closes the netlink socket however the lookup ends.
struct Descriptor {
    int fd = -1;
    ~Descriptor()
    {
        if (fd >= 0)
            ::close(fd);
    }
};

} // namespace

std::optional<uid_t> RVLoopbackPeer::ownerOf(const QTcpSocket& connection)
{
    bool peerIsIPv4 = false, localIsIPv4 = false;
    const quint32 peer = connection.peerAddress().toIPv4Address(&peerIsIPv4);
    const quint32 local = connection.localAddress().toIPv4Address(&localIsIPv4);
    if (connection.state() != QAbstractSocket::ConnectedState || !peerIsIPv4 || !localIsIPv4
        || !connection.peerAddress().isLoopback())
        return std::nullopt;

    Descriptor table{::socket(AF_NETLINK, SOCK_DGRAM | SOCK_CLOEXEC, NETLINK_SOCK_DIAG)};
    if (table.fd < 0)
        return std::nullopt;
    // The caller is blocked during the lookup, so the wait for a reply is limited to one second.
    const timeval patience{1, 0};
    ::setsockopt(table.fd, SOL_SOCKET, SO_RCVTIMEO, &patience, sizeof patience);

    // The peer's socket is the one whose own end is the peer's address and port.
    struct {
        // The request has to follow the header directly, as the kernel reads both as one message;
        // nlmsg_len covers the two together.
        nlmsghdr header;
        inet_diag_req_v2 request;
    } ask{};
    ask.header.nlmsg_len = sizeof ask;
    ask.header.nlmsg_type = SOCK_DIAG_BY_FAMILY;
    ask.header.nlmsg_flags = NLM_F_REQUEST;
    ask.request.sdiag_family = AF_INET;
    ask.request.sdiag_protocol = IPPROTO_TCP;
    ask.request.idiag_states = ~0u;
    // Source and destination are seen from the peer. If the editor listens on 9000 and the client
    // uses port 50514, the source is 50514 and the destination 9000. Qt gives host byte order and
    // the table uses network order, hence the conversions.
    ask.request.id.idiag_sport = htons(connection.peerPort());
    ask.request.id.idiag_dport = htons(connection.localPort());
    ask.request.id.idiag_src[0] = htonl(peer);
    ask.request.id.idiag_dst[0] = htonl(local);
    // No cookie is known for the peer's socket, so the kernel is told to match on addresses and
    // ports alone.
    ask.request.id.idiag_cookie[0] = INET_DIAG_NOCOOKIE;
    ask.request.id.idiag_cookie[1] = INET_DIAG_NOCOOKIE;
    sockaddr_nl kernel{};
    kernel.nl_family = AF_NETLINK;
    if (::sendto(table.fd, &ask, sizeof ask, 0, reinterpret_cast<const sockaddr*>(&kernel), sizeof kernel) < 0)
        return std::nullopt;

    // The buffer is read through nlmsghdr pointers and needs that type's alignment.
    alignas(nlmsghdr) char answer[8192];
    ssize_t length = 0;
    // Only a signal's interruption repeats the read; a timeout ends the loop with an error.
    do
        length = ::recv(table.fd, answer, sizeof answer, 0);
    while (length < 0 && errno == EINTR);
    if (length <= 0)
        return std::nullopt;
    int remaining = int(length);
    for (auto* message = reinterpret_cast<nlmsghdr*>(answer); NLMSG_OK(message, remaining);
         message = NLMSG_NEXT(message, remaining)) {
        // An error reply, such as the one for a socket not found, has another type and ends the
        // lookup without an owner.
        if (message->nlmsg_type != SOCK_DIAG_BY_FAMILY || message->nlmsg_len < NLMSG_LENGTH(sizeof(inet_diag_msg)))
            return std::nullopt;
        const auto* found = static_cast<const inet_diag_msg*>(NLMSG_DATA(message));
        // The kernel answers for exactly the socket asked about; anything else is not trusted.
        if (found->idiag_family != AF_INET || found->id.idiag_sport != ask.request.id.idiag_sport
            || found->id.idiag_dport != ask.request.id.idiag_dport || found->id.idiag_src[0] != ask.request.id.idiag_src[0]
            || found->id.idiag_dst[0] != ask.request.id.idiag_dst[0])
            return std::nullopt;
        return uid_t(found->idiag_uid);
    }
    return std::nullopt;
}

bool RVLoopbackPeer::isThisUser(const QTcpSocket& connection)
{
    const std::optional<uid_t> owner = ownerOf(connection);
    // The optional is tested for presence, so user id 0 still counts as a known owner.
    return owner && *owner == ::geteuid();
}
