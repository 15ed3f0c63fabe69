#pragma once

#include <map>
#include <memory>
#include <string>

#include "core/logger/console_logger.h"
#include "platform/script/script_class.h"

namespace quorlen {

// Hands out one logger for each name.
class ILogManager {
 public:
  virtual ~ILogManager() = default;

  virtual std::shared_ptr<ILogger> GetLogger(const std::string& name) = 0;
  // The logger of a described type's full name.
  template <class T>
  std::shared_ptr<ILogger> GetLogger() {
    return GetLogger(classOf<T> ? classOf<T>->fullName : TypeName(typeid(T)));
  }
  std::shared_ptr<ILogger> GlobalLogger() { return GetLogger("Global"); }
};

class LogManager final : public ILogManager {
 public:
  using ILogManager::GetLogger;
  std::shared_ptr<ILogger> GetLogger(const std::string& name) override {
    std::shared_ptr<ILogger>& logger = _loggers[name];
    if (!logger) logger = std::make_shared<ConsoleLogger>(name);
    return logger;
  }
  void Dispose() { _loggers.clear(); }

 private:
  std::map<std::string, std::shared_ptr<ILogger>> _loggers;
};

}  // namespace quorlen
