#pragma once

#include <memory>
#include <optional>
#include <string>

#include "platform/base/callback.h"

namespace quorlen {

// One connection of a WebSocket client. Main thread only. It lives on while it is connected, held or not.
class WebSocket {
 public:
  struct Response {
    int status;
    std::string message;
  };

  // Called in a later frame, never from inside a call of this class. A connection that the other side ends, or that
  // fails, has `closed` or `failed` called, once.
  struct Handlers {
    Action opened;
    Callback<void(const std::string& text)> received;
    // Also when this side ends the connection because the other sent a frame that breaks the protocol: `code` is then
    // the one it closed with, and `reason` says what was wrong.
    Callback<void(int code, const std::string& reason)> closed;
    // `response` is the server's answer when it refused the upgrade.
    Callback<void(const std::string& error, const std::optional<Response>& response)> failed;
  };

  // Starts to connect to "ws://host[:port][/path]".
  static std::shared_ptr<WebSocket> Open(const std::string& url, Handlers handlers);
  virtual ~WebSocket() = default;

  // False from the moment either side starts to end the connection.
  virtual bool IsOpen() const = 0;
  // One text frame, after those sent before. Raises unless it is open.
  virtual void Send(std::string text) = 0;
  // Drops the handlers, and closes after the frames already sent. At shutdown that is given a moment to finish.
  virtual void Close() = 0;
};

}  // namespace quorlen
