/*
 * Reads and posts over HTTP, giving text, bytes or an asset bundle. The asynchronous reads go
 * through `Get` or the coroutine `GetStepped`, whose `Body` a lambda converts and passes on
 * through `Later`. The blocking ones go through `GetBlocking` and `Post`, which hold the calling
 * thread until `Http::Perform` is done. A failed transfer reaches the caller as a value: `kError`,
 * a null bundle, a status of -1 or the error's own text, depending on the method.
 */
#include "net/http_helper.h"

#include "core/thread/coroutine_helper.h"
#include "lua/host/lua_service.h"
#include "platform/base/system.h"
#include "platform/package/asset_bundle.h"
#include "platform/transport/http.h"

namespace quorlen {
namespace {

// The body of an answer, or none after a failure.
using Body = std::optional<std::string>;

// No body becomes `kError`, while an empty body stays an empty text. A UTF-8 byte order mark is
// cut off, so that parsers do not meet it as the first character.
std::string TextOf(Body body) {
  if (!body) return HttpHelper::kError;
  if (body->starts_with("\xEF\xBB\xBF")) body->erase(0, 3);
  return std::move(*body);
}

// Calls a callback later. One of a script is dropped when the main VM is about to end, which it could not otherwise.
template <class... Args>
class Later {
 public:
  explicit Later(Callback<void(Args...)> callback) {
    _held->callback = std::move(callback);
    if (!_held->callback.Script()) return;
    // Captures a plain pointer on purpose: `Held` owns the subscription, so a shared pointer in it
    // would make `Held` keep itself alive.
    _held->vmEnd = LuaService::OnUninitBefore.Subscribe([held = _held.get()] { held->callback = nullptr; });
  }

  void operator()(Args... args) const {
    // The callback is taken out before it is called, so it runs at most once, even if it leads
    // back here. Copies of a `Later` share one `Held`, so this holds across them too.
    if (const auto callback = std::exchange(_held->callback, nullptr)) callback(args...);
  }

 private:
  struct Held {
    Callback<void(Args...)> callback;
    Subscription vmEnd;
  };

  std::shared_ptr<Held> _held = std::make_shared<Held>();
};

Body BodyOf(const HttpCall& call, std::string_view logLead, const std::string& url) {
  if (call.Succeeded()) return call.Response().body;
  // The address may be a host's, from the server file.
  Log::Info("{}错误--->  {}   path---->  {}", logLead, Log::Excerpt(call.ErrorText()), Log::Excerpt(url));
  return std::nullopt;
}

void Get(const std::string& url, Callback<void(Body)> then, size_t maxSize = HttpHelper::kMaxTextSize) {
  const std::shared_ptr<HttpCall> call =
      Http::Send({.url = url, .timeout = HttpHelper::timeout, .maxBodySize = maxSize});
  // The call is captured as a plain pointer, since a shared one stored in the call's own callback
  // would keep the call alive through itself.
  call->WhenDone([done = call.get(), url, then] { then(BodyOf(*done, "ReadUrlEngine ", url)); });
}

// The parameters are taken by value because the coroutine goes on after its caller's arguments are
// gone. If it is destroyed while it waits, `Request` goes with its frame and cancels the transfer.
Routine GetStepped(std::string url, Callback<void(Body)> then) {
  struct Request {
    ~Request() { call->Cancel(); }
    std::shared_ptr<HttpCall> call;
  } const request{Http::Send({.url = url, .timeout = HttpHelper::timeout, .maxBodySize = HttpHelper::kMaxTextSize})};
  co_await request.call;
  then(BodyOf(*request.call, "IEReadUrlEngineToString", url));
}

std::string Post(std::string_view logLead, const std::string& url, std::string body) {
  try {
    const HttpRequest request{.url = url,
                              .body = std::move(body),
                              .contentType = "application/x-www-form-urlencoded",
                              .timeout = HttpHelper::timeout,
                              .maxBodySize = HttpHelper::kMaxTextSize};
    std::string reply = TextOf(Http::Perform(request).body);
    Log::Info("{}  http 回复  {}", logLead, Log::Excerpt(reply));
    return reply;
  } catch (const IoError& error) {
    // The caller has the failure's text, a reply over the bound's too.
    return error.what();
  }
}

}  // namespace

void HttpHelper::ReadUrlEngine(const std::string& url, TextAction action) {
  Get(url, [answer = Later(std::move(action))](Body body) { answer(TextOf(std::move(body))); });
}

void HttpHelper::ReadUrlText(const std::string& url, size_t maxSize, TextAction action) {
  Get(
      url, [answer = Later(std::move(action))](Body body) { answer(TextOf(std::move(body))); }, maxSize);
}

void HttpHelper::DownloadAssetBundle(const std::string& url, Callback<void(std::shared_ptr<AssetBundle>)> action) {
  Get(
      url,
      [url, answer = Later(std::move(action))](Body body) {
        // Stays null when the download failed or the bytes are not a bundle. The action is called
        // in both cases, so it has to expect null.
        std::shared_ptr<AssetBundle> bundle;
        try {
          if (body) bundle = std::make_shared<AssetBundle>(std::move(*body));
        } catch (const FormatError& error) {
          Log::Info("ReadUrlEngine 错误--->  {}   path---->  {}", error.what(), Log::Excerpt(url));
        }
        answer(bundle);
      },
      HttpRequest().maxBodySize);
}

void HttpHelper::ReadUrlEngineToString(const std::string& url, TextAction action) {
  CoroutineHelper::StartCoroutine(
      GetStepped(url, [answer = Later(std::move(action))](Body body) { answer(TextOf(std::move(body))); }));
}

void HttpHelper::ReadUrlEngineToString_TWO(
    const std::string& url, const std::optional<std::string>& index,
    Callback<void(const std::optional<std::string>&, const std::string&)> action) {
  Log::Error("嗯哈哈哈=============================");
  // `index` is copied and handed back unchanged with the answer, which lets a caller with several
  // requests tell them apart.
  CoroutineHelper::StartCoroutine(GetStepped(url, [index, answer = Later(std::move(action))](Body body) {
    // Tested before the next line moves the body away.
    if (body) Log::Error("回去----------------");
    answer(index, TextOf(std::move(body)));
  }));
}

namespace {

HttpHelper::Answer GetBlocking(const std::string& url, size_t maxSize) {
  try {
    HttpResponse response = Http::Perform({.url = url,
                                           .timeout = HttpHelper::timeout,
                                           .followRedirects = false,
                                           .keepAlive = false,
                                           .maxBodySize = maxSize});
    // Only a status of 200 brings a body. Redirects are not followed, so a 302 comes back as 302
    // and no body.
    return {response.status, response.status == 200 ? Body(std::move(response.body)) : std::nullopt};
  } catch (const IoError& error) {
    Log::Error("ReadUrl.ReadUrl异常：{}", error.what());
    return {-1, std::nullopt};
  }
}

}  // namespace

HttpHelper::Answer HttpHelper::ReadUrl(const std::string& url) {
  Answer answer = GetBlocking(url, kMaxTextSize);
  // A missing body is left missing; passing it to `TextOf` would turn it into the text `kError`.
  if (answer.second) answer.second = TextOf(std::move(answer.second));
  return answer;
}

HttpHelper::Answer HttpHelper::ReadUrlToBytes(const std::string& url) {
  // Uses the request's default bound, as the bundles do, not the smaller scope of `kMaxTextSize`
  // meant for text.
  return GetBlocking(url, HttpRequest().maxBodySize);
}

std::string HttpHelper::PostWebRequest(const std::string& postUrl, const std::string& paramData, Encoding dataEncode) {
  // Only this variant converts the text to another encoding first. The two below send their bytes
  // as given and differ just in the name they log.
  return Post("PostWebRequest", postUrl, Encode(paramData, dataEncode));
}

std::string HttpHelper::PostWebRequestString(const std::string& postUrl, const std::string& paramData) {
  return Post("PostWebRequestString", postUrl, paramData);
}

std::string HttpHelper::PostWebRequestByte(const std::string& postUrl, const std::string& byteArray) {
  return Post("PostWebRequestByte", postUrl, byteArray);
}

std::optional<std::string> HttpHelper::GetIP() {
  // Gives the first address that is not IPv6, in the order the system lists them, and nothing when
  // there is none.
  for (const NetworkAddress& address : NetworkAddresses()) {
    if (address.isIpv6) continue;
    Log::Info("{}", address.text);
    return address.text;
  }
  return std::nullopt;
}

}  // namespace quorlen
