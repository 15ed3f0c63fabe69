#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/behaviour.h"
#include "sdk/core/isdk.h"

namespace quorlen {

// What every adapter has: its listeners, and the defaults of the operations that a channel may lack.
class SDKAdapter : public Behaviour, public ISDK {
 public:
  void RemoveListeener(const SDKAllCallback& callback) final;
  void AddListeener(const SDKAllCallback& callback) final;
  void ShowPage(const SDKParams& args) final { Pay(args); }

  void ShowPrivace() override { throw NotImplementedError(); }
  void SendCreateRole(const SDKParams&) override {}
  void SendLoginRole(const SDKParams&) override {}
  void SendUpLevelRole(const SDKParams&) override {}
  void UpRoleInfo(const SDKParams&) override {}
  bool HasExitGameDialog() override { return false; }
  void ShowExitGameDialog() override {}

 protected:
  // Calls the listeners by position on the live list: one added meanwhile is called too, and one that removes itself
  // makes the next miss this result. A listener's error is logged.
  void ForAllCallback(const std::string& api, SDKResult result);
  // The success that most channels report for their start.
  void ReportInitialised(const std::string& api) { ForAllCallback(api, {{"result", true}, {"error", "初始化成功"}}); }

  // Gives its object the name that replies are addressed to, and keeps it across scenes.
  void KeepAs(std::string_view objectName);

 private:
  std::vector<SDKAllCallback> _onAllCallback;
};

}  // namespace quorlen
