/*
 * Turns an adapter's operations into static Java calls and the Java class's messages into results
 * for the listeners, both driven by the channel's table. Going out, `Send` reads the parameters in
 * order, logs them and hands over to `Call`. Coming in, `Receive` picks a reply by position,
 * splits the text and passes a result on under the reply's api name. `DoInit` joins the two for a
 * channel without a Java start.
 */
#include "sdk/android/java_adapter.h"

#include <fmt/args.h>
#include <fmt/format.h>

#include "platform/base/text.h"

namespace quorlen {
namespace {

void Write(const ChannelLog& line, fmt::format_args values = {}) {
  if (!line.format.empty()) Log::Write(line.type, fmt::vformat(line.format, values));
}

JavaValue AsStored(const SDKParams& args, std::string_view key) {
  const Value& value = args.At(key);
  if (value.IsNil()) return {};
  if (const auto* text = value.If<std::string>()) return *text;
  if (const auto* flag = value.If<bool>()) return *flag;
  if (const auto* real = value.If<double>()) return *real;
  const auto* integer = value.If<int64_t>();
  if (!integer) throw InvalidCastError(fmt::format("\"{}\" is not a text, a number or a boolean", key));
  // An integer goes as 32 bits when it fits and as 64 bits otherwise: 5 becomes an `int32_t`,
  // 3000000000 stays an `int64_t`.
  return std::in_range<int32_t>(*integer) ? JavaValue(static_cast<int32_t>(*integer)) : JavaValue(*integer);
}

// Null gives an empty text, so an absent key still has an entry; fmt throws when a format names an
// argument that has none.
std::string LogText(const JavaValue& value) {
  if (const auto* integer = std::get_if<int32_t>(&value)) return std::to_string(*integer);
  const auto* text = std::get_if<std::string>(&value);
  return text ? *text : std::string();
}

}  // namespace

void JavaAdapter::DoInit() {
  if (_channel.immediateInit.empty()) return Send(_channel.init);
  Receive(0, std::string(_channel.immediateInit));
}

void JavaAdapter::Send(const JavaCall& call, const SDKParams& args) const {
  if (call.method.empty()) return;
  Write(call.announcement);
  const auto read = [&](const JavaParameter& parameter) -> JavaValue {
    if (parameter.kind == JavaParameter::Text) return ToJava(args.Text(parameter.key));
    if (parameter.kind == JavaParameter::Stored) return AsStored(args, parameter.key);
    const int number = args.Parse<int>(parameter.key);
    return parameter.kind == JavaParameter::Int ? JavaValue(number) : JavaValue(std::to_string(number));
  };
  std::vector<JavaValue> arguments;
  fmt::dynamic_format_arg_store<fmt::format_context> byKey;
  for (const JavaParameter& parameter : call.parameters) {
    const std::string text = LogText(arguments.emplace_back(read(parameter)));
    // The store copies the text, so `text` may go out of scope before the details are written.
    byKey.push_back(fmt::arg(parameter.key, text));
  }
  Write(call.details, byKey);
  Call(call.method, arguments);
}

void JavaAdapter::Call(std::string_view method, const std::vector<JavaValue>& arguments) const {
  CallSdkAPI(std::string(_channel.javaClass), std::string(method), arguments);
}

bool JavaAdapter::Ask(std::string_view method) const {
  return CallSdkAPI<bool>(std::string(_channel.javaClass), std::string(method), {});
}

void JavaAdapter::Receive(size_t position, const std::string& text) {
  const JavaReply& reply = _channel.replies.at(position);
  const std::string api(reply.api);
  // With one key the text stays whole, even if it contains "|".
  const std::vector<std::string> fields = reply.keys.size() > 1 ? Split(text, '|') : std::vector{text};
  // What is there may be the token, so none of it is logged or passed on.
  if (fields.size() < reply.keys.size()) return ForAllCallback(api, {{"result", false}});

  Replied(reply);
  Write(reply.log, fmt::make_format_args(fields.front()));
  SDKResult result;
  if (reply.result) result.Set("result", *reply.result);
  // Fields beyond the keys are dropped: "7|abc|x" for the keys uid and token gives uid "7" and
  // token "abc".
  for (size_t i = 0; i < reply.keys.size(); ++i) result.Set(reply.keys[i], fields[i]);
  for (const auto& [key, value] : reply.fixedEntries) result.Set(key, value);
  ForAllCallback(api, std::move(result));
}

}  // namespace quorlen
