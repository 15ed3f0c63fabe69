#pragma once

#include <array>

#include "sdk/core/sdk_base_behaviour.h"
#include "sdk/pc/key_mask.h"

namespace quorlen {

// The adapter's class, and its log lines.
struct LauncherChannel {
  std::string_view name;
  std::string_view init, login, logout, pay, check, checkFailed, destroyed;
};

// The adapter of a build that the launcher platform starts, with the login in its launch arguments. It goes with its
// scene, and returns the player to the launcher when it does.
class LauncherAdapter : public SDKBaseBehaviour {
 public:
  static const std::array<LauncherChannel, 2>& Channels();

  // Runs the real-name check and gives its code. A player who does not pass is logged out.
  int GameUserAuthentic();

  std::optional<std::string> CommandLine;
  std::vector<std::string> CommandLineArgs;
  std::optional<std::string> auth_key, uid, sid, extraInfo;

 protected:
  explicit LauncherAdapter(const LauncherChannel& channel) : _channel(channel) {}

 private:
  void Destroyed() override;
  void DoInit() override;
  void DoLogin() override;
  void DoLogout() override;
  void DoPay(const SDKParams& args) override;

  void ParseArgument(const std::string& argument);
  // The keys, wherever they are.
  KeyMask Mask() const;
  // A text that may carry the user id, for the log.
  std::string Loggable(const std::optional<std::string>& text) const;

  const LauncherChannel& _channel;
};

}  // namespace quorlen
