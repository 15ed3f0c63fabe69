/*
 * Stands in for the 360 library: it records the calls that tests compare and hands out one fixed
 * interface pointer, on which the other functions insist.
 */
#include <cstdlib>

#include "recorder.h"

namespace {

using Text = const char*;

// Only its address matters, as the interface's identity.
int engine;

void Require(void* ge) {
  if (ge != &engine) std::abort();
}

}  // namespace

extern "C" {

int GameEngine_Init_f(Text key, int type, void* window) {
  return Record("init", key, std::to_string(type).c_str(), window ? "window" : nullptr);
}

void* GameEngine_GetInterface_f() { return result ? &engine : nullptr; }

// Fills the buffer to its last byte, with no closing zero.
int IGetGameParam_f(void* ge, char* buffer, int size) {
  Require(ge);
  // The length comes back even without a buffer, so a caller can ask for the size first: 17 here,
  // or 0 after a result of 0.
  const std::string login = result ? "qid=1&sign=SECRET" : "";
  if (buffer) login.copy(buffer, size);
  return static_cast<int>(login.size());
}

int GameEngine_Release_f(void* ge) { return Require(ge), Record("release"); }

int BShowIapPayWnd_f(void* ge, Text user, Text skey, Text amount) {
  return Require(ge), Record("iap", user, skey, amount);
}

int BShowMiniPayWnd_f(void* ge, Text user, Text skey, Text amount, Text rid, Text pid, Text extscp, Text payKey) {
  return Require(ge), Record("mini", user, skey, amount, rid, pid, extscp, payKey);
}
}
