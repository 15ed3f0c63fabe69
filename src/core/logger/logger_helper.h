#pragma once

#include <mutex>
#include <string>
#include <vector>

#include "core/app/singleton.h"

namespace quorlen {

// Feeds the error collector: with the engine log's errors, and with texts from other threads. It also has the collector
// check for a report once a second of real time. Nothing of this happens before it is first asked for. Only the
// instance does this work; another one waits, and takes it over when the instance goes.
class LoggerHelper : public SceneSingleton<LoggerHelper> {
 public:
  enum class LOG_TYPE { LOG, LOG_ERR };

  // From any thread; the instance is made on the main one. Entries of the type `LOG` are discarded.
  static void LogToMainThread(LOG_TYPE type, std::string msg);
  // Drops what is queued.
  void Dispose() override;

 private:
  struct LogInfo {
    LOG_TYPE Type;
    std::string Msg;
  };

  void Init() override;
  void Update() override;
  void Destroyed() override;
  // Starts the work, if this is the instance and has not started it. True when this is the one that works.
  bool TakeOver();

  static inline std::mutex _lock;
  static inline std::vector<LogInfo> _backList;
  std::vector<LogInfo> _frontList;
  Subscription _engineLog;
  double _nextCheck = 0;
  bool _working = false;
};

}  // namespace quorlen
