#pragma once

#include <memory>
#include <optional>
#include <string>

#include "platform/base/object.h"

namespace quorlen {

struct AggregatorRole {
  std::optional<std::string> serverName, serverId, roleName, roleId, balance, vipLevel, roleLevel, partyName,
      creationTime, profession, gender, power, partyId, professionId, partyRoleId, partyRoleName, friendList;
};

struct AggregatorOrder {
  std::optional<std::string> goodsId, goodsName, goodsDescription, quantifier, cpOrderId, callbackUrl, extras;
  double price = 0, amount = 0;
  int count = 0;
};

struct AggregatorUser {
  std::string uid, name, token;
};

struct AggregatorPayment {
  std::string orderId, cpOrderId, extra;
};

// The behaviour that the plug-in answers, on the main thread.
class AggregatorListener {
 public:
  virtual ~AggregatorListener() = default;

  virtual void onInitSuccess() = 0;
  virtual void onInitFailed(const std::string& error) = 0;
  virtual void onLoginSuccess(const AggregatorUser& user) = 0;
  virtual void onSwitchAccountSuccess(const AggregatorUser& user) = 0;
  virtual void onLoginFailed(const std::string& error) = 0;
  virtual void onLogoutSuccess() = 0;
  virtual void onSucceed(const std::string& infos) = 0;
  virtual void onFailed(const std::string& message) = 0;
  virtual void onPaySuccess(const AggregatorPayment& pay) = 0;
  virtual void onPayFailed(const AggregatorPayment& pay) = 0;
  virtual void onPayCancel(const AggregatorPayment& pay) = 0;
  virtual void onExitSuccess() = 0;
  virtual void onPrivaceAgree() = 0;
  virtual void onPrivaceRefuse() = 0;
};

// The way to an SDK that serves many channels. A build supplies it; see docs/channels.md. Main thread only.
class AggregatorPlugin {
 public:
  virtual ~AggregatorPlugin() = default;

  // The installed plug-in. Without one, a plug-in whose every operation fails.
  static AggregatorPlugin& Instance();
  // May be called before `main`.
  static void Install(std::shared_ptr<AggregatorPlugin> plugin);

  virtual void SetListener(Ref<AggregatorListener> listener) = 0;
  // Answered by `onInitSuccess` or `onInitFailed`.
  virtual void Init() = 0;
  // Answered by `onPrivaceAgree` or `onPrivaceRefuse`.
  virtual void ShowPrivacy() = 0;
  // Answered by `onLoginSuccess` or `onLoginFailed`. `onSwitchAccountSuccess` may follow at any time.
  virtual void Login() = 0;
  virtual void Logout() = 0;

  virtual void CreateRole(const AggregatorRole& role) = 0;
  virtual void EnterGame(const AggregatorRole& role) = 0;
  virtual void UpdateRole(const AggregatorRole& role) = 0;
  // Answered by `onPaySuccess`, `onPayFailed` or `onPayCancel`.
  virtual void Pay(const AggregatorOrder& order, const AggregatorRole& role) = 0;

  virtual bool HasExitDialog() = 0;
  // Answered by `onExitSuccess` when the exit goes ahead.
  virtual void Exit() = 0;
  // Ends the game.
  virtual void ExitGame() = 0;
};

}  // namespace quorlen
