#pragma once

#include <memory>
#include <optional>
#include <string>
#include <utility>

#include "platform/base/callback.h"
#include "platform/base/encoding.h"

namespace quorlen {

class AssetBundle;

// HTTP for the scripts and the start flow. Only http and https addresses are fetched.
class HttpHelper {
 public:
  using TextAction = Callback<void(const std::string&)>;
  // The status, or -1 after a failure; and the body, where the status is 200.
  using Answer = std::pair<int, std::optional<std::string>>;

  // What a text GET answers after a failure.
  static constexpr const char* kError = "error";
  // The longest body of a text GET and of a POST's reply, in bytes; a longer one fails the call.
  static constexpr size_t kMaxTextSize = 4 << 20;
  // Of every call, in seconds. Tests shorten it.
  static inline double timeout = 10;

  // These call back in a later frame, within `timeout`. The last two run on the global routine driver.
  static void ReadUrlEngine(const std::string& url, TextAction action);
  static void ReadUrlEngine2(const std::string& url, TextAction action) { ReadUrlEngine(url, std::move(action)); }
  // As `ReadUrlEngine`, for a text of `maxSize` bytes at most: reading stops past that, and the answer is `kError`.
  static void ReadUrlText(const std::string& url, size_t maxSize, TextAction action);
  static void DownloadAssetBundle(const std::string& url, Callback<void(std::shared_ptr<AssetBundle>)> action);
  static void ReadUrlEngineToString(const std::string& url, TextAction action);
  static void ReadUrlEngineToString_TWO(const std::string& url, const std::optional<std::string>& index,
                                        Callback<void(const std::optional<std::string>&, const std::string&)> action);

  // These block, for `timeout` at most, and follow no redirect. Bytes are bounded as a bundle is, not as a text.
  static Answer ReadUrl(const std::string& url);
  static Answer ReadUrlToBytes(const std::string& url);

  // These block, for `timeout` at most, and give the reply or the failure's text.
  static std::string PostWebRequest(const std::string& postUrl, const std::string& paramData, Encoding dataEncode);
  static std::string PostWebRequestString(const std::string& postUrl, const std::string& paramData);
  static std::string PostWebRequestByte(const std::string& postUrl, const std::string& byteArray);

  // The first IPv4 address of this machine.
  static std::optional<std::string> GetIP();
};

}  // namespace quorlen
