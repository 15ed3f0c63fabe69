#include "core/logger/log_text.h"

#include <fmt/core.h>

#include <ctime>

#include "platform/base/composite_format.h"

namespace quorlen {

std::string FillFormat(std::string_view format, const std::vector<Value>& arguments) {
  std::vector<FormatArgument> plain;
  for (const Value& argument : arguments) {
    if (const auto* integer = argument.If<int64_t>()) {
      plain.emplace_back(*integer);
    } else if (const auto* number = argument.If<double>()) {
      plain.emplace_back(*number);
    } else {
      plain.emplace_back(argument.ToString());
    }
  }
  return FormatComposite(format, plain);
}

std::string MinuteTime(LogClock::time_point time, char separator, int digits) {
  const auto whole = std::chrono::floor<std::chrono::seconds>(time);
  const std::time_t seconds = LogClock::to_time_t(whole);
  std::tm local{};
  localtime_r(&seconds, &local);
  const std::string fraction = fmt::format("{:09}", std::chrono::nanoseconds(time - whole).count());
  return fmt::format("{:02}:{:02}{}{}", local.tm_min, local.tm_sec, separator, fraction.substr(0, digits));
}

}  // namespace quorlen
