#pragma once

#include <string>
#include <string_view>

namespace quorlen {

// The far end of a TCP connection, on a free loopback port. Its calls block, apart from `Receive`.
class TcpPeer {
 public:
  // Raises when the machine has no such loopback address.
  explicit TcpPeer(bool ipv6 = false);
  TcpPeer(const TcpPeer&) = delete;
  ~TcpPeer();

  int Port() const { return _port; }
  // Takes the next client, in place of the last.
  void Accept();
  // False once the client has gone.
  bool Send(std::string_view bytes) const;
  // What has arrived so far.
  std::string Receive() const;
  void Close();
  void Reset();

 private:
  int _listener;
  int _client = -1;
  int _port;
};

}  // namespace quorlen
