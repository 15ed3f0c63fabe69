#include "platform/transport/web_socket.h"

#include <algorithm>
#include <boost/asio/append.hpp>
#include <boost/asio/connect.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/post.hpp>
#include <boost/beast/core/buffers_to_string.hpp>
#include <boost/beast/core/flat_buffer.hpp>
#include <boost/beast/websocket/stream.hpp>
#include <chrono>
#include <deque>

#include "platform/base/text.h"
#include "platform/engine/engine.h"
#include "platform/transport/io_loop.h"

namespace quorlen {
namespace {

namespace asio = boost::asio;
namespace websocket = boost::beast::websocket;
using ErrorCode = boost::system::error_code;
using Tcp = asio::ip::tcp;

// A socket that this side ends at once when the connection ends, where it would otherwise wait for the peer to end its
// side first: a peer that never does would hold the connection half closed for as long as the closing may take, and
// with it the reason why it ended.
class Socket : public Tcp::socket {
 public:
  using Tcp::socket::basic_stream_socket;
};

template <class Handler>
void async_teardown(boost::beast::role_type, Socket& socket, Handler&& handler) {
  ErrorCode ignored;
  socket.shutdown(Tcp::socket::shutdown_both, ignored);
  socket.close(ignored);
  asio::post(socket.get_executor(), asio::append(std::forward<Handler>(handler), ErrorCode()));
}

// The code that this side closes with when the peer breaks the protocol, or none for any other error.
std::optional<websocket::close_code> CodeOfViolation(const ErrorCode& error) {
  if (error == websocket::error::message_too_big) return websocket::close_code::too_big;
  if (error == websocket::error::bad_frame_payload) return websocket::close_code::bad_payload;
  if (error == websocket::condition::protocol_violation) return websocket::close_code::protocol_error;
  return {};
}

struct Address {
  std::string authority, host, port, target;
};

std::optional<Address> ParseAddress(std::string_view url) {
  constexpr std::string_view kScheme = "ws://";
  // A blank or a line break would let the address write the rest of the request.
  if (!url.starts_with(kScheme) || std::ranges::any_of(url, [](unsigned char c) { return c <= ' '; })) return {};
  url.remove_prefix(kScheme.size());
  const std::string authority(url.substr(0, url.find('/')));
  const std::vector<std::string> parts = Split(authority, ':');
  const int port = parts.size() == 1 ? 80 : TryParseInt(parts[1]).value_or(0);
  if (parts.size() > 2 || parts[0].empty() || port < 1 || port > 65535) return {};
  url.remove_prefix(authority.size());
  return Address{authority, parts[0], std::to_string(port), url.empty() ? "/" : std::string(url)};
}

// Connections that have been closed and have not yet said so to their peer.
int closingCount = 0;

// The frames have ended, and a farewell must still get out.
void FinishClosing() {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(1);
  IoLoop::Context().restart();
  while (closingCount > 0 && IoLoop::Context().run_one_until(deadline) > 0) continue;
}

class Connection final : public WebSocket, public std::enable_shared_from_this<Connection> {
 public:
  explicit Connection(Handlers handlers) : _handlers(std::move(handlers)) {}

  void Connect(const std::string& url) {
    const std::optional<Address> address = ParseAddress(url);
    ErrorCode error = asio::error::invalid_argument;
    Tcp::resolver::results_type endpoints;
    if (address) endpoints = Tcp::resolver(IoLoop::Context()).resolve(address->host, address->port, error);
    if (error) return asio::post(IoLoop::Context(), [self = shared_from_this(), error] { self->End(error); });
    asio::async_connect(_stream.next_layer(), endpoints, Then([this, address] { Upgrade(*address); }));
  }

  // The stream stops being open as soon as it fails the connection, before it has said so.
  bool IsOpen() const override { return _state == State::Open && _stream.is_open(); }

  void Send(std::string text) override {
    if (!IsOpen()) throw InvalidOperationError("the WebSocket is not open");
    _outgoing.push_back(std::move(text));
    if (_outgoing.size() == 1) WriteNext();
  }

  void Close() override {
    static const Subscription atShutdown = Engine::On(Phase::Shutdown).Subscribe(&FinishClosing);
    _handlers = {};
    if (_state == State::Opening) End({});
    if (!IsOpen()) return;
    _state = State::Closing;
    ++closingCount;
    if (_outgoing.empty()) WriteNext();
  }

 private:
  enum class State { Opening, Open, Closing, Ended };

  // The completion of a step: it keeps the connection alive, and goes on with `next` unless the step failed.
  struct Step {
    void operator()(const ErrorCode& error, const auto&...) const {
      if (error) return self->End(error);
      if (self->_state != State::Ended) next();
    }
    std::shared_ptr<Connection> self;
    Action next;
  };
  Step Then(Action next) { return {shared_from_this(), std::move(next)}; }

  void Upgrade(const Address& address) {
    ErrorCode ignored;
    _stream.next_layer().set_option(Tcp::no_delay(true), ignored);
    _stream.set_option(websocket::stream_base::timeout::suggested(boost::beast::role_type::client));
    _stream.auto_fragment(false);
    _stream.async_handshake(_response, address.authority, address.target, Then([this] {
                              _state = State::Open;
                              ReadNext();
                              if (_handlers.opened) _handlers.opened();
                            }));
  }

  void ReadNext() {
    _stream.async_read(_incoming, Then([this] {
                         const bool isText = _stream.got_text();
                         const std::string text = boost::beast::buffers_to_string(_incoming.data());
                         _incoming.clear();
                         ReadNext();
                         if (isText && _handlers.received) _handlers.received(text);
                       }));
  }

  void WriteNext() {
    if (!_outgoing.empty()) {
      _stream.async_write(asio::buffer(_outgoing.front()), Then([this] {
                            _outgoing.pop_front();
                            WriteNext();
                          }));
    } else if (_state == State::Closing) {
      _stream.async_close(websocket::close_code::normal, Then([this] { End({}); }));
    }
  }

  void End(const ErrorCode& error) {
    if (std::exchange(_state, State::Ended) == State::Closing) --closingCount;
    ErrorCode ignored;
    _stream.next_layer().close(ignored);
    const Handlers handlers = std::exchange(_handlers, {});
    if (const websocket::close_reason& reason = _stream.reason(); reason || error == websocket::error::closed) {
      if (handlers.closed) handlers.closed(reason.code, {reason.reason.data(), reason.reason.size()});
    } else if (const std::optional<websocket::close_code> code = CodeOfViolation(error)) {
      if (handlers.closed) handlers.closed(*code, error.message());
    } else if (handlers.failed) {
      std::optional<Response> response;
      if (error == websocket::error::upgrade_declined) {
        response = {static_cast<int>(_response.result_int()), std::string(_response.reason())};
      }
      handlers.failed(error.message(), response);
    }
  }

  Handlers _handlers;
  State _state = State::Opening;
  websocket::stream<Socket, false> _stream{IoLoop::Context()};
  websocket::response_type _response;
  boost::beast::flat_buffer _incoming;
  std::deque<std::string> _outgoing;  // the first is being written
};

}  // namespace

std::shared_ptr<WebSocket> WebSocket::Open(const std::string& url, Handlers handlers) {
  const auto connection = std::make_shared<Connection>(std::move(handlers));
  connection->Connect(url);
  return connection;
}

}  // namespace quorlen
