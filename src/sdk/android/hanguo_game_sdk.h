#pragma once

#include "sdk/core/sdk_base_behaviour.h"

namespace quorlen {

// The Korean edition's adapter. It has no SDK behind it: it checks and logs what it is given, and reports nothing.
class HanGuoGameSDK final : public SDKBaseBehaviour {
 public:
  // States of an SDK, which scripts ask for.
  static constexpr bool kSdkReset = false, kSigned = false, kShopReset = false, kGetProducts = false;

  void DeleteAccount() override;
  void AccountConnectOrDisConnectIDP(const SDKParams& args) override;
  void ShowConflictSelect(const SDKParams& args) override;
  void DisplayPopups(const SDKParams& args) override;
  void UpdateShowPromotion() override;
  void SetEngagementListener() override;
  void SetEngagementReady(const SDKParams& args) override;
  void GetRemotePush() override;
  void GetBadgeInfo() override;
  void SendSFirebaseAnalyticsEvent(const SDKParams& args) override;

 private:
  void Created() override;
  void DoInit() override {}
  void DoLogin() override;
  void DoLogout() override;
  void DoPay(const SDKParams& args) override;
  void DoRequestPermissions(const SDKParams&) override { throw NotImplementedError(); }
  void DoShowPage(const SDKParams&) override { throw NotImplementedError(); }
  void DoUninit() override { throw NotImplementedError(); }
};

}  // namespace quorlen
