/*
 * Runs one TCP connection at a time and turns its events into callbacks and error texts. `Connect`
 * opens a connection with a fresh `Attempt` as its listener; the attempt holds the `Networker`,
 * which holds the connection in `_client`. `Ended` and `DropCallbacks` clear `_client`, and until
 * one of them has run, another `Connect` raises. Failure texts go through the owner's `OnError`,
 * which the constructor's handler and the attempt's own handler share.
 */
#include "net/networker.h"

#include "lua/host/lua_service.h"
#include "platform/transport/tcp_connection.h"

namespace quorlen {
namespace {

// By `StreamFailure`.
constexpr struct {
  // The failure's numeric value picks the row, so the rows keep the order of `StreamFailure`.
  const char *read, *write;
} kFailureHeadings[] = {
    {"套接字异常:", "套接字异常:"}, {"IO异常:\n\t", "IO异常:"}, {"流已关闭:\n\t", "流已关闭:"}, {"异常:\n\t", "异常:"}};

}  // namespace

// One `Connect` call, from its start to its `onClose`.
class Networker::Attempt final : public TcpListener {
 public:
  Attempt(std::shared_ptr<Networker> owner, ConnectHandler onConnected, ReadHandler onRead, Action onClose,
          const ErrorHandler& onError)
      : _owner(std::move(owner)),
        _onConnected(std::move(onConnected)),
        _onRead(std::move(onRead)),
        _onClose(std::move(onClose)) {
    if (onError) _onError = _owner->OnError.Subscribe(onError);
  }

 private:
  void Connected() override { Announce(true); }

  void ConnectFailed(const std::string& reason) override {
    _owner->Error("链接服务器异常:\n\t" + reason);
    Announce(false);
  }

  void Received(std::string_view chunk) override {
    // A failing handler costs its own chunk only: the error is reported and logged, and nothing
    // here closes the connection.
    try {
      if (_onRead) _onRead(chunk);
    } catch (const std::exception& error) {
      std::string text = std::string("处理数据异常:\n\t") + error.what();
      if (const auto* scriptError = dynamic_cast<const ScriptError*>(&error)) text += '\n' + scriptError->Trace();
      _owner->Error(text);
      Log::Write(LogType::Error, text);
    }
  }

  void ReadFailed(StreamFailure failure, const std::string& reason) override {
    _owner->Error(kFailureHeadings[static_cast<size_t>(failure)].read + reason);
  }

  void WriteFailed(StreamFailure failure, const std::string& reason) override {
    _owner->Error(kFailureHeadings[static_cast<size_t>(failure)].write + reason);
  }

  void Ended() override {
    // Cleared before `onClose` runs, so that this callback may call `Connect` again at once.
    _owner->_client = nullptr;
    _onError.Reset();
    if (!_onClose) return;
    Log::Error("主动断开了----------------------{}_{}", Log::Excerpt(_owner->Host), _owner->Port);
    LogErrors(_onClose);
  }

  void Announce(bool connected) const {
    if (_onConnected) LogErrors([&] { _onConnected(connected); });
  }

  const std::shared_ptr<Networker> _owner;
  ConnectHandler _onConnected;
  ReadHandler _onRead;
  Action _onClose;
  // Declared after `_owner` and so destroyed before it, while the event that it belongs to still
  // exists.
  Subscription _onError;
  // A callback may end the VM, and this object then lives until that callback returns.
  Subscription _vmEnding = LuaService::OnUninitBefore.Subscribe([this] {
    _onConnected = nullptr;
    _onRead = nullptr;
    _onClose = nullptr;
  });
};

Networker::Networker(std::string host, int port, const ErrorHandler& onError)
    : Host(std::move(host)), Port(port), _vmEnding(LuaService::OnUninitBefore.Subscribe([this] { DropCallbacks(); })) {
  if (onError) OnError.Add(onError);
}

void Networker::Connect(ConnectHandler onConnected, ReadHandler onRead, Action onClose, const ErrorHandler& onError) {
  if (_client) throw InvalidOperationError("the previous connection has not ended yet");
  // `_client` is set only once `Open` has returned, so if that throws, a new `Connect` is still
  // possible. A `shared_ptr` must own this object, or `shared_from_this` throws.
  _client = TcpConnection::Open(Host, Port, kMaxChunk,
                                std::make_shared<Attempt>(shared_from_this(), std::move(onConnected), std::move(onRead),
                                                          std::move(onClose), onError));
}

void Networker::Write(std::string_view message) {
  if (!IsConnected()) return Error("错误，还未链接服务器！无发送数据。");
  _client->Write(message);
}

void Networker::Close() {
  // `_client` stays set until `Ended`, so a `Connect` straight after this still raises.
  if (IsConnected()) _client->Close();
}

bool Networker::IsConnected() const { return _client && _client->IsConnected(); }

void Networker::DropCallbacks() {
  OnError.Clear();
  // Last, because the connection may be all that keeps this object alive.
  if (const auto client = std::exchange(_client, nullptr)) client->Abandon();
}

}  // namespace quorlen
