#include "assets/files/build_utils.h"

#include "core/logger/logger.h"
#include "platform/base/log.h"
#include "platform/base/text.h"

namespace quorlen {

bool BuildUtils::CheckIsNewVersion(std::string_view sourceVersion, std::string_view targetVersion,
                                   const CallStack& stack) {
  const std::vector<std::string> source = Split(sourceVersion, '.'), target = Split(targetVersion, '.');
  if (source.size() < 3 || target.size() < 3) return false;
  const auto numbers = [](const auto& parts) {
    return std::array{ParseInt(parts[0]), ParseInt(parts[1]), ParseInt(parts[2])};
  };
  try {
    const auto current = numbers(source);
    return numbers(target) > current;
  } catch (const Error& error) {
    // The versions are a host's texts.
    Logger::LogError(
        "parse version error. clientversion: {0} serverversion: {1}\n {2}\n{3}",
        {Log::Excerpt(sourceVersion), Log::Excerpt(targetVersion), Log::Excerpt(error.what()), stack.ToString()});
    return false;
  }
}

}  // namespace quorlen
