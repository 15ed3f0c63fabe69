#include "platform/base/log.h"

#include <cstdio>

#include "platform/base/errors.h"
#include "platform/base/event.h"
#include "platform/base/text.h"
#include "platform/base/threads.h"

namespace quorlen {
namespace {

void Print(const LogMessage& message) {
  std::string line = message.text + '\n';
  if (!message.stackTrace.empty()) line += message.stackTrace + '\n';
  std::FILE* stream = message.type == LogType::Log ? stdout : stderr;
  std::fwrite(line.data(), 1, line.size(), stream);
  std::fflush(stream);
}

void Announce(const LogMessage& message) {
  static bool announcing = false;
  if (announcing) return;
  announcing = true;
  Log::OnMessage().RaiseLogged(message);
  announcing = false;
}

}  // namespace

void Log::Exception(const std::exception& error, std::string_view subject) {
  const auto* scriptError = dynamic_cast<const ScriptError*>(&error);
  Write(LogType::Exception, fmt::format("{}{}{}", subject, subject.empty() ? "" : ": ", error.what()),
        scriptError ? scriptError->Trace() : std::string());
}

void Log::Write(LogType type, std::string text, std::string stackTrace) {
  // A host's address may carry a password.
  for (std::string* part : {&text, &stackTrace}) {
    if (part->find("://") != part->npos) *part = MaskUserInfo(*part);
  }
  LogMessage message{type, std::move(text), std::move(stackTrace)};
  Print(message);
  if (MainThread::IsCurrent()) {
    Announce(message);
  } else if (!OnMessage().IsEmpty()) {
    MainThread::Post([message = std::move(message)] { Announce(message); });
  }
}

Event<const LogMessage&>& Log::OnMessage() {
  // Never destroyed: other statics log while they are.
  static auto& event = *new Event<const LogMessage&>;
  return event;
}

}  // namespace quorlen
