#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/script/value.h"

namespace quorlen {

// The switch of each level.
struct LoggerConst {
  static constexpr bool IsDebugEnabled = true;
  static constexpr bool IsInfoEnabled = true;
  static constexpr bool IsWarnEnabled = true;
  static constexpr bool IsErrorEnabled = true;
  static constexpr bool IsFatalEnabled = true;
};

// Writes lines at five levels. Scripts have the three operations under each level's name: `Warn(message)`,
// `Warn(message, exception)` and `WarnFormat(format, args)`.
class ILogger {
 public:
  enum class Level { Debug, Info, Warn, Error, Fatal };

  virtual ~ILogger() = default;

  virtual void Write(Level level, std::string_view message) = 0;
  virtual void WriteException(Level level, std::string_view message, std::string_view exception) = 0;
  void WriteFormat(Level level, std::string_view format, const std::vector<Value>& args);
};

// A named logger that writes time-stamped, colour-tagged lines to the engine log.
class ConsoleLogger : public ILogger {
 public:
  static constexpr std::string_view DEBUG = "<color=#FFFFFF>DEBUG</color>";
  static constexpr std::string_view INFO = "<color=#FFFFFF>INFO</color>";
  static constexpr std::string_view WARN = "<color=#FFFF00>WARN</color>";
  static constexpr std::string_view ERROR = "<color=#FF0000>ERROR</color>";
  static constexpr std::string_view FATAL = "<color=#FF00FF>FATAL</color>";

  explicit ConsoleLogger(std::string name) : _name(std::move(name)) {}

  const std::string& Name() const { return _name; }
  virtual std::string Format(std::string_view message, std::string_view level) const;

  void Write(Level level, std::string_view message) override;
  void WriteException(Level level, std::string_view message, std::string_view exception) override;

 private:
  std::string _name;
};

}  // namespace quorlen
