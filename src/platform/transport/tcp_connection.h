#pragma once

#include <memory>
#include <string>
#include <string_view>

namespace quorlen {

enum class StreamFailure { Socket, Io, Closed, Other };

// Hears what happens to a connection: on the main thread, in `Phase::Io`, and never from inside one of the connection's
// own calls. Its functions must not raise.
class TcpListener {
 public:
  virtual ~TcpListener() = default;

  // One of these two comes first, and `Ended` last.
  virtual void Connected() = 0;
  virtual void ConnectFailed(const std::string& reason) = 0;
  virtual void Received(std::string_view chunk) = 0;
  // A failed read ends the connection. A failed write does not.
  virtual void ReadFailed(StreamFailure failure, const std::string& reason) = 0;
  virtual void WriteFailed(StreamFailure failure, const std::string& reason) = 0;
  virtual void Ended() = 0;
};

// One TCP connection, with Nagle's algorithm off and no idle time-out. It keeps itself and its listener alive until it
// has ended.
class TcpConnection {
 public:
  // Resolves `host` before it returns, and then tries its addresses in order. No chunk is longer than `maxChunk`.
  static std::shared_ptr<TcpConnection> Open(const std::string& host, int port, size_t maxChunk,
                                             std::shared_ptr<TcpListener> listener);
  virtual ~TcpConnection() = default;

  virtual bool IsConnected() const = 0;
  // Each array goes out whole, in call order. What the system does not take at once is queued.
  virtual void Write(std::string_view bytes) = 0;
  // Closes at once, and `Ended` follows. Bytes still queued count as a failed write.
  virtual void Close() = 0;
  // Closes, and lets go of the listener without another word to it.
  virtual void Abandon() = 0;
};

}  // namespace quorlen
