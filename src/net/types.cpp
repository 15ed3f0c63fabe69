/*
 * Publishes `Networker` and `HttpHelper` to the scripts through the type registry, together with
 * their help texts. Scripts construct a `Networker` and connect it, while `HttpHelper` has static
 * calls only and is given no constructor. In both chains a `Doc` belongs to the entry just before
 * it, and its list names the parameters in the order of the C++ signature.
 */
#include "net/http_helper.h"
#include "net/networker.h"
#include "platform/package/asset_bundle.h"
#include "platform/reflect/type.h"

namespace quorlen {
namespace {

const TypeModule kTypes([](Types& types) {
  // The 1024 in the text of `Connect` repeats `Networker::kMaxChunk`, so the two have to change
  // together. The two `onError` parameters differ in how long they last: the constructor's handler
  // is not tied to an attempt, while the one given to `Connect` leaves `OnError` as that attempt
  // ends, just before its `onClose`.
  types.Add<Networker>("Framework.Network.Networker")
      .About(
          "The connection to the game server. It carries bytes only: framing is the scripts' work. Every callback "
          "runs on the main thread, and a connection is cut when the main VM ends.")
      .Constructor<std::string, int, const Networker::ErrorHandler&>()
      .Doc("A connection to the host and port, not yet made; `onError` is put on `OnError`.",
           {"host", "port", "onError"})
      .Property<&Networker::Host>("Host")
      .Property<&Networker::Port>("Port")
      .Property<&Networker::OnError>("OnError")
      .Doc("Raised with the error's text, between an attempt's `onConnected` and its `onClose`.")
      .Property<&Networker::IsConnected>("IsConnected")
      .Method<&Networker::Connect>("Connect")
      .Doc(
          "Resolves the host (blocking while it does), then connects. Every attempt calls `onConnected` and ends "
          "with `onClose`; `onRead` gets each chunk of at most 1024 bytes. Raises while an attempt is under way.",
          {"onConnected", "onRead", "onClose", "onError"})
      .Method<&Networker::Write>("Write")
      .Doc("Sends the message whole, after those written before it.", {"message"})
      .Method<&Networker::Close>("Close")
      .Doc("Ends the connection; `onClose` follows later. Does nothing unless connected.");

  // The limits in these texts repeat `timeout` (10 seconds) and `kMaxTextSize` (4 << 20 bytes,
  // which is 4 MiB) by hand, so a change to either constant needs a change here. `ReadUrlText` is
  // not listed, which leaves its `maxSize` to C++ callers. Failure looks different by kind of
  // call: "error" or nil for the GETs that call back, a status of -1 for the two that block, and
  // the failure's text in place of the reply for the POSTs.
  types.Add<HttpHelper>("HttpHelper")
      .About(
          "HTTP for scripts: http and https addresses only, and every call ends within 10 seconds. A text reply "
          "is 4 MiB at most, a bundle or bytes 256 MiB; a longer one fails the call. A GET that calls back gives "
          "the text \"error\" for a failure.")
      .Method<&HttpHelper::ReadUrlEngine>("ReadUrlEngine")
      .Doc("GETs the URL and calls back, in a later frame and within 10 seconds, with the body or \"error\".",
           {"url", "onText"})
      .Method<&HttpHelper::ReadUrlEngine2>("ReadUrlEngine2")
      .Doc("The same as `ReadUrlEngine`.", {"url", "onText"})
      .Method<&HttpHelper::DownloadAssetBundle>("DownloadAssetBundle")
      .Doc("GETs a bundle and calls back, in a later frame and within 10 seconds, with it or with nil.",
           {"url", "onBundle"})
      .Method<&HttpHelper::ReadUrlEngineToString>("ReadUrlEngineToString")
      .Doc("As `ReadUrlEngine`, in a routine of the global driver.", {"url", "onText"})
      .Method<&HttpHelper::ReadUrlEngineToString_TWO>("ReadUrlEngineToString_TWO")
      .Doc("As `ReadUrlEngineToString`, and calls back with `index` before the text.", {"url", "index", "onText"})
      .Method<&HttpHelper::ReadUrl>("ReadUrl")
      .Doc(
          "GETs the URL, holding the frame for 10 seconds at most and following no redirect: the status (-1 after "
          "a failure) and the body's text where the status is 200.",
          {"url"})
      .Method<&HttpHelper::ReadUrlToBytes>("ReadUrlToBytes")
      .Doc("As `ReadUrl`, with the body's bytes as they came.", {"url"})
      .Method<&HttpHelper::PostWebRequest>("PostWebRequest")
      .Doc(
          "POSTs the text, in that encoding, as a form (application/x-www-form-urlencoded), holding the frame for "
          "10 seconds at most: the reply, or the failure's text (\"HTTP status 500\").",
          {"url", "form", "encoding"})
      .Method<&HttpHelper::PostWebRequestString>("PostWebRequestString")
      .Doc("As `PostWebRequest`, with the text's bytes as they are.", {"url", "form"})
      .Method<&HttpHelper::PostWebRequestByte>("PostWebRequestByte")
      .Doc("As `PostWebRequest`, with bytes.", {"url", "bytes"})
      .Method<&HttpHelper::GetIP>("GetIP")
      .Doc("The first IPv4 address of this machine, or nil.");
});

}  // namespace
}  // namespace quorlen
