/*
 * Runs an HTTP exchange by stepping a libcurl multi handle in a loop on the calling thread.
 * `Http::Send` moves that to a background thread and reports through the call; `Perform` collects
 * the body by way of `Stream`, which builds the `Transfer`. Connections can outlive a transfer,
 * because its session is borrowed from a shared pool and handed back by the destructor. Failures,
 * those of the receiver included, leave `Run` as exceptions.
 */
#include "platform/transport/http.h"

#include <curl/curl.h>
#include <fmt/core.h>

#include <chrono>
#include <cstdlib>
#include <mutex>
#include <vector>

#include "platform/base/text.h"
#include "platform/engine/engine.h"
#include "platform/transport/background_io.h"

namespace quorlen {
namespace {

using WallClock = std::chrono::steady_clock;

constexpr const char* kTimedOut = "the request timed out";
constexpr const char* kCancelled = "the request was cancelled";

double SecondsSince(WallClock::time_point then) {
  return std::chrono::duration<double>(WallClock::now() - then).count();
}

struct CloseSession {
  void operator()(CURLM* multi) const { curl_multi_cleanup(multi); }
};
// A set of open connections, used by one transfer at a time and kept for the next.
using Session = std::unique_ptr<CURLM, CloseSession>;

class Sessions {
 public:
  Sessions() {
    Engine::On(Phase::Release).Add([this] {
      const std::lock_guard lock(_lock);
      _idle.clear();
    });
  }

  Session Take() {
    const std::lock_guard lock(_lock);
    [[maybe_unused]] static const CURLcode started = curl_global_init(CURL_GLOBAL_DEFAULT);
    if (_idle.empty()) return Session(curl_multi_init());
    Session session = std::move(_idle.back());
    _idle.pop_back();
    return session;
  }

  // With 20 sessions idle already, this one is closed along with its connections.
  void Return(Session session) {
    constexpr size_t kMaxIdle = 20;
    const std::lock_guard lock(_lock);
    if (_idle.size() < kMaxIdle) _idle.push_back(std::move(session));
  }

 private:
  std::mutex _lock;
  std::vector<Session> _idle;
};

Sessions& sessions = *new Sessions;

class Transfer {
 public:
  Transfer(const HttpRequest& request, const Http::Receiver& receiver) : _request(request), _receiver(receiver) {}
  Transfer(const Transfer&) = delete;
  // The order matters: the easy handle leaves the session before it is freed, the header list goes
  // after the handle that points to it, and the session is returned last, so that the next
  // transfer never finds this one attached. This also cleans up when `Run` throws halfway.
  ~Transfer() {
    curl_multi_remove_handle(_session.get(), _easy);
    curl_easy_cleanup(_easy);
    curl_slist_free_all(_headers);
    if (_session) sessions.Return(std::move(_session));
  }

  int Run(const std::stop_token& stop) {
    if (!_session || !_easy) throw IoError("the HTTP client cannot be started");
    Configure();
    const CURLcode result = Drive(stop);
    // Checked first, since libcurl reports a throwing receiver as a mere write error.
    if (_receiverError) std::rethrow_exception(_receiverError);
    if (result == CURLE_HTTP_RETURNED_ERROR) throw IoError(fmt::format("HTTP status {}", Status()));
    if (result != CURLE_OK) throw IoError(*_errorText ? _errorText : curl_easy_strerror(result));
    return Status();
  }

 private:
  void Configure() {
    // `curl_easy_setopt` is variadic and converts nothing, so plain numbers must arrive as `long`,
    // hence `20L`.
    const auto set = [this](CURLoption option, auto value) { curl_easy_setopt(_easy, option, value); };
    set(CURLOPT_URL, _request.url.c_str());
    set(CURLOPT_PROTOCOLS_STR, "http,https");
    set(CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    set(CURLOPT_FOLLOWLOCATION, long{_request.followRedirects});
    set(CURLOPT_MAXREDIRS, 20L);
    set(CURLOPT_FAILONERROR, 1L);
    set(CURLOPT_NOSIGNAL, 1L);
    set(CURLOPT_BUFFERSIZE, 128L << 10);
    set(CURLOPT_ERRORBUFFER, _errorText);
    set(CURLOPT_WRITEFUNCTION, &Transfer::Receive);
    set(CURLOPT_WRITEDATA, this);
    if (const char* authorities = std::getenv("SSL_CERT_FILE")) set(CURLOPT_CAINFO, authorities);
    // An offset of 500 gives "500-", from there to the end. libcurl copies this temporary string,
    // but not the body below, which must outlive the transfer.
    if (_request.offset > 0) set(CURLOPT_RANGE, fmt::format("{}-", _request.offset).c_str());
    if (!_request.keepAlive) {
      set(CURLOPT_FORBID_REUSE, 1L);
      AddHeader("Connection: close");
    }
    if (_request.body) {
      set(CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(_request.body->size()));
      set(CURLOPT_POSTFIELDS, _request.body->data());
      // A header without a value is one that libcurl leaves out.
      AddHeader("Content-Type: " + _request.contentType);
      // Otherwise libcurl may hold back a larger body while it waits for the host's `100
      // Continue`.
      AddHeader("Expect:");
    }
    set(CURLOPT_HTTPHEADER, _headers);
  }

  void AddHeader(const std::string& line) { _headers = curl_slist_append(_headers, line.c_str()); }

  CURLcode Drive(const std::stop_token& stop) {
    constexpr int kPollMilliseconds = 50;
    CURLM* const multi = _session.get();
    // Cuts the poll short from whichever thread requests the stop. An interrupt has no such
    // callback and is noticed when the poll ends, after 50 ms at most. Being local, the callback
    // is gone before the session returns to the pool.
    const std::stop_callback wake(stop, [multi] { curl_multi_wakeup(multi); });
    const WallClock::time_point began = _lastPiece = _windowStart = WallClock::now();
    curl_multi_add_handle(multi, _easy);
    while (!stop.stop_requested() && !Engine::IsInterrupted()) {
      int count = 0;
      if (const CURLMcode code = curl_multi_perform(multi, &count)) throw IoError(curl_multi_strerror(code));
      // The session has one handle, so the first message is this transfer's. It is read before the
      // limits are checked, so an answer that completes just past a time-out still counts.
      if (const CURLMsg* message = curl_multi_info_read(multi, &count)) return message->data.result;
      if ((_request.timeout > 0 && SecondsSince(began) > _request.timeout) ||
          (_request.stallTimeout > 0 && SecondsSince(_lastPiece) > _request.stallTimeout) || IsTooSlow()) {
        throw IoError(kTimedOut);
      }
      curl_multi_poll(multi, nullptr, 0, kPollMilliseconds, nullptr);
    }
    throw IoError(kCancelled);
  }

  // Each window of the rate starts where the one before ended.
  bool IsTooSlow() {
    if (_request.minRate <= 0 || SecondsSince(_windowStart) < _request.rateWindow) return false;
    // With a `minRate` of 1000 and a `rateWindow` of 60, fewer than 60000 new bytes is too slow.
    if (static_cast<double>(_received - _windowBytes) < _request.minRate * _request.rateWindow) return true;
    _windowStart = WallClock::now();
    _windowBytes = _received;
    return false;
  }

  // An exception must not pass through libcurl's C code, so it is kept for `Run` to rethrow. The
  // time is noted after the receiver returns, so that its own work does not count as a stall.
  static size_t Receive(char* bytes, size_t, size_t count, void* transfer) {
    Transfer& self = *static_cast<Transfer*>(transfer);
    try {
      self._receiver(self.Status(), {bytes, count});
      self._lastPiece = WallClock::now();
      self._received += static_cast<int64_t>(count);
      return count;
    } catch (const std::exception&) {
      self._receiverError = std::current_exception();
      return CURL_WRITEFUNC_ERROR;
    }
  }

  int Status() const {
    long status = 0;
    curl_easy_getinfo(_easy, CURLINFO_RESPONSE_CODE, &status);
    return static_cast<int>(status);
  }

  const HttpRequest& _request;
  const Http::Receiver& _receiver;
  // Must stay above `_easy`: `Take` sets libcurl up globally, which has to come before
  // `curl_easy_init`.
  Session _session = sessions.Take();
  CURL* _easy = curl_easy_init();
  curl_slist* _headers = nullptr;
  char _errorText[CURL_ERROR_SIZE] = "";
  std::exception_ptr _receiverError;
  // Both start with the transfer, so the stall limit also covers connecting and the wait for the
  // first piece.
  WallClock::time_point _lastPiece, _windowStart;
  int64_t _received = 0, _windowBytes = 0;
};

}  // namespace

// Does not wait for the worker, which may be in the transfer until `Drive` sees the stop.
void HttpCall::Cancel() {
  _stop.request_stop();
  Fail(kCancelled);
}

// A time-out of 100 after 30 seconds in the queue leaves 70 for the transfer. Nothing left has to
// throw here, because `Drive` takes 0 for no limit.
std::shared_ptr<HttpCall> Http::Send(HttpRequest request) {
  const auto call = std::make_shared<HttpCall>();
  call->_stop = BackgroundIo::Run(
      [request = std::move(request), response = call->_response,
       sent = WallClock::now()](std::stop_token stop) mutable {
        // The wait for a thread counts.
        if (request.timeout > 0 && (request.timeout -= SecondsSince(sent)) <= 0) throw IoError(kTimedOut);
        *response = Perform(request, stop);
      },
      call);
  return call;
}

HttpResponse Http::Perform(const HttpRequest& request, const std::stop_token& stop) {
  HttpResponse response;
  const Receiver keep = [&](int, std::string_view piece) {
    // Subtracting cannot wrap, as the body never exceeds the maximum. With a maximum of 10 and 8
    // bytes kept, a piece of 2 fits and one of 3 throws.
    if (piece.size() > request.maxBodySize - response.body.size()) {
      throw IoError(fmt::format("the answer is too long: over {} bytes", request.maxBodySize));
    }
    response.body += piece;
  };
  response.status = Stream(request, keep, stop);
  return response;
}

int Http::Stream(const HttpRequest& request, const Receiver& receiver, const std::stop_token& stop) {
  // libcurl would guess a missing scheme, and stop reading at a zero byte.
  if (!IsWebAddress(request.url)) throw IoError("the address is not an http or https one");
  return Transfer(request, receiver).Run(stop);
}

}  // namespace quorlen
