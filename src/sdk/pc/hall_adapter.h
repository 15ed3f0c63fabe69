#pragma once

#include <array>
#include <memory>

#include "platform/transport/web_socket.h"
#include "sdk/core/sdk_base_behaviour.h"
#include "sdk/pc/key_mask.h"

namespace quorlen {

class PacketLoadSetting;

struct HallChannel {
  std::string_view name;  // of the adapter's class
  std::string_view objectName;
  int PacketLoadSetting::*appId;
  bool hasTestOperations = false;
};

// The adapter of a build that the QQ game hall starts. The hall passes the login in the launch arguments and listens
// on a local WebSocket; opening that connection is the login.
class HallAdapter : public SDKBaseBehaviour {
 public:
  static const std::array<HallChannel, 3>& Channels();

  // Logs `cmd`, with the keys masked, and drops it unless the connection is open.
  void SendMessageToHall(const std::string& cmd);
  // Tells the hall that the game exits, if the connection is open.
  void Close();
  // Connects anew, unless the connection is open.
  void ReConnect();
  // Opens one of the hall's privilege pages, 1 to 6.
  void big_player_privilege(int type) const;

  // For trying a hall out.
  void buy_vip_test(const std::string& text);
  void pay_test(const std::string& text);
  void custom_msg_test(const std::optional<std::string>& text);
  // Starts a program, by default the hall's demo, with the launch arguments that `Init` found.
  void start_process(const std::optional<std::string>& path) const;

  Ref<SceneObject> console_window;
  int GameId = 0;
  std::string Openid, Key, Pfkey;
  int Port = 0;
  std::string CommandLine;
  std::vector<std::string> CommandLineArgs;

 protected:
  explicit HallAdapter(const HallChannel& channel) : _channel(channel) {}

 private:
  void Created() override { KeepAs(_channel.objectName); }
  void Destroyed() override { Close(); }
  void DoInit() override;
  void DoLogin() override;
  void DoLogout() override;
  void DoPay(const SDKParams& args) override;

  void ParseArgument(const std::string& argument);
  bool IsConnected() const { return _webSocket && _webSocket->IsOpen(); }
  // Without logging the frame. False when the connection is not open.
  bool Send(std::string frame);
  // Logs `shown` in place of `frame`.
  void SendLogged(const std::string& frame, const std::string& shown);
  // A script may put the keys in a frame, and the hall may repeat them in its answer.
  KeyMask Mask() const;
  void OnOpen();

  const HallChannel& _channel;
  std::shared_ptr<WebSocket> _webSocket;
};

}  // namespace quorlen
