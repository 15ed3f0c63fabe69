/*
 * Describes the records, the adapter interface and the adapter holder to the scripts. Script
 * writes to a record pass through StoredValue, which decides whether a host object is kept as a
 * list or as a handle. Script reads with a default go through the free function Get, which
 * resolves such handles to compare types. The adapter classes are described from the interface
 * downwards, so that the concrete ones can build on them.
 */
#include "sdk/core/describe.h"
#include "sdk/core/game_sdk.h"
#include "sdk/core/sdk_base_behaviour.h"

namespace quorlen {
namespace {

// A value that a script stores in a record.
struct StoredValue {
  Value value;
};

}  // namespace

// A host object is kept through its script value, so that records which hold each other are freed with the VM, and
// never by recursion.
template <>
struct script::Marshal<StoredValue> {
  // Accepts whatever the script passes, nil included; Read sorts out the kinds.
  static bool Is(lua_State*, int) { return true; }
  static StoredValue Read(lua_State* L, int index) {
    if (KindAt(L, index) != Kind::Userdata) return {Value::Read(L, index)};
    // Tested before the handle is made: a host sequence is stored as a list of its values, a form
    // that SDKArgs::Texts can read.
    if (IsSequence(L, index)) return {Marshal<std::vector<Value>>::Read(L, index)};
    return {ScriptHandle(L, index)};
  }
};

TypeBuilder AddConstantSet(Types& types, std::string_view adapter, std::string_view name, const NamedTexts& texts) {
  // Keeps the adapter's name up to and including its last dot: "SDK.ZevraGame.ZevraGameSDK" with
  // the name "Keys" gives "SDK.ZevraGame.Keys". Without a dot, rfind's npos plus 1 wraps to 0, and
  // the name stands alone.
  TypeBuilder set = types.AddConstants(std::string(adapter.substr(0, adapter.rfind('.') + 1)).append(name));
  for (const auto& [constant, text] : texts) set.AddConstant(constant, text);
  return set;
}

namespace {

// Set and Add take a StoredValue, not a Value, so that script arguments pass through the
// marshalling above. Calls from C++ go to the members directly and skip it.
void Set(SDKArgs& args, const std::string& key, StoredValue stored) { args.Set(key, std::move(stored.value)); }
void Add(SDKArgs& args, const std::string& key, StoredValue stored) { args.Add(key, std::move(stored.value)); }

// The host object that a value holds, also one that a script stored by its handle; none for anything else.
std::optional<Instance> HostObjectOf(const Value& value) {
  if (const Instance* instance = value.If<Instance>()) return *instance;
  const ScriptHandle* handle = value.If<ScriptHandle>();
  // A handle that is no longer alive counts as holding no host object, and is not read.
  if (!handle || !handle->IsAlive()) return std::nullopt;
  Value read;
  handle->With([&](lua_State* L) { read = Value::Read(L, 1); });
  if (const Instance* instance = read.If<Instance>()) return *instance;
  return std::nullopt;
}

// With a default it never raises, and the type asked for is the default's: for a host object, its class or one
// derived from it.
Value Get(const SDKArgs& args, const std::optional<std::string>& key, const Varargs& rest) {
  // The default arrives as varargs, so leaving it out can be told from passing one. Only the first
  // extra argument is used.
  if (rest.values.empty() && !key) throw MissingArgumentError("the key is missing");
  const Value def = rest.values.empty() ? Value() : rest.values.front();
  // An absent key gives the default, or nil if there was none.
  if (!key || !args.ContainsKey(*key)) return def;
  const Value value = args.Get(*key);
  // The key is present but holds nil. A boolean or number default, false included, takes its
  // place; with a default of another type, such as a text, the result is nil.
  if (value.IsNil()) return def.If<bool>() || def.IfNumber() ? def : value;
  if (const Instance* wanted = def.If<Instance>()) {
    const std::optional<Instance> stored = HostObjectOf(value);
    // The stored value is returned as it was kept, handle included; the resolved object serves
    // only for the class check.
    return stored && stored->As(wanted->type) ? value : def;
  }
  // Without a default any type is returned. Otherwise both must be of the same kind: a stored text
  // "5" with the default 7 gives 7, as nothing is converted.
  return def.IsNil() || value.Get().index() == def.Get().index() ? value : def;
}

// The boolean tells a key that holds nil from one that is absent, which the value alone cannot.
std::pair<bool, Value> TryGetValue(const SDKArgs& args, const std::string& key) {
  return {args.ContainsKey(key), args.Get(key)};
}

Callback<Varargs()> Enumerate(const SDKArgs& args) {
  // The iterator owns a copy of the entries, so a script may set or remove keys during its loop
  // without disturbing it. The changes don't show up in that loop.
  return [entries = args.Entries(), next = size_t{0}]() mutable -> Varargs {
    // Returning no values gives the script's for loop a nil key, which ends it.
    if (next == entries.size()) return {};
    const auto& [key, value] = entries[next++];
    return {{key, value}};
  };
}

void DescribeRecords(Types& types) {
  // The cast picks the one-argument overload, so indexing an absent key gives nil and does not
  // raise. Assigning nil by index goes through Set: the key stays, holding nil, and ContainsKey
  // remains true until Remove.
  constexpr auto get = static_cast<Value (SDKArgs::*)(std::string_view) const>(&SDKArgs::Get);
  types.Add<SDKArgs>("SDKArgs")
      .Constructor<>()
      .Indexer<get, &Set>()
      .Method<&Set>("Set")
      .Method<&Get>("Get")
      .Method<&Add>("Add")
      .Method<&SDKArgs::Remove>("Remove")
      .Method<&SDKArgs::Clear>("Clear")
      .Method<&SDKArgs::ContainsKey>("ContainsKey")
      .Method<&TryGetValue>("TryGetValue")
      .Property<&SDKArgs::Count>("Count")
      .Method<&SDKArgs::Count>("__len")
      .Method<&Enumerate>("__pairs");
  types.Add<SDKParams, SDKArgs>("SDKParams").Constructor<>();
  types.Add<SDKResult, SDKArgs>("SDKResult").Constructor<>();
}

void DescribeAdapters(Types& types) {
  // Scripts call every adapter through these methods, so an override in a channel's class is
  // reached by virtual dispatch without being described again.
  types.Add<ISDK>("ISDK")
      .Method<&ISDK::RemoveListeener>("RemoveListeener")
      .Method<&ISDK::AddListeener>("AddListeener")
      .Method<&ISDK::Init>("Init")
      .Method<&ISDK::Login>("Login")
      .Method<&ISDK::Logout>("Logout")
      .Method<&ISDK::ShowPrivace>("ShowPrivace")
      .Method<&ISDK::Uninit>("Uninit")
      .Method<&ISDK::ShowPage>("ShowPage")
      .Method<&ISDK::Pay>("Pay")
      .Method<&ISDK::RequestPermissions>("RequestPermissions")
      .Method<&ISDK::SendCreateRole>("SendCreateRole")
      .Method<&ISDK::SendLoginRole>("SendLoginRole")
      .Method<&ISDK::SendUpLevelRole>("SendUpLevelRole")
      .Method<&ISDK::UpRoleInfo>("UpRoleInfo")
      .Method<&ISDK::HasExitGameDialog>("HasExitGameDialog")
      .Method<&ISDK::ShowExitGameDialog>("ShowExitGameDialog");
  types.Add<SDKAdapter, Behaviour, ISDK>("SDK.SDKAdapter");

  using Base = SDKBaseBehaviour;
  // Adds only the operations that ISDK lacks. The Do hooks are protected and stay undescribed, so
  // scripts reach them through the public methods that forward to them.
  types.Add<Base, SDKAdapter>("SDK.SDKBaseBehaviour")
      .Method<&Base::DeleteAccount>("DeleteAccount")
      .Method<&Base::AccountConnectOrDisConnectIDP>("AccountConnectOrDisConnectIDP")
      .Method<&Base::InitPay>("InitPay")
      .Method<&Base::PurchaseFinish>("PurchaseFinish")
      .Method<&Base::ShowTerms>("ShowTerms")
      .Method<&Base::DisplayPopups>("DisplayPopups")
      .Method<&Base::ShowPromotion>("ShowPromotion")
      .Method<&Base::UpdateShowPromotion>("UpdateShowPromotion")
      .Method<&Base::SetEngagementListener>("SetEngagementListener")
      .Method<&Base::SetEngagementReady>("SetEngagementReady")
      .Method<&Base::GetRemotePush>("GetRemotePush")
      .Method<&Base::SetRemotePush>("SetRemotePush")
      .Method<&Base::ShowConflictSelect>("ShowConflictSelect")
      .Method<&Base::SetPushPermission>("SetPushPermission")
      .Method<&Base::UpLoadGameContentLogInfo>("UpLoadGameContentLogInfo")
      .Method<&Base::UpLoadGameCurrencyLogInfo>("UpLoadGameCurrencyLogInfo")
      .Method<&Base::UpLoadGameStoreLogInfo>("UpLoadGameStoreLogInfo")
      .Method<&Base::UpLoadGameLevelLogInfo>("UpLoadGameLevelLogInfo")
      .Method<&Base::UpLoadGamegeneralLogInfo>("UpLoadGamegeneralLogInfo")
      .Method<&Base::UpLoadGameFunnelLogInfo>("UpLoadGameFunnelLogInfo")
      .Method<&Base::ShowCustomContents>("ShowCustomContents")
      .Method<&Base::SetHiveConfigSeverID>("SetHiveConfigSeverID")
      .Method<&Base::SetShowInquiry>("SetShowInquiry")
      .Method<&Base::GetBadgeInfo>("GetBadgeInfo")
      .Method<&Base::SendSFirebaseAnalyticsEvent>("SendSFirebaseAnalyticsEvent");
}

const TypeModule kTypes([](Types& types) {
  DescribeRecords(types);
  DescribeAdapters(types);
  // GetOrCreate1 is a second name for the same function, so it too makes a new object on each
  // call.
  types.Add<GameSDK>("GameSDK")
      .Property<&GameSDK::SDK>("SDK")
      .Method<&GameSDK::Init>("Init")
      .Method<&GameSDK::AddListeener>("AddListeener")
      .Method<&GameSDK::RemoveListeener>("RemoveListeener")
      .Method<&GameSDK::GetOrCreate>("GetOrCreate")
      .Method<&GameSDK::GetOrCreate>("GetOrCreate1");
});

}  // namespace
}  // namespace quorlen
