#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <stop_token>
#include <string>
#include <string_view>

#include "platform/engine/operation.h"

namespace quorlen {

// Time-outs are seconds of the machine's clock.
struct HttpRequest {
  std::string url;
  // With a body it is a POST, without one a GET.
  std::optional<std::string> body;
  std::string contentType;
  // For the whole exchange; 0 for none.
  double timeout = 100;
  // For each piece of the answer's body; 0 for none.
  double stallTimeout = 0;
  // A transfer that receives fewer than `minRate` bytes a second over `rateWindow` seconds times out; 0 for no such
  // rate.
  double minRate = 0;
  double rateWindow = 60;
  bool followRedirects = true;
  bool keepAlive = true;
  // Asks for the body from this byte on. The status is 206 when the host complies.
  int64_t offset = 0;
  // A longer body fails the request.
  size_t maxBodySize = 256 << 20;
};

struct HttpResponse {
  int status = 0;
  std::string body;
};

// A request that is under way. It fails where `Http::Perform` would raise.
class HttpCall : public Operation {
 public:
  // Once it has succeeded.
  const HttpResponse& Response() const { return *_response; }
  // Ends the transfer, and fails the call.
  void Cancel();

 private:
  friend class Http;

  std::shared_ptr<HttpResponse> _response = std::make_shared<HttpResponse>();
  std::stop_source _stop{std::nostopstate};
};

// The HTTP client. It speaks http and https only, also when redirected, and verifies certificates: against the system's
// authorities, or those in the file that SSL_CERT_FILE names.
class Http {
 public:
  // Given the status and the next piece of the body. Its error ends the transfer and reaches the caller.
  using Receiver = Callback<void(int, std::string_view)>;

  // Goes on whether or not the result is kept, and finishes in a later frame.
  static std::shared_ptr<HttpCall> Send(HttpRequest request);

  // These two block, on any thread. A network failure, a time-out, a stop, SIGINT or SIGTERM, a status from 400 up or
  // a body over `maxBodySize` raises an I/O error.
  static HttpResponse Perform(const HttpRequest& request, const std::stop_token& stop = {});
  // Keeps nothing of the body, so `maxBodySize` does not apply. Gives the status.
  static int Stream(const HttpRequest& request, const Receiver& receiver, const std::stop_token& stop = {});
};

}  // namespace quorlen
