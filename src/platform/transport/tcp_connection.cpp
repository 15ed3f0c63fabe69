/*
 * Runs one TCP connection on the shared `IoLoop` and turns its asio completions into calls to a
 * listener. After a successful connect, a single chain of handlers carries it: a read fills
 * `_buffer`, `Deliver` hands that out in chunks, and only then does the next read start. Each
 * handler holds the object alive. Writes go beside that chain, directly to the socket, with
 * `_unsent` for what it does not take. `Close` only clears `_connected` and closes the socket; the
 * chain's pending handler notices and reaches `End`, which tells `Ended`.
 */
#include "platform/transport/tcp_connection.h"

#include <fmt/core.h>

#include <array>
#include <boost/asio/connect.hpp>
#include <boost/asio/io_context.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/post.hpp>
#include <deque>

#include "platform/transport/io_loop.h"

namespace quorlen {
namespace {

namespace asio = boost::asio;
using asio::ip::tcp;
using ErrorCode = boost::system::error_code;

// The values are `errno` numbers, so they mean something only in the system category. End of file
// and resolver errors have categories of their own and become `Other`.
StreamFailure KindOf(const ErrorCode& error) {
  if (error.category() != boost::system::system_category()) return StreamFailure::Other;
  switch (error.value()) {
    case EPIPE:
    case EIO:
      return StreamFailure::Io;
    case EBADF:
    case ECANCELED:
      return StreamFailure::Closed;
    case ENOMEM:
    case ENOBUFS:
      return StreamFailure::Other;
    default:
      return StreamFailure::Socket;
  }
}

class Connection final : public TcpConnection, public std::enable_shared_from_this<Connection> {
 public:
  Connection(size_t maxChunk, std::shared_ptr<TcpListener> listener)
      : _maxChunk(maxChunk), _listener(std::move(listener)) {}

  void Connect(const std::string& host, int port) {
    ErrorCode error = asio::error::invalid_argument;
    tcp::resolver::results_type addresses;
    // `error` starts as invalid, so a refused host or port, such as 65536, takes the same path as
    // a failed lookup.
    if (!host.empty() && host.find('\0') == host.npos && port > 0 && port <= UINT16_MAX) {
      tcp::resolver resolver(IoLoop::Context());
      addresses = resolver.resolve(host, std::to_string(port), tcp::resolver::numeric_service, error);
    }
    const auto finish = [self = shared_from_this(), peer = fmt::format("{}:{}", host, port)](
                            const ErrorCode& outcome, const tcp::endpoint&) { self->FinishConnecting(outcome, peer); };
    // Posted, because the listener must not be called from inside `Open`.
    if (error) return asio::post(IoLoop::Context(), [finish, error] { finish(error, {}); });
    asio::async_connect(_socket, addresses, finish);
  }

  bool IsConnected() const override { return _connected; }

  void Write(std::string_view bytes) override {
    if (!_connected || bytes.empty()) return;
    _unsent.emplace_back(bytes);
    // With more than one in the queue, a `Send` is already waiting for the socket and will reach
    // this one too.
    if (_unsent.size() == 1) Send();
  }

  void Close() override {
    _connected = false;
    ErrorCode ignored;
    _socket.close(ignored);
  }

  void Abandon() override {
    Close();
    _listener = nullptr;
  }

 private:
  // The listener may abandon the connection while it is being told.
  void Tell(auto message, const auto&... arguments) {
    // The local copy keeps the listener alive through the call, even if `Abandon` clears the
    // member.
    if (const auto listener = _listener) ((*listener).*message)(arguments...);
  }

  void FinishConnecting(ErrorCode error, const std::string& peer) {
    // `Send` relies on this: a full socket must answer `would_block` and not hold up the main
    // thread.
    if (!error) _socket.non_blocking(true, error);
    if (!error) _socket.set_option(tcp::no_delay(true), error);
    if (error) {
      Tell(&TcpListener::ConnectFailed, fmt::format("{} ({})", error.message(), peer));
      return End();
    }
    _connected = true;
    Tell(&TcpListener::Connected);
    Deliver({});
  }

  // Hands out what has been read, over several frames if it must, and then reads on.
  void Deliver(std::string_view bytes) {
    // `bytes` points into `_buffer`, so no read may start before it is used up. With `_maxChunk`
    // 4096, a read of 10000 bytes arrives as 4096, 4096 and 1808. `_connected` is checked each
    // time because the listener may close during a chunk.
    while (_connected && !bytes.empty()) {
      const std::string_view chunk = bytes.substr(0, _maxChunk);
      bytes.remove_prefix(chunk.size());
      Tell(&TcpListener::Received, chunk);
      if (!IoLoop::HasTimeLeft()) {
        return asio::post(IoLoop::Context(), [self = shared_from_this(), bytes] { self->Deliver(bytes); });
      }
    }
    if (!_connected) return End();
    _socket.async_read_some(asio::buffer(_buffer), [self = shared_from_this()](const ErrorCode& error, size_t size) {
      self->FinishReading(error, size);
    });
  }

  void FinishReading(const ErrorCode& error, size_t size) {
    if (!error) return Deliver({_buffer.data(), size});
    // An orderly end by the peer, or an error that follows our own `Close`, is not a failed read.
    if (_connected && error != asio::error::eof) Tell(&TcpListener::ReadFailed, KindOf(error), error.message());
    End();
  }

  // Writes straight to the socket, so that the last words before a `Close` or a quit still go out.
  void Send() {
    while (_connected && !_unsent.empty()) {
      ErrorCode error;
      // Of 10 bytes the system may take 6; the next round then goes on from the seventh.
      _sentOfFirst += _socket.write_some(asio::buffer(_unsent.front()) + _sentOfFirst, error);
      if (error == asio::error::would_block) {
        return _socket.async_wait(tcp::socket::wait_write,
                                  [self = shared_from_this()](const ErrorCode&) { self->Send(); });
      }
      if (error) {
        // Nothing that was queued behind a torn array can make sense to the peer.
        _unsent.clear();
        _sentOfFirst = 0;
        _writeErrors.push_back(error);
        asio::post(IoLoop::Context(), [self = shared_from_this()] { self->ReportWriteErrors(); });
      } else if (_sentOfFirst == _unsent.front().size()) {
        _unsent.pop_front();
        _sentOfFirst = 0;
      }
    }
  }

  void ReportWriteErrors() {
    // Taking the list first means that each error is told once, whether `End` or the posted call
    // gets here first.
    for (const ErrorCode& error : std::exchange(_writeErrors, {})) {
      Tell(&TcpListener::WriteFailed, KindOf(error), error.message());
    }
  }

  void End() {
    Close();
    // However many arrays are left, they count as one failure, of kind `Closed`. It must be told
    // before `Ended`.
    if (!std::exchange(_unsent, {}).empty()) _writeErrors.push_back(asio::error::operation_aborted);
    ReportWriteErrors();
    Tell(&TcpListener::Ended);
    _listener = nullptr;
  }

  const size_t _maxChunk;
  std::shared_ptr<TcpListener> _listener;
  tcp::socket _socket{IoLoop::Context()};
  bool _connected = false;
  std::array<char, 64 << 10> _buffer;
  std::deque<std::string> _unsent;
  size_t _sentOfFirst = 0;
  std::vector<ErrorCode> _writeErrors;  // that the listener has yet to hear of
};

}  // namespace

std::shared_ptr<TcpConnection> TcpConnection::Open(const std::string& host, int port, size_t maxChunk,
                                                   std::shared_ptr<TcpListener> listener) {
  const auto connection = std::make_shared<Connection>(maxChunk, std::move(listener));
  connection->Connect(host, port);
  return connection;
}

}  // namespace quorlen
