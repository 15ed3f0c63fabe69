#pragma once

#include "sdk/pc/win32_api.h"

namespace quorlen {

// The launcher platform's library. Each call gives -1 when the library or its export is missing.
class RQGAMEHelper {
 public:
  // Looks in the folder "dll" beside the program's folder "game", or else where the settings say. 0 when it is missing.
  static Win32API::Module LoadDll();

  // Returns the player to the launcher.
  static int RqcallbackGame();
  // The real-name check: 0 and 3 mean that it did not pass.
  static int RqUserAuthentic(Win32API::Window hWnd, const Win32API::Text& uid);
  static int RqPay(const Win32API::Text& payment);
  // 0 when the export was called.
  static int RQIsparameter(int num);
};

}  // namespace quorlen
