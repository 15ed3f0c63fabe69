#include "core/logger/logger_helper.h"

#include <cmath>
#include <utility>

#include "core/logger/logger.h"
#include "platform/base/threads.h"
#include "platform/engine/application.h"
#include "platform/engine/clock.h"

namespace quorlen {
namespace {

constexpr double kCheckSeconds = 1;

void Collect(const LogMessage& message) {
  if (message.type == LogType::Log || message.type == LogType::Warning) return;
  Logger::LogError(message.text + " \n" + message.stackTrace);
}

void EnsureInstance() {
  if (!Application::IsQuitting()) LoggerHelper::Instance()->Startup();
}

}  // namespace

void LoggerHelper::LogToMainThread(LOG_TYPE type, std::string msg) {
  std::unique_lock lock(_lock);
  _backList.push_back({type, std::move(msg)});
  const bool isFirst = _backList.size() == 1;
  lock.unlock();
  if (MainThread::IsCurrent()) {
    EnsureInstance();
  } else if (isFirst) {
    MainThread::Post(&EnsureInstance);
  }
}

void LoggerHelper::Dispose() {
  const std::lock_guard lock(_lock);
  _backList.clear();
  _frontList.clear();
}

void LoggerHelper::Init() { TakeOver(); }

bool LoggerHelper::TakeOver() {
  if (_working) return true;
  // A second one, brought by a scene, would report everything twice.
  if (Instance().Get() != this) return false;
  _working = true;
  _engineLog = Log::OnMessage().Subscribe(&Collect);
  _nextCheck = Time::UnscaledNow() + kCheckSeconds;
  return true;
}

void LoggerHelper::Destroyed() {
  SceneSingleton::Destroyed();
  if (!std::exchange(_working, false)) return;
  _engineLog.Reset();
  // Handed on at once, so that no error falls between the two. A dying object is not found.
  if (SceneObject::FindComponent<LoggerHelper>()) Instance()->TakeOver();
}

void LoggerHelper::Update() {
  // One that was found after the instance went while not yet active starts here.
  if (!TakeOver()) return;
  {
    const std::lock_guard lock(_lock);
    _backList.swap(_frontList);
  }
  for (const LogInfo& info : _frontList) {
    if (info.Type == LOG_TYPE::LOG_ERR) Logger::LogError(info.Msg);
  }
  _frontList.clear();

  if (!Time::HasReached(Time::UnscaledNow(), _nextCheck)) return;
  // The checks that a long frame has passed over are not made up for.
  _nextCheck += kCheckSeconds * (1 + std::trunc((Time::UnscaledNow() - _nextCheck) / kCheckSeconds));
  Logger::CheckReportError();
}

}  // namespace quorlen
