#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/script/call_stack.h"

namespace quorlen {

// The error collector. Each error becomes an entry that carries the client's identity, and the entries are posted in
// batches to `AppConst::REPORT_ERROR_URL`. Main thread only, unless a member says otherwise.
class Logger {
 public:
  // What fills the composite format `s`. Without any, `s` is taken as it is.
  using Arguments = std::vector<Value>;

  // Writes nothing to the engine log.
  static void LogError(std::string_view s, const Arguments& p = {});
  // From any thread.
  static void LogErrorToMainThread(std::string_view s, const Arguments& p = {});
  static void LogStackTrace(std::string_view str, const CallStack& stack = CallStack::Here());
  // Adds a finished entry. An empty one is ignored.
  static void AddError(std::string_view errorStr);
  // Every fifth call sends what is pending, unless a batch is still on its way. A batch that fails is lost.
  static void CheckReportError();

  static int UseTime() { return 0; }
  // Such as "12 mb".
  static std::string UseMemory();

  // The build option QUORLEN_DEBUG_LOGGING. Without it the four that follow do nothing. The first two suit any thread.
  static bool IsDebugLoggingOn();
  static void Log(std::string_view s, const Arguments& p = {});
  static void LogToMainThread(std::string_view s, const Arguments& p = {});
  static void Assert(bool condition, std::string_view s, const Arguments& p = {});
  static void Watch() {}

  // The client's identity, set by the scripts.
  static inline std::string ClientVerstion;
  static inline std::string LoginUid;
  static inline std::string LocalIP;
  static inline std::string PlatName;
  static inline std::string SceneName = "Launch";
  static inline std::string DEBUG_BUILD_VER = "JVK_ALPHA_1";
  static inline std::string PlatChannel = "outnet";

 private:
  static void SendToHttpSvr(std::string batch);

  static inline std::string _pending;  // the next batch
  static inline bool _canTakeError = true;
  static inline int _counter = 0;
};

}  // namespace quorlen
