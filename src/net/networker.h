#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "platform/base/event.h"

namespace quorlen {

class TcpConnection;

// The connection to the game server. It carries bytes only: framing and any handshake are the scripts' work. Every
// callback runs on the main thread. A connection keeps its `Networker` alive, and is cut when the main VM ends.
class Networker : public std::enable_shared_from_this<Networker> {
 public:
  using ErrorHandler = Callback<void(const std::string&)>;
  using ConnectHandler = Callback<void(bool connected)>;
  using ReadHandler = Callback<void(std::string_view chunk)>;

  static constexpr size_t kMaxChunk = 1024;

  Networker(std::string host, int port, const ErrorHandler& onError = nullptr);

  // Blocks while it resolves the host. Every attempt gives `onConnected` and ends with `onClose`, and `onError` is on
  // `OnError` in between. Raises while the previous attempt has not ended.
  void Connect(ConnectHandler onConnected, ReadHandler onRead, Action onClose, const ErrorHandler& onError = nullptr);
  // Each message goes out whole, in call order.
  void Write(std::string_view message);
  // Does nothing unless connected. `onClose` follows later.
  void Close();
  bool IsConnected() const;

  const std::string Host;
  const int Port;
  Event<const std::string&> OnError;

 private:
  class Attempt;

  void Error(const std::string& text) const { OnError.RaiseLogged(text); }
  void DropCallbacks();

  std::shared_ptr<TcpConnection> _client;
  Subscription _vmEnding;
};

}  // namespace quorlen
