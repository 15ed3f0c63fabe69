#include "net/http_helper.h"
#include "net/networker.h"
#include "platform/package/asset_bundle.h"
#include "platform/reflect/type.h"

namespace quorlen {
namespace {

const TypeModule kTypes([](Types& types) {
  types.Add<Networker>("Framework.Network.Networker")
      .Constructor<std::string, int, const Networker::ErrorHandler&>()
      .Property<&Networker::Host>("Host")
      .Property<&Networker::Port>("Port")
      .Property<&Networker::OnError>("OnError")
      .Property<&Networker::IsConnected>("IsConnected")
      .Method<&Networker::Connect>("Connect")
      .Method<&Networker::Write>("Write")
      .Method<&Networker::Close>("Close");

  types.Add<HttpHelper>("HttpHelper")
      .Method<&HttpHelper::ReadUrlEngine>("ReadUrlEngine")
      .Method<&HttpHelper::ReadUrlEngine2>("ReadUrlEngine2")
      .Method<&HttpHelper::DownloadAssetBundle>("DownloadAssetBundle")
      .Method<&HttpHelper::ReadUrlEngineToString>("ReadUrlEngineToString")
      .Method<&HttpHelper::ReadUrlEngineToString_TWO>("ReadUrlEngineToString_TWO")
      .Method<&HttpHelper::ReadUrl>("ReadUrl")
      .Method<&HttpHelper::ReadUrlToBytes>("ReadUrlToBytes")
      .Method<&HttpHelper::PostWebRequest>("PostWebRequest")
      .Method<&HttpHelper::PostWebRequestString>("PostWebRequestString")
      .Method<&HttpHelper::PostWebRequestByte>("PostWebRequestByte")
      .Method<&HttpHelper::GetIP>("GetIP");
});

}  // namespace
}  // namespace quorlen
