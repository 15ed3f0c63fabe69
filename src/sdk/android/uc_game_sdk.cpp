/*
 * Connects the common Java adapter to the UC channel's Java class. The table pairs operations with
 * Java method names and Java replies with the operations they answer, and the hooks make the calls
 * that need arguments of their own. DoInit and Replied share one flag, which decides whether a
 * start goes to Java.
 */
#include "sdk/android/uc_game_sdk.h"

#include "core/app/packet_load_setting.h"

namespace quorlen {

int UCSDKSettings::GameId() { return PacketLoadSetting::Packaged().UCGameId; }

const JavaChannel& UCGameSDK::Channel() {
  static const JavaChannel channel{
      .name = "SDK.UCGame.UCGameSDK",
      .objectName = "UCGameSDK",
      .javaClass = "com.varnholte.ucsdk.ASUCGameSDK",
      .login = {"login"},
      .logout = {"logout"},
      .uninit = {"exitGameSDK"},
      // The Java method takes the amount twice.
      .pay = {"pay", {}, {"accountId", "cpOrderId", "amount", "amount", "notifyUrl", "signType", "sign"}},
      .replies = {
          {"InitSdkSucc", "initUCSDK", true, {}, {"初始化SDK----成功-------------------------{}"}},
          {"InitSdkFailed", "initUCSDK", false, {"message"}, {"QX吊起初始化SDK----失败-------------------------{}"}},
          {"LoginSucc", "login", true, {"sid"}},
          {"LoginFailed", "login", false, {"message"}},
          {"LogoutSucc", "logout", true},
          {"LogoutFailed", "logout", false, {"message"}},
          {"ExitGameSucc", "exitGameSDK", true},
          {"ExitGameCanceled", "exitGameSDK", false, {"message"}},
          {"onCreateOrderSucc", "createOrder", std::nullopt, {"orderInfo"}},
          {"onPayUserExit", "payUserExit", std::nullopt, {"orderInfo"}},
          {"onExecuteSucc", "execute", true, {"message"}},
          {"onExecuteFailed", "execute", false, {"message"}},
          {"onShowPageResult", "showPage", std::nullopt, {"message"}}}};
  return channel;
}

void UCGameSDK::DoInit() {
  Log::Info("QX吊起初始化SDK-----------------------------");
  // A repeated start answers through Receive with its own text and makes no Java call.
  if (_isInited) return Receive(0, "UC渠道SDK初始化成功");
  using Settings = UCSDKSettings;
  // These go to Java by position, so their order must stay that of initUCSDK's parameters.
  Call("initUCSDK", {Settings::GameId(), Settings::Orientation, Settings::DebugMode, Settings::EnablePayHistory,
                     Settings::EnableUserChange, Settings::SdkPermission});
}

void UCGameSDK::DoShowPage(const SDKParams& args) {
  // An orientation that is absent, or is not a 32-bit integer, is sent as 0.
  Call("showPage", {ToJava(args.Text("action")), ToJava(args.Text("business")), args.Get("orientation", 0)});
}

void UCGameSDK::Replied(const JavaReply& reply) {
  // A failed start leaves the flag false, so the next one calls Java again. A cancelled exit
  // leaves it true.
  if (reply.name == "InitSdkSucc") _isInited = true;
  if (reply.name == "ExitGameSucc") _isInited = false;
}

}  // namespace quorlen
