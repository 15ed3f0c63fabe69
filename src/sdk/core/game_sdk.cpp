/*
 * Picks the adapter class for the build's channel id, creates it on a new scene object and keeps
 * it as the current adapter. Init looks the id up in the table, finds the class by its described
 * name, and then registers the listener and starts the adapter. Later listener changes go to
 * whichever adapter is current.
 */
#include "sdk/core/game_sdk.h"

#include <algorithm>

#include "core/app/app_const.h"
#include "platform/base/log.h"
#include "platform/engine/scene_object.h"
#include "platform/reflect/type_info.h"

namespace quorlen {
namespace {

using enum AppConst::EnumGameAgency;

// Adapters go by the names of their descriptions, because their folders use this one.
const struct {
  // Must match the name under which the adapter's class is described, since TypeInfo::Find looks
  // it up by this text.
  std::string_view adapter;
  std::vector<AppConst::EnumGameAgency> agencies;
} kChannels[] = {
    {"UCGameSDK", {UCGame}},
    {"ZevraGameSDK", {ZevraGame}},
    {"UlvaneGameSDK", {UlvaneGame}},
    {"TaviroQuickGameSDK", {TaviroQuickGame, TaviroQuickGameMianFei, TaviroQuickGameMianFei1}},
    {"QQGameSDK", {QQGame}},
    {"VarnholtQuickGameSDK", {VarnholtQuickGame}},
    {"YueNanKXVAGameSDK", {YueNanGame}},
    {"LorvikQuickGameGameSDK", {TaviroLorvikQuickGame}},
    {"SanLiuLingGameSDK", {Hestin360Game}},
    {"TazmirGameSDK", {TazmirGame}},
    {"UlvaneYelmarGameSDK", {UlvaneYelmarGame}},
    {"PashtiQuickGameSDK", {PashtiQuickGame}},
    {"PashtiSelfGameSDK", {PashtiSelfGame}},
    {"NimbreQuickGameSDK", {NimbreQuickGame}},
    {"GorlanQuickGameSDK", {GorlanQuickGame}},
    {"HanGuoGameSDK", {HanGuoGoogleGame, HanGuoOneStoreGame}},
    {"TaviroPcGameSDK", {TaviroPcGame, TaviroPcHFGame}},
    {"TaviroPCQQGameSDK", {TaviroPCQQGame}},
    {"TaviroQuickDouYinGameSDK", {TaviroDouYinHFGameOne}},
    {"TaviroQuickDouYinTwoGameSDK", {TaviroDouYinHFGameTwo}},
    {"Taviro6281GameSDK", {Taviro6281Game}},
    {"Taviro6281QuickGameSDK", {Taviro6281QuickGame}},
    {"MonvelGameSDK",
     {DravikMonvelGame1, DravikMonvelGame2, DravikMonvelGame3, DravikMonvelGame4, DravikMonvelGame5, DravikMonvelGame6,
      DravikMonvelGameGongHui, DravikMonvelGameMianFei, DravikMonvelGameJiXian}},
    {"RusvanPCQQGameSDK", {RusvanPCQQGame}},
};

const TypeInfo* AdapterOf(int agencyId) {
  // The first row that lists the id wins. Several ids may share a row: HanGuoGoogleGame and
  // HanGuoOneStoreGame both lead to HanGuoGameSDK.
  for (const auto& [adapter, agencies] : kChannels) {
    if (std::ranges::count(agencies, AppConst::EnumGameAgency{agencyId})) return TypeInfo::Find(adapter);
  }
  return nullptr;
}

}  // namespace

Ref<ISDK> GameSDK::Init(const SDKAllCallback& callback) {
  // Cleared first, so that an unknown id or a raise in GetOrCreate leaves no adapter from an
  // earlier call behind.
  _sdk = nullptr;
  const int agencyId = AppConst::GameAgencyId;
  const TypeInfo* adapter = AdapterOf(agencyId);
  if (!adapter) {
    Log::Error("{}---------sdk组件添加异常---------", agencyId);
    return nullptr;
  }
  _sdk = GetOrCreate(*adapter);
  Log::Info("{}----添加SDK组件--------------", agencyId);
  // The listener goes in before the start, because an adapter may report its outcome from within
  // Init, and a listener added later would miss it. The adapter is already current by then, so the
  // listener can read SDK.
  _sdk->AddListeener(callback);
  _sdk->Init();
  return nullptr;
}

void GameSDK::AddListeener(const SDKAllCallback& callback) {
  if (_sdk) _sdk->AddListeener(callback);
}

void GameSDK::RemoveListeener(const SDKAllCallback& callback) {
  if (_sdk) _sdk->RemoveListeener(callback);
}

Ref<ISDK> GameSDK::GetOrCreate(const TypeInfo& adapter) {
  // Checked before the scene object is made, so a class that is no adapter, or cannot be created,
  // leaves no empty object behind.
  if (!adapter.IsA(classOf<ISDK>) || !adapter.create) throw InvalidCastError(adapter.name + " is not an adapter");
  return SceneObject::Create()->AddComponent(adapter).As<ISDK>();
}

}  // namespace quorlen
