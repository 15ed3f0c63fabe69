/*
 * Loads the packaged settings, changes single fields by name through reflection, and copies them
 * into `AppConst`. A change made with `Set` reaches `AppConst` only at the next `Apply`.
 */
#include "core/app/packet_load_setting.h"

#include "platform/engine/asset_source.h"
#include "platform/reflect/saved.h"

namespace quorlen {
namespace {

struct NoReferences final : FieldLoader {
  Ref<Object> Resolve(const Json&, const TypeInfo&) override { return nullptr; }
};

}  // namespace

PacketLoadSetting& PacketLoadSetting::Packaged() {
  static Ref<PacketLoadSetting> packaged;
  // A failed load leaves the pointer null, so the next call tries again.
  if (!packaged) packaged = Resources::Load<PacketLoadSetting>("PacketLoadSetting");
  if (!packaged) throw KeyNotFoundError("the packaged settings, resources/PacketLoadSetting.asset, are missing");
  return *packaged;
}

void PacketLoadSetting::Set(const std::string& field, const std::string& text) {
  const auto load = [&](const Json& value) {
    NoReferences references;
    TypeInfo::Of<PacketLoadSetting>().Load(this, Json::Members{{field, value}}, references);
  };
  // "8080" parses as a number and suits `Port`; a bare KR is not JSON and is loaded again as a
  // string. The try covers the load too, so a `FormatError` from storing a parsed value also leads
  // to that second attempt.
  try {
    load(Json::Parse(text));
  } catch (const FormatError&) {
    // Texts and the names of enum values come without quotes.
    load(text);
  }
}

void PacketLoadSetting::Apply() const {
  AppConst::Host = Host;
  AppConst::Port = Port;
  AppConst::GameAgencyId = GameAgencyId;
  AppConst::RemotaAssetsUrl = RemotaAssetsUrl;
  AppConst::PacketType = PacketType;
  AppConst::Country = static_cast<int>(Country);
  AppConst::OpenGM = OpenGM;

  AppConst::BuglyAppID = BuglyAppID;
  AppConst::TDAppID = TDAppID;
  AppConst::RemotaAssetsUrlBase = RemotaAssetsUrlBase;
  AppConst::CDNUrlBase = CDNUrlBase;
  AppConst::REPORT_ERROR_URL = ReportErrorUrl;
}

}  // namespace quorlen
