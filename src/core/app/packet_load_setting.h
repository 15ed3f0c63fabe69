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

  // Channels. Relative paths start at the folder of the built-in files.
  std::string WindowTitle{AppConst::GameDefineName};
  std::string JavaHome = "/usr/lib/jvm/default-java";
  std::string JavaClassPath = "java";  // folders and archives, joined by ":"
  int UCGameId = 0;
  int QQHallAppId = 0;
  int PCQQHallAppId = 0;
  std::string HallPrivilegeUrl = "https://hall.example.invalid";
  std::string HallTestPageUrl = "https://hall.example.invalid/";
  std::string SanLiuLingGameKey = "quorlen";
  std::string LauncherLibraryPath = "/opt/quorlen/dll/RqGameLauncher.dll";
  std::string ConsentTextUrl = "https://consent.example.invalid";

  // Checks the content host's manifests. The packer writes it in.
  std::string ManifestPublicKey;
  // Scrambles the bundles of the stream form.
  unsigned char BundleKey = 0;

  // Outside services.
  std::string BuglyAppID = AppConst::BuglyAppID;
  std::string TDAppID = AppConst::TDAppID;
  std::string RemotaAssetsUrlBase = AppConst::RemotaAssetsUrlBase;
  std::string CDNUrlBase = AppConst::CDNUrlBase;
  std::string ReportErrorUrl;
};

}  // namespace quorlen
