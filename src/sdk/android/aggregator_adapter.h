#pragma once

#include <array>

#include "platform/device/aggregator_plugin.h"
#include "sdk/core/sdk_adapter.h"

namespace quorlen {

struct AggregatorChannel {
  std::string_view name;  // of the adapter's class
  std::string_view objectName;
  bool logsLoginError = false;
  // The plug-in is started only once the player has accepted the channel's privacy terms.
  bool asksForConsent = false;
  // What the names of its constant sets begin with, where that is not the class's name.
  std::string_view constantsPrefix;
};

// The adapter of a channel that the aggregator plug-in serves. `Init` only registers it; scripts then call `InitSDK`.
class AggregatorAdapter : public SDKAdapter, public AggregatorListener {
 public:
  static const std::array<AggregatorChannel, 8>& Channels();

  void Init() override;
  void InitSDK();
  void ShowPrivace() override;
  void Login() override { AggregatorPlugin::Instance().Login(); }
  void Logout() override { AggregatorPlugin::Instance().Logout(); }
  void Uninit() override;
  // "amount", "count" and "price" are texts that hold numbers.
  void Pay(const SDKParams& args) override;
  void RequestPermissions(const SDKParams&) override { throw NotImplementedError(); }
  void SendCreateRole(const SDKParams& args) override;
  void SendLoginRole(const SDKParams& args) override;
  void SendUpLevelRole(const SDKParams& args) override;

  void onInitSuccess() override;
  void onInitFailed(const std::string& error) override;
  void onLoginSuccess(const AggregatorUser& user) override;
  void onSwitchAccountSuccess(const AggregatorUser& user) override;
  void onLoginFailed(const std::string& error) override;
  void onLogoutSuccess() override;
  void onSucceed(const std::string&) override { throw NotImplementedError(); }
  void onFailed(const std::string&) override { throw NotImplementedError(); }
  void onPaySuccess(const AggregatorPayment& pay) override;
  void onPayFailed(const AggregatorPayment& pay) override;
  void onPayCancel(const AggregatorPayment& pay) override;
  void onExitSuccess() override;
  void onPrivaceAgree() override;
  void onPrivaceRefuse() override;

 protected:
  explicit AggregatorAdapter(const AggregatorChannel& channel) : _channel(channel) {}

 private:
  void Created() override { KeepAs(_channel.objectName); }
  void RequireConsentGate() const;

  const AggregatorChannel& _channel;
};

}  // namespace quorlen
