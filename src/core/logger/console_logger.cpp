#include "core/logger/console_logger.h"

#include "core/logger/log_text.h"
#include "platform/base/log.h"

namespace quorlen {
namespace {

struct LevelStyle {
  bool enabled;
  std::string_view tag;
  LogType severity;
};

const LevelStyle& StyleOf(ILogger::Level level) {
  static constexpr LevelStyle kStyles[] = {{LoggerConst::IsDebugEnabled, ConsoleLogger::DEBUG, LogType::Log},
                                           {LoggerConst::IsInfoEnabled, ConsoleLogger::INFO, LogType::Log},
                                           {LoggerConst::IsWarnEnabled, ConsoleLogger::WARN, LogType::Warning},
                                           {LoggerConst::IsErrorEnabled, ConsoleLogger::ERROR, LogType::Error},
                                           {LoggerConst::IsFatalEnabled, ConsoleLogger::FATAL, LogType::Error}};
  return kStyles[static_cast<int>(level)];
}

}  // namespace

void ILogger::WriteFormat(Level level, std::string_view format, const std::vector<Value>& args) {
  Write(level, FillFormat(format, args));
}

std::string ConsoleLogger::Format(std::string_view message, std::string_view level) const {
  return fmt::format("[{}]-[{}] {} - {}", MinuteTime(LogClock::now(), '.', 3), level, _name, message);
}

void ConsoleLogger::Write(Level level, std::string_view message) {
  const LevelStyle& style = StyleOf(level);
  if (style.enabled) Log::Write(style.severity, Format(message, style.tag));
}

void ConsoleLogger::WriteException(Level level, std::string_view message, std::string_view exception) {
  const std::string text = fmt::format("{} Exception:{}", message, exception);
  Write(level, StyleOf(level).severity == LogType::Log ? fmt::format("<color=#f00>{}</color>", text) : text);
}

}  // namespace quorlen
