#pragma once

#include "sdk/core/sdk_base_behaviour.h"
#include "sdk/pc/win32_api.h"

namespace quorlen {

// The adapter of the 360 game platform, which it drives through that platform's engine library.
class SanLiuLingGameSDK final : public SDKBaseBehaviour {
 public:
  // The address of the library's engine interface.
  using Interface = int64_t;

  // The program's window, if it has the title by which the platform knows the game; else 0.
  static Win32API::Window GetProcessWnd();
  static inline Win32API::Window gameMainptrWnd = 0;

  // The library's exports of these names. They raise for an interface that the library has not handed out.
  static int IGetGameParam_f(Interface ge, ByteBuffer* chParam, int iSize);
  static bool BSetPayWndSize_f(Interface ge, int w, int h);

  // 0 until `Init` has reached the library.
  Interface NativeObject() const { return _nativeObject; }

 private:
  void Created() override;
  void DoInit() override;
  void DoLogin() override;
  void DoLogout() override;
  void DoPay(const SDKParams& args) override;

  Routine InitSoon();
  bool InitEngine();

  Interface _nativeObject = 0;
};

}  // namespace quorlen
