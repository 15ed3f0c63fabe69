#include "core/logger/logger.h"

#include "core/app/app_const.h"
#include "core/logger/log_text.h"
#include "core/logger/logger_helper.h"
#include "net/crypt/crypt.h"
#include "platform/base/system.h"
#include "platform/base/text.h"
#include "platform/transport/http.h"

namespace quorlen {
namespace {

constexpr int kChecksPerBatch = 5, kCounterLimit = 1000;

std::string Filled(std::string_view s, const Logger::Arguments& p) {
  return p.empty() ? std::string(s) : FillFormat(s, p);
}

const std::string& Device() {
  static const std::string device = DeviceModel() + '/' + Crypt::HexEncode(Crypt::HMAC_MD5(MachineId(), "quorlen"));
  return device;
}

}  // namespace

void Logger::LogError(std::string_view s, const Arguments& p) {
  const std::string text = Filled(s, p);
  AddError(fmt::format(
      "clientversion:{} uid: {} device:{} ip:{} platname:{} platChannel:{} scenename:{} debug_build_ver:{} \n {} ",
      ClientVerstion, LoginUid, Device(), LocalIP, PlatName, PlatChannel, SceneName, DEBUG_BUILD_VER, text));
}

void Logger::LogErrorToMainThread(std::string_view s, const Arguments& p) {
  LoggerHelper::LogToMainThread(LoggerHelper::LOG_TYPE::LOG_ERR, Filled(s, p));
}

void Logger::LogStackTrace(std::string_view str, const CallStack& stack) {
  LogError(fmt::format("{}\r\n{}", str, stack.ToString()));
}

void Logger::AddError(std::string_view errorStr) {
  // Everything the report carries passes here; a host's address may carry a password.
  if (!errorStr.empty()) _pending.append(MaskUserInfo(errorStr)).append(" | \n");
}

void Logger::CheckReportError() {
  if (++_counter % kChecksPerBatch != 0 || !_canTakeError) return;
  if (!_pending.empty() || _counter > kCounterLimit) _counter = 0;
  SendToHttpSvr(std::exchange(_pending, {}));
}

void Logger::SendToHttpSvr(std::string batch) {
  if (batch.empty() || AppConst::REPORT_ERROR_URL.empty()) return;
  const std::shared_ptr<HttpCall> upload = Http::Send({.url = AppConst::REPORT_ERROR_URL, .body = std::move(batch)});
  _canTakeError = false;
  upload->WhenDone([] { _canTakeError = true; });
}

std::string Logger::UseMemory() { return fmt::format("{} mb", UsedHeapBytes() >> 20); }

bool Logger::IsDebugLoggingOn() { return QUORLEN_DEBUG_LOGGING; }

void Logger::Log(std::string_view s, const Arguments& p) {
  if (IsDebugLoggingOn()) quorlen::Log::Write(LogType::Log, Filled(s, p));
}

void Logger::LogToMainThread(std::string_view s, const Arguments& p) {
  if (IsDebugLoggingOn()) LoggerHelper::LogToMainThread(LoggerHelper::LOG_TYPE::LOG, Filled(s, p));
}

void Logger::Assert(bool condition, std::string_view s, const Arguments& p) {
  if (IsDebugLoggingOn() && !condition) LogError(fmt::format("Assert failed! Message:\n{}", s), p);
}

}  // namespace quorlen
