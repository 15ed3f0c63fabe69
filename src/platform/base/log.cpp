#include "platform/base/log.h"

#include <cstdio>

#include "platform/base/encoding.h"
#include "platform/base/errors.h"
#include "platform/base/event.h"
#include "platform/base/text.h"
#include "platform/base/threads.h"

namespace quorlen {
namespace {

// A long text keeps its start and its end, where an error's cause is.
constexpr size_t kExcerptSize = 2 << 10, kExcerptEnd = 512;

// Moves `at` back to the start of a UTF-8 sequence.
size_t CharacterStart(std::string_view text, size_t at) {
  for (int back = 0; back < 3 && at > 0 && at < text.size() && (text[at] & 0xC0) == 0x80; ++back) --at;
  return at;
}

// Line breaks stay, and every line after the first starts with a tab, so that a line at the margin always starts a
// message. Other control characters, and bytes that are not UTF-8, become escapes, so that no text can end a line,
// start a forged one or drive a terminal. A tab stays.
std::string Escaped(std::string_view text) {
  // What a malformed sequence gives, and that character itself.
  constexpr char32_t kReplacement = 0xFFFD;
  constexpr std::string_view kReplacementBytes = "\uFFFD";
  std::string escaped;
  escaped.reserve(text.size());
  while (!text.empty()) {
    const std::string_view rest = text;
    const char32_t code = TakeCharacter(text);
    const std::string_view sequence = rest.substr(0, rest.size() - text.size());
    if (code == '\n') {
      escaped += text.starts_with('\t') ? "\n" : "\n\t";
    } else if (code == '\r') {
      escaped += "\\r";
    } else if ((code < ' ' && code != '\t') || code == 0x7F ||
               (code == kReplacement && sequence != kReplacementBytes)) {
      for (const char byte : sequence) escaped += fmt::format("\\x{:02x}", static_cast<unsigned char>(byte));
    } else if ((code >= 0x80 && code < 0xA0) || code == 0x2028 || code == 0x2029) {
      // Unicode's own controls and line breaks.
      escaped += fmt::format("\\u{:04x}", static_cast<uint32_t>(code));
    } else {
      escaped += sequence;
    }
  }
  return escaped;
}

// The text, then the stack trace, indented.
void Print(const LogMessage& message) {
  std::string line = message.text + '\n';
  if (!message.stackTrace.empty()) {
    line.append(message.stackTrace.starts_with('\t') ? "" : "\t").append(message.stackTrace) += '\n';
  }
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
  // Texts come from hosts too: an address may carry a password, and a text may hold anything.
  LogMessage message{type, Escaped(MaskUserInfo(text)), Escaped(MaskUserInfo(stackTrace))};
  Print(message);
  if (MainThread::IsCurrent()) {
    Announce(message);
  } else if (!OnMessage().IsEmpty()) {
    MainThread::Post([message = std::move(message)] { Announce(message); });
  }
}

std::string Log::Excerpt(std::string_view text) {
  // The password is masked before the cut, which could part it from its address.
  if (text.size() <= kExcerptSize) {
    std::string masked = Escaped(MaskUserInfo(text));
    if (masked.size() <= kExcerptSize) return masked;
  }
  // Of a long text only the ends are masked: the whole would take time in proportion to it, on the thread that logs.
  // The end is masked from where an address that reaches into it may start.
  std::string tail =
      Escaped(MaskUserInfo(text.substr(text.size() - std::min(text.size(), kExcerptEnd + kUserInfoReach))));
  tail.erase(0, CharacterStart(tail, tail.size() - std::min(tail.size(), kExcerptEnd)));
  const auto cut = [&](size_t head) {
    // What follows the start ends an address that the cut parts from its host, so that its password is masked too.
    constexpr std::string_view kHostAfterCut = "@x/";
    std::string start = MaskUserInfo(fmt::format("{}{}", text.substr(0, head), kHostAfterCut));
    start = Escaped(std::string_view(start).substr(0, start.size() - kHostAfterCut.size()));
    start.resize(CharacterStart(start, std::min(start.size(), head)));
    return fmt::format("{} …[{} of {} bytes cut]… {}", start, text.size() - std::min(text.size(), head + tail.size()),
                       text.size(), tail);
  };
  // The mark's count only shrinks as the start grows into the room left.
  return cut(CharacterStart(text, kExcerptSize - std::min(kExcerptSize, cut(0).size())));
}

Event<const LogMessage&>& Log::OnMessage() {
  // Never destroyed: other statics log while they are.
  static auto& event = *new Event<const LogMessage&>;
  return event;
}

}  // namespace quorlen
