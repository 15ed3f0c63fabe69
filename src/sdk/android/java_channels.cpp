// The contracts of the channels that `JavaAdapter` serves as it is.

#include "sdk/android/java_adapter.h"

namespace quorlen {
namespace {

using enum JavaParameter::Kind;

// Keeps the text and changes just the log type, so one constant serves the channels that log it as
// an error and those that do not.
constexpr ChannelLog AsError(ChannelLog line) { return {line.format, LogType::Error}; }

// The "{}" in the login line is filled with the first field of the reply, which is the uid, so the
// token stays out of the log.
constexpr ChannelLog kInit{"初始化--------------------"}, kLogin{"登录--------------------"},
    kLogout{"登出--------------------"}, kPay{"支付调用------------------------"},
    kRole{"上传角色信息------------------------"}, kLoggedIn{"登录成功------QX---------   {}"},
    kLoggedOut{"sdk登出成功----QX-----------   "}, kPaid{"sdk支付成功------商品ID-----QX----   {}"};

// The two sets of replies that these classes use. In the second, the start cannot fail and the login can.
std::vector<JavaReply> PlainReplies(std::string_view initApi) {
  // The order matters: replies are found by position, and the api of the first one is also
  // published to scripts as the name of the start. A failed start has the same api as a successful
  // one, so a listener tells them apart by `result`. A text such as "7" for "onLogin" has one
  // field for two keys and is reported as a false login.
  return {{"onInitSDKSucc", initApi, true, {"resultMsg"}},
          {"onInitSDKFailed", initApi, false, {"resultMsg"}},
          {"onLogin", "login", true, {"uid", "token"}, AsError(kLoggedIn)},
          {"onLogout", "logout", true, {}, AsError(kLoggedOut)},
          {"onPaySuccess", "pay", true, {"resultMsg"}, AsError(kPaid)}};
}

// Position 0 is a start that succeeded, and the channels with `immediateInit` rely on that, as
// they give themselves this reply. `loginEntries` join the uid and the token in the result of a
// successful login; a refused one carries `resultMsg` instead.
std::vector<JavaReply> RefusableReplies(std::string_view initApi, std::vector<SDKArgs::Entry> loginEntries = {}) {
  return {{"onInitSDK", initApi, true, {"resultMsg"}, {"sdk初始化成功------QX---------   {}"}},
          {"onLoginSucc", "login", true, {"uid", "token"}, kLoggedIn, std::move(loginEntries)},
          {"onLoginFailed", "login", false, {"resultMsg"}},
          {"onLogout", "logOut", true, {}, kLoggedOut},
          {"onPaySuccess", "pay", true, {"resultMsg"}, kPaid}};
}

// Appends, so the positions of the replies before it do not move. The exit goes out under the api
// "logout" with a true result, just as the logout of `PlainReplies` does, so listeners cannot tell
// the two apart.
std::vector<JavaReply> WithExit(std::vector<JavaReply> replies) {
  replies.push_back({"onExit", "logout", true, {}, AsError(kLoggedOut)});
  return replies;
}

std::vector<JavaReply> Unlogged(std::vector<JavaReply> replies) {
  // An empty format makes the adapter skip the log line; the reply itself is still passed on.
  for (JavaReply& reply : replies) reply.log = {};
  return replies;
}

// The tables keep the order of the Java methods' parameters.
// clang-format off

JavaChannel Ulvane() {
  // A bare key is read as text and reaches Java as null when absent, while `type` must hold an
  // integer or the report is not sent. There is no `uninit`, so that operation does nothing here.
  // The last part of `name` also selects the key set when the constants are described, so the two
  // must agree.
  return {
      .name = "SDK.UlvaneGame.UlvaneGameSDK",
      .objectName = "UlvaneGameSDK",
      .javaClass = "com.varnholtgm.hvpx.MainActivity",
      .init = {"initUJSDK", AsError(kInit)},
      .login = {"login", AsError(kLogin)},
      .logout = {"logout", AsError(kLogout)},
      .pay = {"pay", kPay,
              {"extInfo", "productId", "productName", "productDesc", "productCount", "productPrice", "currencyName",
               "exchangeRate", "roleId", "roleName", "serverId", "serverName"}},
      .upRoleInfo = {"upRoleInfo", kRole,
                     {{"type", Int}, "roleId", "roleName", "roleLevel", "serverId", "serverName", "balance", "partyId",
                      "partyName", "vipLevel", "rolePower", "reincarnation", "profession"}},
      .replies = PlainReplies("initUJSDK")};
}

JavaChannel Taviro6281() {
  // Starts from a copy, so the parameter tables for payments and role reports are shared: a change
  // to them in `Ulvane` reaches this channel too.
  JavaChannel channel = Ulvane();
  channel.name = "SDK.Taviro6281Game.Taviro6281GameSDK";
  channel.objectName = "Taviro6281GameSDK";
  channel.javaClass = "com.varnholtgm.vmtq.MainActivity";
  channel.init.method = "init6281SDK";
  channel.uninit = {"gameExit"};
  // Built anew because the replies to the start carry its api name; the copied ones would still
  // report "initUJSDK".
  channel.replies = PlainReplies("init6281SDK");
  return channel;
}

// The formats name the arguments by key. A name in braces that is not among the call's parameters
// makes fmt throw, and as the details are written before the call, Java would not be reached; a
// renamed key must therefore change in both places. `orderAddTime` goes as decimal text but must
// hold an integer: "1700000000" arrives as that same text, while "soon" raises.
JavaChannel Yelmar() {
  return {
      .name = "SDK.UlvaneYelmarGame.UlvaneYelmarGameSDK",
      .objectName = "UJGameYelmarSdk",
      .javaClass = "com.varnholtgm.vmtqsdk_ulvane.MainActivity",
      .init = {"initSDK", AsError(kInit)},
      .login = {"login", AsError(kLogin)},
      .logout = {"logout", AsError(kLogout)},
      .pay = {"pay", kPay,
              {"productId", "productName", "productDesc", "productPrice", "productCount", "coinNum", "ratio",
               "currencyName", "serverId", "serverName", "roleId", "roleName", "roleLevel", "vipLevel",
               {"orderAddTime", IntText}, "callBack", "payNotifyUrl", "extInfo"},
              {"支付调用---------==productId={productId}  productName {productName}  productDesc {productDesc}"
               "  price {productPrice}  buyNum {productCount}  coinNum {coinNum}  ratio {ratio}"
               "  currencyName {currencyName}  serverId {serverId}  serverName {serverName}  roleId {roleId}"
               "  roleName {roleName}  roleLevel {roleLevel}  vip {vipLevel}  addTime {orderAddTime}"
               "  callBack {callBack}  payNotifyUrl {payNotifyUrl}  extension {extInfo}"}},
      .upRoleInfo = {"upRoleInfo", {},
                     {{"type", Int}, "serverId", "serverName", "roleId", "roleName", "coinNum", "roleLevel", "vipLevel",
                      {"createTime", IntText}, {"updateTime", IntText}, "gender", "occupationId", "occupation",
                      "rolePower", "partyId", "partyName", "partyMasterId", "partyMasterName", "extInfo"},
                     {"角色上报---------==type={type}  serverId {serverId}  serverName {serverName}  roleId {roleId}"
                      "  roleName {roleName}  coinNum {coinNum}  roleLevel {roleLevel}  vipLevel {vipLevel}"
                      "  createTime {createTime}  updateTime {updateTime}  gender {gender}"
                      "  occupationId {occupationId}  occupation {occupation}  rolePower {rolePower}"
                      "  partyId {partyId}  partyName {partyName}  partyMasterId {partyMasterId}"
                      "  partyMasterName {partyMasterName}  extInfo {extInfo}"}},
      .replies = WithExit(PlainReplies("initSDK"))};
}

// `signInfo` is a parameter of both the payment and the role report, but neither format names its
// value: the payment line ends with the bare label. Keep it so when the formats change, because
// the details can name any argument that goes to Java.
JavaChannel Monvel() {
  // `Unlogged` is applied after `WithExit`, so the log line of the exit reply is cleared too; the
  // other way round it would stay.
  return {
      .name = "SDK.DravikMonvelGame.MonvelGameSDK",
      .objectName = "DV_MonvelSdk",
      .javaClass = "com.varnholtgm.vmtqsdk_monvel.MainActivity",
      .init = {"initSDK"},
      .login = {"login"},
      .logout = {"logout"},
      .uninit = {"exit"},
      .pay = {"pay", {"支付调用--------Monvel----------------"},
              {"appId", {"orderAddTime", IntText}, "serverId", "serverName", "roleId", "roleName", "productId",
               "productName", "cpOrderNumber", "productDesc", "productPrice", "extInfo", "signInfo"},
              // The signature is a secret.
              {"支付调用---Monvel------==addTime={orderAddTime}  appId {appId}  serverId {serverId}"
               "  serverName {serverName}  roleId {roleId}  roleName {roleName}  productId {productId}"
               "  productName {productName}  cpOrderNumber {cpOrderNumber}  productDesc {productDesc}"
               "  price {productPrice}  extension {extInfo}  signInfo "}},
      .upRoleInfo = {"upRoleInfo", {},
                     {{"type", Int}, "appId", "serverId", "serverName", "roleId", "roleName", "roleLevel", "coinNum",
                      "vipLevel", "partyName", "reincarnation", "rolePower", "occupation", "gender", "requestTime",
                      "signInfo"},
                     {"角色上报----Monvel-----==type={type}  appId {appId}  serverId {serverId}  serverName {serverName}"
                      "  roleId {roleId}  roleName {roleName}  roleLevel {roleLevel}  coinNum {coinNum}"
                      "  vipLevel {vipLevel}  partyName {partyName}  reincarnation {reincarnation}"
                      "  rolePower {rolePower}  occupation {occupation}  gender {gender}"}},
      .replies = Unlogged(WithExit(PlainReplies("initSDK")))};
}

// No start is called in Java. The text of `immediateInit` is given to reply 0, so the listeners
// get "initTQSDK" with a true `result` and that text as `resultMsg`. Levels and power are passed
// as ints here, so a key without an integer raises instead of arriving as null.
JavaChannel Tazmir() {
  return {
      .name = "SDK.TazmirGame.TazmirGameSDK",
      .objectName = "TazmirGameSDK",
      .javaClass = "com.varnholtgm.vmtq.MainActivity",
      .immediateInit = "Tazmirsdk初始化成功",
      .login = {"login"},
      .logout = {"logOut"},
      .pay = {"pay", {},
              {"productPrice", "roleId", "roleName", "productId", "productDesc", {"rolePower", Int}, {"vipLevel", Int},
               {"reincarnation", Int}, "serverId", "serverName", {"roleLevel", Int}, "extInfo"}},
      .upRoleInfo = {"upDateRoleInfo", {},
                     {{"type", Int}, "serverId", "serverName", "roleId", "roleName", {"professionId", Int},
                      "profession", "gender", {"roleLevel", Int}, {"rolePower", Int}, {"vipLevel", Int},
                      {"reincarnation", Int}, {"currencyId", Int}, "currencyName", {"balanceNum", Int}, "extInfo"}},
      .replies = Unlogged(RefusableReplies("initTQSDK", {{"platfoemtype", "1"}}))};
}

// The role report takes its six values as text, so an absent level goes as null. The payment's
// `amount` must hold an integer: "12.5" raises before Java is called.
JavaChannel PashtiSelf() {
  return {
      .name = "SDK.PashtiSelfGame.PashtiSelfGameSDK",
      .objectName = "PashtiSelfGameSDK",
      .javaClass = "com.varnholtgm.pashtisdk_taviro.MainActivity",
      .init = {"initPXSDK"},
      .login = {"login"},
      .logout = {"logOut"},
      .pay = {"pay", kPay,
              {"productName", "productDesc", {"amount", Int}, "serverName", "serverId", "roleName", "roleId",
               "extInfo"}},
      .upRoleInfo = {"upDateRoleInfo", kRole,
                     {"serverName", "serverId", "roleName", "roleId", "roleLevel", "rolePower"}},
      .replies = RefusableReplies("initPXSDK")};
}

// Starts without Java, as `Tazmir` does. The api "initYNSDK" is therefore just the name under
// which listeners hear of the start, and no method of that name is called. The role report passes
// a single integer, and whatever else the script supplies does not reach Java.
JavaChannel YueNan() {
  return {
      .name = "SDK.YueNanGame.YueNanKXVAGameSDK",
      .objectName = "YueNanGameKXVASDK",
      .javaClass = "com.velarun.ostrelo.MainActivity",
      .immediateInit = "越南sdk初始化成功",
      .login = {"login", kLogin},
      .logout = {"logOut", kLogout},
      .pay = {"pay", kPay, {"productId", "orderId", "orderInfo", "orderPrice", "serverId", "roleId", "extInfo"}},
      .upRoleInfo = {"upRoleInfo", kRole, {JavaParameter("eventType", Int)}},
      .replies = RefusableReplies("initYNSDK")};
}

// clang-format on

}  // namespace

// Built on the first call and kept until the program ends. The adapters need that, as they hold a
// reference to their row and not a copy.
const std::array<JavaChannel, 7>& JavaAdapter::Channels() {
  // The length is deduced from this list and must match the 7 of the return type, so a new channel
  // changes the header too. It also needs an entry in the map of `DescribeJavaConstants`, which
  // throws for a name it does not hold.
  static const std::array channels{Ulvane(), Taviro6281(), Yelmar(), Monvel(), Tazmir(), PashtiSelf(), YueNan()};
  return channels;
}

}  // namespace quorlen
