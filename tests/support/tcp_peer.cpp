/*
 * Plays the remote end of a TCP connection with one listening socket on loopback and at most one
 * accepted client. `Accept` swaps the client in, sends and receives go to it, and `Close` or
 * `Reset` drops it while the listener stays up for the next.
 */
#include "support/tcp_peer.h"

#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <utility>

#include "platform/base/errors.h"

namespace quorlen {

TcpPeer::TcpPeer(bool ipv6) : _listener(socket(ipv6 ? AF_INET6 : AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0)) {
  sockaddr_in v4{.sin_family = AF_INET, .sin_addr = {htonl(INADDR_LOOPBACK)}};
  sockaddr_in6 v6{.sin6_family = AF_INET6, .sin6_addr = in6addr_loopback};
  sockaddr* address = ipv6 ? reinterpret_cast<sockaddr*>(&v6) : reinterpret_cast<sockaddr*>(&v4);
  socklen_t size = ipv6 ? sizeof v6 : sizeof v4;
  // The address names no port, so bind picks a free one and getsockname writes it back into the
  // same struct.
  if (bind(_listener, address, size) != 0 || listen(_listener, 8) != 0 || getsockname(_listener, address, &size) != 0) {
    // A constructor that throws gets no destructor call, so the socket is closed here.
    close(_listener);
    throw IoError("cannot listen on loopback");
  }
  _port = ntohs(ipv6 ? v6.sin6_port : v4.sin_port);
}

TcpPeer::~TcpPeer() {
  Close();
  close(_listener);
}

void TcpPeer::Accept() {
  Close();
  _client = accept4(_listener, nullptr, nullptr, SOCK_CLOEXEC);
}

bool TcpPeer::Send(std::string_view bytes) const {
  return send(_client, bytes.data(), bytes.size(), MSG_NOSIGNAL) == std::ssize(bytes);
}

std::string TcpPeer::Receive() const {
  std::string bytes;
  char buffer[1 << 16];
  for (ssize_t size; (size = recv(_client, buffer, sizeof buffer, MSG_DONTWAIT)) > 0;) bytes.append(buffer, size);
  return bytes;
}

void TcpPeer::Close() {
  if (_client >= 0) close(std::exchange(_client, -1));
}

void TcpPeer::Reset() {
  // A zero linger time makes close send a reset instead of the usual orderly end.
  const linger atOnce{.l_onoff = 1, .l_linger = 0};
  setsockopt(_client, SOL_SOCKET, SO_LINGER, &atOnce, sizeof atOnce);
  Close();
}

}  // namespace quorlen
