#pragma once

#include <chrono>
#include <string>
#include <string_view>
#include <vector>

#include "platform/script/value.h"

namespace quorlen {

using LogClock = std::chrono::system_clock;

// A composite format, filled with a script's values.
std::string FillFormat(std::string_view format, const std::vector<Value>& arguments);

// The local minutes and seconds as "mm:ss", then `separator` and that many digits of the second's fraction, up to 9.
std::string MinuteTime(LogClock::time_point time, char separator, int digits);

}  // namespace quorlen
