#pragma once

#include "platform/base/text.h"
#include "sdk/core/sdk_base_behaviour.h"

namespace quorlen {

// The adapter of the second Douyin channel. It has no SDK behind it, and logs what it is asked to do.
class TaviroQuickDouYinTwoGameSDK final : public SDKBaseBehaviour {
 public:
  bool IsInited() const { return false; }
  bool IsLogin() const { return false; }
  void SwitchDoLogin() { Log::Info("抖音sdk的SwitchDoLogin调用  "); }
  std::optional<std::string> GetRiskControlInfo() {
    Log::Info("抖音sdk的风控信息调用  ");
    return std::nullopt;
  }
  void ReportGameRole(const SDKParams*) { Log::Info("抖音sdk的游戏账号与抖音账号的绑定调用  "); }

  // Messages from outside.
  void InitSuccess() {
    Log::Info("抖音sdk初始化成功 InitSuccess  ");
    ReportInitialised("InitSDK");
  }
  void RoleBindSuccess() { Log::Info("抖音账号和游戏账号绑定成功---QX----------"); }

 private:
  void Created() override { KeepAs("TaviroQuickDouYinTwoGameSDK"); }
  void DoInit() override { Log::Info("抖音sdk的初始化调用  {}", BoolText(IsInited())); }
  void DoLogin() override { Log::Info("抖音sdk的DoLogin调用  {}", BoolText(IsLogin())); }
  void DoLogout() override { Log::Info("抖音sdk的DoLogout调用  "); }
  void DoPay(const SDKParams&) override { Log::Info("抖音sdk的DoPay调用  "); }
  void DoRequestPermissions(const SDKParams&) override { throw NotImplementedError(); }
  void DoUninit() override { throw NotImplementedError(); }
  void DoShowPage(const SDKParams&) override { throw NotImplementedError(); }
};

}  // namespace quorlen
