#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "sdk/core/sdk_base_behaviour.h"

namespace quorlen {

// A line for the log, or none. It is a format: see where it is used for what it may name.
struct ChannelLog {
  std::string_view format;
  LogType type = LogType::Log;
};

// One argument of a Java method, taken from the script's parameters by key.
struct JavaParameter {
  enum Kind {
    Text,     // null when absent or no text
    Int,      // a text that must hold an integer, passed as an int
    IntText,  // the same, passed as decimal text
    Stored,   // must be present; passed as the script stored it
  };
  JavaParameter(const char* name, Kind as = Text) : key(name), kind(as) {}

  const char* key;
  Kind kind;
};

// A call of one of a channel's static Java methods. Without a method it does nothing.
struct JavaCall {
  std::string_view method;
  ChannelLog announcement;
  std::vector<JavaParameter> parameters;
  ChannelLog details;  // written once the arguments are read; names them by key
};

// A message from a channel's Java class, and the result that it becomes.
struct JavaReply {
  std::string_view name, api;
  std::optional<bool> result;
  // One key takes the whole text. Several take its fields between "|", and too few fields make the result false.
  std::vector<std::string_view> keys;
  ChannelLog log;  // "{}" is the text, or its first field
  std::vector<SDKArgs::Entry> fixedEntries;
};

// What is agreed with a channel's Java class.
struct JavaChannel {
  std::string_view name;  // of the adapter's class
  std::string_view objectName, javaClass;
  JavaCall init;
  // For a channel whose class needs no start: the text with which `Init` gives itself the first reply.
  std::string_view immediateInit;
  JavaCall login, logout, uninit, pay, upRoleInfo;
  std::vector<JavaReply> replies;
};

// The adapter of a channel that is one Java class: operations become static calls, and messages become results.
class JavaAdapter : public SDKBaseBehaviour {
 public:
  // The channels that need nothing but their row.
  static const std::array<JavaChannel, 7>& Channels();

  void UpRoleInfo(const SDKParams& args) override { Send(_channel.upRoleInfo, args); }
  // Takes the reply at that position of the channel's.
  void Receive(size_t reply, const std::string& text);

 protected:
  explicit JavaAdapter(const JavaChannel& channel) : _channel(channel) {}

  void Created() override { KeepAs(_channel.objectName); }
  void DoInit() override;
  void DoLogin() override { Send(_channel.login); }
  void DoLogout() override { Send(_channel.logout); }
  void DoUninit() override { Send(_channel.uninit); }
  void DoPay(const SDKParams& args) override { Send(_channel.pay, args); }

  // A parameter that cannot be read raises before Java is called.
  void Send(const JavaCall& call, const SDKParams& args = {}) const;
  void Call(std::string_view method, const std::vector<JavaValue>& arguments) const;
  bool Ask(std::string_view method) const;
  // Before the listeners hear of it.
  virtual void Replied(const JavaReply&) {}

  static JavaValue ToJava(const std::optional<std::string>& text) { return text ? JavaValue(*text) : JavaValue(); }

 private:
  const JavaChannel& _channel;
};

}  // namespace quorlen
