#pragma once

#include <variant>

#include "platform/device/java_bridge.h"
#include "sdk/core/sdk_adapter.h"

namespace quorlen {

// The base of every adapter outside the aggregator family: it forwards the public operations to a channel's hooks.
class SDKBaseBehaviour : public SDKAdapter {
 public:
  void Init() final { DoInit(); }
  void RequestPermissions(const SDKParams& args) final { DoRequestPermissions(args); }
  void Login() final { DoLogin(); }
  void Logout() final { DoLogout(); }
  void Uninit() final { DoUninit(); }
  void Pay(const SDKParams& args) final { DoPay(args); }

  // The Korean edition's operations. Scripts may call them on any channel.
  virtual void DeleteAccount() {}
  virtual void AccountConnectOrDisConnectIDP(const SDKParams&) {}
  virtual void InitPay(const Action&) {}
  virtual void PurchaseFinish(const SDKParams&) {}
  virtual void ShowTerms() {}
  virtual void DisplayPopups(const SDKParams&) {}
  virtual void ShowPromotion(const SDKParams&) {}
  virtual void UpdateShowPromotion() {}
  virtual void SetEngagementListener() {}
  virtual void SetEngagementReady(const SDKParams&) {}
  virtual void GetRemotePush() {}
  virtual void SetRemotePush(const SDKParams&) {}
  virtual void ShowConflictSelect(const SDKParams&) {}
  virtual void SetPushPermission() {}
  virtual void UpLoadGameContentLogInfo(const SDKParams&) {}
  virtual void UpLoadGameCurrencyLogInfo(const SDKParams&) {}
  virtual void UpLoadGameStoreLogInfo(const SDKParams&) {}
  virtual void UpLoadGameLevelLogInfo(const SDKParams&) {}
  virtual void UpLoadGamegeneralLogInfo(const SDKParams&) {}
  virtual void UpLoadGameFunnelLogInfo(const SDKParams&) {}
  virtual void ShowCustomContents(const SDKParams&) {}
  virtual void SetHiveConfigSeverID(const SDKParams&) {}
  virtual void SetShowInquiry() {}
  virtual void GetBadgeInfo() {}
  virtual void SendSFirebaseAnalyticsEvent(const SDKParams&) {}

 protected:
  virtual void DoInit() = 0;
  virtual void DoLogin() = 0;
  virtual void DoLogout() = 0;
  virtual void DoPay(const SDKParams& args) = 0;
  virtual void DoRequestPermissions(const SDKParams&) {}
  virtual void DoUninit() {}
  // `ShowPage` pays, so only an adapter's own code can reach this.
  virtual void DoShowPage(const SDKParams&) {}

  // A static call on a Java class. The first one starts the Java runtime. Failures reach the caller.
  static JavaValue CallSdkAPI(const std::string& javaClassName, const std::string& apiName,
                              const std::vector<JavaValue>& args);
  template <class ReturnType>
  static ReturnType CallSdkAPI(const std::string& javaClassName, const std::string& apiName,
                               const std::vector<JavaValue>& args) {
    const JavaValue result = CallSdkAPI(javaClassName, apiName, args);
    if (const auto* typed = std::get_if<ReturnType>(&result)) return *typed;
    throw InvalidCastError("Java " + javaClassName + '.' + apiName + " has a result of another type");
  }
};

}  // namespace quorlen
