/*
 * Connects the common Java adapter to the Zevra channel's Java class. Payment and the role reports
 * are described by lists of keys whose values come from the script's arguments, while the
 * permission request passes its values directly.
 */
#include "sdk/android/zevra_game_sdk.h"

namespace quorlen {
namespace {

// The keys' order becomes the order of the call's parameters: {"uid", "roleId"} puts uid first.
JavaCall CallWithStored(std::string_view method, std::initializer_list<const char*> keys) {
  JavaCall call{method};
  for (const char* key : keys) call.parameters.emplace_back(key, JavaParameter::Stored);
  return call;
}

}  // namespace

const JavaChannel& ZevraGameSDK::Channel() {
  static const JavaChannel channel{
      .name = "SDK.ZevraGame.ZevraGameSDK",
      .objectName = "[ZevraGameSDK]",
      .javaClass = "com.varnholte.zevrasdk.ZevraGameSdk",
      .login = {"Login"},
      .logout = {"Logout"},
      .pay = CallWithStored("Pay", {"productId", "uid", "roleId", "roleName", "vipLv", "balance", "currency", "roleLv",
                                    "serverId", "serverName", "gamecno", "channel", "extraData"}),
      .replies = {{"InitSdkSucc", "InitSDK", true, {"error"}},
                  {"InitSdkFailed", "InitSDK", false, {"error"}},
                  {"LoginSucc", "Login", true, {"uid", "time", "vsing"}},
                  {"LoginFailed", "Login", false, {"error"}},
                  {"LogoutSucc", "Logout", true},
                  {"LogoutFailed", "Logout", false, {"error"}},
                  {"onRequestPermissionsSucc", "RequestPermissions", true},
                  {"onPaySucc", "Pay", true},
                  {"onPayFailed", "Pay", false, {"error"}}}};
  return channel;
}

void ZevraGameSDK::DoRequestPermissions(const SDKParams& args) {
  // Texts raises when "perms" is absent or holds anything but texts, and then no call is made.
  // Each text becomes an argument of its own, so two permissions make two arguments.
  const std::vector<std::string> permissions = args.Texts("perms");
  Call("RequestPermissions", {permissions.begin(), permissions.end()});
}

void ZevraGameSDK::ReportRole(std::string_view method, const SDKParams& args) const {
  // The three role reports differ only in their method name, so a change to this list affects all
  // of them.
  Send(CallWithStored(method, {"uid", "roleId", "roleName", "serverId", "serverName", "roleLv", "vipLv", "power",
                               "currency", "balance", "roleCreateTime"}),
       args);
}

}  // namespace quorlen
