#pragma once

#include <fmt/core.h>

#include "core/app/packet_load_setting.h"
#include "platform/engine/application.h"
#include "support/game_test.h"

namespace quorlen {

using testing::Contains;

// A test of an adapter, driven from a script. It fails when a text marked "SECRET" reaches the log.
class ChannelTest : public GameTest {
 protected:
  ChannelTest() {
    WriteResource("PacketLoadSetting.asset", R"({"type": "PacketLoadSetting"})");
    Lua(R"(
      heard = {}
      function listen(api, result)
        for key, value in pairs(result) do api = api .. " " .. key .. "=" .. tostring(value) end
        heard[#heard + 1] = api
      end
      function params(values)
        local args = Client.SDKParams()
        for key, value in pairs(values) do args:Set(key, value) end
        return args
      end)");
  }

  static PacketLoadSetting& Settings() { return PacketLoadSetting::Packaged(); }
  static void SetLaunchArguments(std::vector<std::string> arguments) {
    const_cast<std::vector<std::string>&>(Application::Arguments()) = std::move(arguments);
  }

  // Starts the agency's adapter, as the global `sdk`, in place of the last one.
  void Start(int agency) {
    AppConst::GameAgencyId = agency;
    Lua(R"(
      if Client.IsAlive(sdk) then sdk.gameObject:DestroyImmediate() end
      Client.GameSDK.Init(listen)
      sdk = Client.GameSDK.SDK)");
  }

  // The results since the last such call: "api key=value ...; api ...".
  std::string Heard() { return LuaText("local text = table.concat(heard, '; ') heard = {} return text"); }
  std::string AwaitResult() {
    return RunUntil([&] { return LuaText("return #heard") != "0"; }) ? Heard() : "(none)";
  }

 private:
  Subscription _secrets = Log::OnMessage().Subscribe(
      [](const LogMessage& message) { EXPECT_THAT(message.text, testing::Not(HasSubstr("SECRET"))); });
};

}  // namespace quorlen
