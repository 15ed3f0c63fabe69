#pragma once

#include "sdk/android/java_adapter.h"

namespace quorlen {

// What the UC channel's SDK is started with.
struct UCSDKSettings {
  enum UCOrientation { PORTRAIT, LANDSCAPE };

  static int GameId();
  static constexpr int Orientation = LANDSCAPE;
  static constexpr bool DebugMode = false, EnablePayHistory = true, EnableUserChange = true, SdkPermission = true;
};

// The UC channel's adapter. Its Java class is started once, until the player has confirmed an exit.
class UCGameSDK final : public JavaAdapter {
 public:
  static const JavaChannel& Channel();
  UCGameSDK() : JavaAdapter(Channel()) {}

 private:
  void DoInit() override;
  void DoShowPage(const SDKParams& args) override;
  void Replied(const JavaReply& reply) override;

  bool _isInited = false;
};

}  // namespace quorlen
