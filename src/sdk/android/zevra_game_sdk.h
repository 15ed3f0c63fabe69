#pragma once

#include "sdk/android/java_adapter.h"

namespace quorlen {

// The Zevra channel's adapter. Its Java class takes values as the scripts stored them, and every key must be there.
class ZevraGameSDK final : public JavaAdapter {
 public:
  static constexpr bool kDebugMode = false;
  static constexpr std::string_view kGiftNotifyUrl = "";

  static const JavaChannel& Channel();
  ZevraGameSDK() : JavaAdapter(Channel()) {}

  void SendCreateRole(const SDKParams& args) override { ReportRole("SendCreateRole", args); }
  void SendLoginRole(const SDKParams& args) override { ReportRole("SendLoginRole", args); }
  void SendUpLevelRole(const SDKParams& args) override { ReportRole("SendUpLevelRole", args); }
  bool HasExitGameDialog() override { return Ask("HasExitGameDialog"); }
  void ShowExitGameDialog() override { Call("ShowExitGameDialog", {}); }

 private:
  void DoInit() override { Call("InitSDK", {kDebugMode, std::string(kGiftNotifyUrl)}); }
  void DoRequestPermissions(const SDKParams& args) override;
  void ReportRole(std::string_view method, const SDKParams& args) const;
};

}  // namespace quorlen
