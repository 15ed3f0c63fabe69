/*
 * Describes the Android adapters by name, with their methods, messages and constant sets. `kTypes`
 * holds the function that does it: first the Java channels that need no class of their own, then
 * UC and Zevra, then the aggregators and the adapters without an SDK. Message names and Java class
 * names come from the channel tables, so a change there arrives here without an edit.
 */
#include <map>

#include "sdk/android/aggregator_adapter.h"
#include "sdk/android/constants.h"
#include "sdk/android/douyin_game_sdk.h"
#include "sdk/android/hanguo_game_sdk.h"
#include "sdk/android/uc_game_sdk.h"
#include "sdk/android/zevra_game_sdk.h"

namespace quorlen {
namespace {

// The position is a template argument because a message is bound to a function's address, which
// leaves no room for a number: `Receive<0>` and `Receive<1>` are separate functions. A message
// without text is taken as an empty one.
template <size_t reply>
void Receive(JavaAdapter& adapter, const std::optional<std::string>& text) {
  adapter.Receive(reply, text.value_or(""));
}

// Each of a channel's replies becomes a message of its name.
template <class Adapter, size_t reply = 0>
void DescribeReplies(Type<Adapter> type, const JavaChannel& channel) {
  // The number of replies is known at run time, but the recursion needs an end at compile time,
  // and this is it. Five replies bind positions 0 to 4 and stop at 5. Thirteen still pass, because
  // the size is compared first; with fourteen, position 13 throws.
  constexpr size_t kMostReplies = 13;
  if (reply == channel.replies.size()) return;
  if constexpr (reply < kMostReplies) {
    type.template Message<&Receive<reply>>(channel.replies[reply].name);
    DescribeReplies<Adapter, reply + 1>(type, channel);
  } else {
    throw OutOfRangeError(std::string(channel.name) + " has more replies than can be described");
  }
}

void DescribeJavaConstants(Types& types, const JavaChannel& channel) {
  // Keyed by the short class name, and `at` below throws for a channel without an entry.
  // Taviro6281 shares the keys of Ulvane, as it shares its parameter tables.
  static const std::map<std::string_view, const NamedTexts*> kKeys{
      {"UlvaneGameSDK", &kUlvaneKeys},    {"Taviro6281GameSDK", &kUlvaneKeys}, {"UlvaneYelmarGameSDK", &kYelmarKeys},
      {"MonvelGameSDK", &kMonvelKeys},    {"TazmirGameSDK", &kTazmirKeys},     {"PashtiSelfGameSDK", &kPashtiSelfKeys},
      {"YueNanKXVAGameSDK", &kYueNanKeys}};
  const std::string name = ShortName(channel.name);
  // `INIT` comes from the first reply's api and not from `init.method`, which is empty for a
  // channel that starts without Java: Tazmir gives "initTQSDK". The table must therefore have at
  // least one reply.
  NamedTexts texts{{"MESSAGE_OBJ_NAME", channel.objectName},
                   {"JAVA_CLASS_NAME", channel.javaClass},
                   {"INIT", channel.replies.front().api},
                   {"LOGIN", channel.login.method},
                   {"LOGOUT", channel.logout.method},
                   {"PAY", channel.pay.method},
                   {"UP_ROLE_INFO", channel.upRoleInfo.method},
                   {"UID", "uid"},
                   {"TOKEN", "token"},
                   {"RESULT", "result"},
                   {"RESULTMSG", "resultMsg"}};
  texts.insert(texts.end(), kKeys.at(name)->begin(), kKeys.at(name)->end());
  if (name == "Taviro6281GameSDK") texts.emplace_back("GAMEEXIT", channel.uninit.method);
  AddConstantSet(types, channel.name, name + "Const", texts);
}

void DescribeUC(Types& types) {
  using Settings = UCSDKSettings;
  const JavaChannel& channel = UCGameSDK::Channel();
  DescribeReplies(types.Add<UCGameSDK, JavaAdapter>(channel.name), channel);
  AddConstantSet(types, channel.name, "UCCommandKey", kUCCommands);
  AddConstantSet(types, channel.name, "UCSDKParamKey", kUCParams);
  types.AddEnum<Settings::UCOrientation>("SDK.UCGame.UCOrientation",
                                         {{"PORTRAIT", Settings::PORTRAIT}, {"LANDSCAPE", Settings::LANDSCAPE}});
  types.Add<Settings>("SDK.UCGame.UCSDKSettings")
      .Property<&Settings::GameId>("GameId")
      .Constant("Orientation", Settings::Orientation)
      .Constant("DebugMode", Settings::DebugMode)
      .Constant("EnablePayHistory", Settings::EnablePayHistory)
      .Constant("EnableUserChange", Settings::EnableUserChange)
      .Constant("SdkPermission", Settings::SdkPermission);
  // An empty type that exists to give the second set of names a type of its own. Its `GAME_ID`
  // reads the same property as `GameId` above.
  struct UCGameSDKConst {};
  types.Add<UCGameSDKConst>("SDK.UCGame.UCGameSDKConst")
      .Property<&Settings::GameId>("GAME_ID")
      .Constant("ORIENTATION", Settings::Orientation)
      .Constant("ENABLE_PAY_HISTORY", Settings::EnablePayHistory)
      .Constant("ENABLE_USER_CHARGE", Settings::EnableUserChange);
}

void DescribeZevra(Types& types) {
  const JavaChannel& channel = ZevraGameSDK::Channel();
  DescribeReplies(types.Add<ZevraGameSDK, JavaAdapter>(channel.name), channel);
  AddConstantSet(types, channel.name, "ZevraGameSDKCommandKey", kZevraCommands);
  AddConstantSet(types, channel.name, "ZevraGameSDKParamKey", kZevraParams);
  AddConstantSet(types, channel.name, "ZevraGameSDKConst",
                 {{"MESSAGE_OBJ_NAME", channel.objectName},
                  {"JAVA_CLASS_NAME", channel.javaClass},
                  {"GIFT_NOTIFY_URL", ZevraGameSDK::kGiftNotifyUrl}})
      .AddConstant("DEBUG_MODE", ZevraGameSDK::kDebugMode);
}

// Commands and results are the same for the adapters that come through here. The parameter keys
// differ, so the caller supplies them.
void AddKeySets(Types& types, std::string_view adapter, const std::string& prefix, const NamedTexts& params) {
  AddConstantSet(types, adapter, prefix + "CommandKey", kAggregatorCommands);
  AddConstantSet(types, adapter, prefix + "ParamKey", params);
  AddConstantSet(types, adapter, prefix + "ResultKey", kAggregatorResults);
}

void DescribeAdaptersWithoutSdk(Types& types) {
  using DouYin = TaviroQuickDouYinTwoGameSDK;
  constexpr std::string_view kDouYin = "SDK.TaviroQuickDouYinGameTwo.TaviroQuickDouYinTwoGameSDK";
  types.Add<DouYin, SDKBaseBehaviour>(kDouYin)
      .Method<&DouYin::IsInited>("IsInited")
      .Method<&DouYin::IsLogin>("IsLogin")
      .Method<&DouYin::SwitchDoLogin>("SwitchDoLogin")
      .Method<&DouYin::GetRiskControlInfo>("GetRiskControlInfo")
      .Method<&DouYin::ReportGameRole>("ReportGameRole")
      .Message<&DouYin::InitSuccess>("InitSuccess")
      .Message<&DouYin::RoleBindSuccess>("RoleBindSuccess");
  // This adapter does not derive from `AggregatorAdapter`, yet it gets the same commands and
  // results, with parameter keys of its own.
  AddKeySets(types, kDouYin, ShortName(kDouYin), kDouYinParams);

  constexpr std::string_view kHanGuo = "SDK.HanGuoGame.HanGuoGameSDK";
  types.Add<HanGuoGameSDK, SDKBaseBehaviour>(kHanGuo)
      .Constant("sdkReset", HanGuoGameSDK::kSdkReset)
      .Constant("signed", HanGuoGameSDK::kSigned)
      .Constant("shopReset", HanGuoGameSDK::kShopReset)
      .Constant("getProducts", HanGuoGameSDK::kGetProducts);
  AddConstantSet(types, kHanGuo, "HanGuoGameSDKConstKey", kHanGuoKeys);
}

const TypeModule kTypes([](Types& types) {
  types.Add<JavaAdapter, SDKBaseBehaviour>("SDK.JavaAdapter");
  AddFamily<JavaAdapter>(types, [&](auto type, const JavaChannel& channel) {
    DescribeReplies(type, channel);
    DescribeJavaConstants(types, channel);
  });
  DescribeUC(types);
  DescribeZevra(types);

  types.Add<AggregatorAdapter, SDKAdapter, AggregatorListener>("SDK.AggregatorAdapter")
      .Method<&AggregatorAdapter::InitSDK>("InitSDK");
  AddFamily<AggregatorAdapter>(types, [&](auto, const AggregatorChannel& channel) {
    // A channel may take the names of its constant sets from another prefix; without one, its own
    // name serves. `AddKeySets` gets the channel's name separately, so the sets are added for that
    // channel either way.
    const std::string_view prefix = channel.constantsPrefix.empty() ? channel.name : channel.constantsPrefix;
    AddKeySets(types, channel.name, ShortName(prefix), kAggregatorParams);
  });

  DescribeAdaptersWithoutSdk(types);
});

}  // namespace
}  // namespace quorlen
