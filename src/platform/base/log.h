#pragma once

#include <fmt/core.h>

#include <exception>
#include <string>
#include <string_view>

namespace quorlen {

template <class... Args>
class Event;

enum class LogType { Error, Assert, Warning, Log, Exception };

struct LogMessage {
  LogType type;
  std::string text;
  std::string stackTrace;
};

// The engine log: plain lines go to standard output, all others to standard error. Any thread may write. The user
// information of an address in a line is masked. Each line of a message after its first, its stack trace's included,
// starts with a tab, and other control characters are written as escapes ("\r", "\x00"), so that a message cannot
// end early or pass for another.
class Log {
 public:
  template <class... Args>
  static void Info(fmt::format_string<Args...> format, Args&&... args) {
    Write(LogType::Log, fmt::vformat(format, fmt::make_format_args(args...)));
  }
  template <class... Args>
  static void Warning(fmt::format_string<Args...> format, Args&&... args) {
    Write(LogType::Warning, fmt::vformat(format, fmt::make_format_args(args...)));
  }
  template <class... Args>
  static void Error(fmt::format_string<Args...> format, Args&&... args) {
    Write(LogType::Error, fmt::vformat(format, fmt::make_format_args(args...)));
  }
  // `subject`, when given, goes in front of the error's text.
  static void Exception(const std::exception& error, std::string_view subject = {});
  static void Write(LogType type, std::string text, std::string stackTrace = {});
  // A text from a host or a peer as a line should carry it: masked and escaped, and when long, cut to its start and
  // end, saying so.
  static std::string Excerpt(std::string_view text);

  // Raised on the main thread for every line, except those that its own handlers write.
  static Event<const LogMessage&>& OnMessage();
};

// Runs `function` and logs an error that leaves it. Returns whether it ran to its end.
template <class Function>
bool LogErrors(Function&& function) {
  try {
    function();
    return true;
  } catch (const std::exception& error) {
    Log::Exception(error);
    return false;
  }
}

}  // namespace quorlen
