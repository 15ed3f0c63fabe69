#pragma once

#include <string>
#include <string_view>

#include "core/app/app_const.h"
#include "platform/engine/asset.h"

namespace quorlen {

// The settings that a build is packaged with: the resource "PacketLoadSetting".
class PacketLoadSetting : public Asset {
 public:
  // The same object on every call. Raises when the resource is missing or damaged.
  static PacketLoadSetting& Packaged();

  // Sets one field from its text form. Raises for an unknown field or a value of the wrong kind.
  void Set(const std::string& field, const std::string& text);
  // Copies into `AppConst` what the running client takes from here.
  void Apply() const;

  std::string Host;
  int Port = 0;
  std::string RemotaAssetsUrl;
  int GameAgencyId = 0;
  AppConst::EnumGameAgency GameAgency{};
  AppConst::EnumPacketType PacketType{};
  AppConst::EnumCountry Country{};
  AppConst::EnumSystemType SystemType{};
  AppConst::EnumServerHost ServerHost{};
  std::string ZapOutPath;
  std::string Version;
  bool OpenGM = false;

  // Outside services.
  std::string BuglyAppID = AppConst::BuglyAppID;
  std::string TDAppID = AppConst::TDAppID;
  std::string RemotaAssetsUrlBase = AppConst::RemotaAssetsUrlBase;
  std::string CDNUrlBase = AppConst::CDNUrlBase;
  std::string ReportErrorUrl;
};

}  // namespace quorlen
