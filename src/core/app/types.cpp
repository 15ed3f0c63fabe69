/*
 * Publishes the enums, the settings, the application root and the service registry to reflection,
 * under the names that scripts and `PacketLoadSetting::Set` use. One `TypeModule` at the end holds
 * the whole registration and calls the functions above it for the enums and for `AppConst`. Server
 * and agency names come from the tables in `AppConst`; the other names are listed by hand, so a
 * new member of these classes stays unknown to reflection until it gets an entry here.
 */
#include "core/app/app_const.h"
#include "core/app/global.h"
#include "core/app/packet_load_setting.h"
#include "platform/reflect/type.h"

namespace quorlen {
namespace {

// The `using enum` lines bring the enumerators of three enums into one scope, so no two of these
// enums may share an enumerator name.
void DescribeEnums(Types& types) {
  using enum AppConst::EnumPacketType;
  using enum AppConst::EnumCountry;
  using enum AppConst::EnumSystemType;
  // The names double as the text form of a value. `Set("PacketType", "Release")` finds no valid
  // JSON in the text and loads it as a string, which has to match a name given here.
  types.AddEnum<AppConst::EnumPacketType>("AppConst.EnumPacketType",
                                          {{"Debug", Debug}, {"Develop", Develop}, {"Release", Release}});
  // The numbers are 0, 1 and 2 in this order, and `LocalizationManager` uses them as the index
  // into a row of texts.
  types.AddEnum<AppConst::EnumCountry>("AppConst.EnumCountry", {{"Neidi", Neidi}, {"VIE", VIE}, {"KR", KR}});
  types.AddEnum<AppConst::EnumSystemType>("AppConst.EnumSystemType",
                                          {{"Android", Android}, {"Ios", Ios}, {"Windows", Windows}});

  // The C++ enum declares no enumerators, so it is registered empty and gets its names from the
  // server table.
  TypeBuilder hosts = types.AddEnum<AppConst::EnumServerHost>("AppConst.EnumServerHost", {});
  // The value is the row's position: the first key becomes 0, the third 2. Moving a row therefore
  // changes the number behind its key.
  for (int value = 0; const AppConst::Server& server : AppConst::Servers()) hosts.AddConstant(server.key, value++);
  TypeBuilder agencies = types.AddEnum<AppConst::EnumGameAgency>("AppConst.EnumGameAgency", {});
  for (int id = 0; const AppConst::Agency& agency : AppConst::Agencies()) {
    if (!agency.member.empty()) agencies.AddConstant(agency.member, id);
    // Counts nameless rows too, because the position is the id. `RusvanPCQQGame` is 37 and
    // `DravikGameMianFeiPLRN1` is 40, with no members between them; if the empty rows were not
    // counted, the second would be published as 38.
    ++id;
  }
}

void DescribeAppConst(Type<AppConst> type) {
  type.Constant("GameDefineName", AppConst::GameDefineName)
      .Constant("GameDefineNameVIE", AppConst::GameDefineNameVIE)
      .Constant("GameDefineNameKR", AppConst::GameDefineNameKR)
      .Constant("GameDefinePackageName", AppConst::GameDefinePackageName)
      .Constant("ASSET_HOT_UPDATE_MODE", AppConst::ASSET_HOT_UPDATE_MODE)
      .Constant("DownloadFileExtension", AppConst::DownloadFileExtension)
      .Constant("FPS", AppConst::FPS)
      .Constant("UI_TWEEN_AMIN_DEFAULT", AppConst::UI_TWEEN_AMIN_DEFAULT)
      .Constant("AutoMemFreeInterval", AppConst::AutoMemFreeInterval)
      .Constant("LUA_AUTO_MEM_FREE_INTERVAL", AppConst::LUA_AUTO_MEM_FREE_INTERVAL)
      .Constant("AssetRoot", AppConst::AssetRoot)
      .Constant("PATH_AB_FILE_INFO", AppConst::PATH_AB_FILE_INFO)
      .Constant("PATH_VERSIONS_FILE_INFO", AppConst::PATH_VERSIONS_FILE_INFO)
      .Constant("NAME_LOGIN_NOTICE", AppConst::NAME_LOGIN_NOTICE)
      .Constant("NAME_LOGIN_INTERCEPT", AppConst::NAME_LOGIN_INTERCEPT)
      .Constant("NAME_LOGIN_SERVER_PATH", AppConst::NAME_LOGIN_SERVER_PATH)
      .Constant("NAME_VERSION_PATH", AppConst::NAME_VERSION_PATH)
      .Constant("NAME_SERVER_LIST_PATH", AppConst::NAME_SERVER_LIST_PATH)
      .Constant("NAME_FOUCE_UPDATE", AppConst::NAME_FOUCE_UPDATE)
      .Constant("PrefabsRootPath", AppConst::PrefabsRootPath)
      .Constant("SoundsRootPath", AppConst::SoundsRootPath)
      .Constant("SpriteRootPath", AppConst::SpriteRootPath)
      .Constant("SpriteAtlasRootPath", AppConst::SpriteAtlasRootPath)
      .Constant("UIRootPath", AppConst::UIRootPath)
      .Constant("EffectPath", AppConst::EffectPath)
      .Constant("PATH_UISPRITE_HEROICON", AppConst::PATH_UISPRITE_HEROICON)
      .Constant("PATH_CITY_TITEL", AppConst::PATH_CITY_TITEL)
      .Constant("PATH_DIALOG_BOX", AppConst::PATH_DIALOG_BOX)
      .Constant("PATH_TIPS_FORM", AppConst::PATH_TIPS_FORM)
      .Constant("PATH_HERO_SLIDER", AppConst::PATH_HERO_SLIDER)
      .Constant("PATH_SKILL_TITLE", AppConst::PATH_SKILL_TITLE)
      .Constant("Platform", AppConst::Platform);
  for (const AppConst::Server& server : AppConst::Servers()) {
    // A `string_view` cannot be joined to a literal with `+`, hence the copy.
    const std::string key(server.key);
    // A row with the key "Abc" gives the constants Abc_Name, Abc_Host and Abc_Port. The port is
    // text here, as in the table, unlike the number in `AppConst::Port`.
    type.Constant(key + "_Name", server.name).Constant(key + "_Host", server.host).Constant(key + "_Port", server.port);
  }
  // These are registered by address, not by value, because they change while the client runs.
  // `DebugMode` and the `URL_` entries are functions, so their result is worked out by a call
  // instead of being stored. `REPORT_ERROR_URL` is the one `ReadOnly` entry, which keeps scripts
  // from replacing what `PacketLoadSetting::Apply` put there.
  type.Property<&AppConst::Versions>("Versions")
      .Property<&AppConst::FileVersion>("FileVersion")
      .Property<&AppConst::BuglyAppID>("BuglyAppID")
      .Property<&AppConst::TDAppID>("TDAppID")
      .Property<&AppConst::LanguagePacketName>("LanguagePacketName")
      .Property<&AppConst::LanguagePacketPath>("LanguagePacketPath")
      .Property<&AppConst::GameFrameRate>("GameFrameRate")
      .Property<&AppConst::RemotaAssetsUrlBase>("RemotaAssetsUrlBase")
      .Property<&AppConst::CDNUrlBase>("CDNUrlBase")
      .Property<&AppConst::RemotaAssetsUrl>("RemotaAssetsUrl")
      .Property<&AppConst::GameAgencyId>("GameAgencyId")
      .Property<&AppConst::PacketType>("PacketType")
      .Property<&AppConst::OpenGM>("OpenGM")
      .Property<&AppConst::Country>("Country")
      .Property<&AppConst::Host>("Host")
      .Property<&AppConst::Port>("Port")
      .Property<&AppConst::AssetBundlePathBase>("AssetBundlePathBase")
      .Property<&AppConst::AgencyPackage>("AgencyPackage")
      .Property<&AppConst::LANGUAGES>("LANGUAGES")
      .Property<&AppConst::DebugMode>("DebugMode")
      .Property<&AppConst::URL_LOGIN_NOTICE>("URL_LOGIN_NOTICE")
      .Property<&AppConst::URL_LOGIN_INTERCEPT>("URL_LOGIN_INTERCEPT")
      .Property<&AppConst::URL_LOGIN_SERVER_PATH>("URL_LOGIN_SERVER_PATH")
      .Property<&AppConst::URL_VERSION_PATH>("URL_VERSION_PATH")
      .Property<&AppConst::URL_SERVER_LIST_PATH>("URL_SERVER_LIST_PATH")
      .Property<&AppConst::URL_FOUCE_UPDATE>("URL_FOUCE_UPDATE")
      .ReadOnly<&AppConst::REPORT_ERROR_URL>("REPORT_ERROR_URL")
      .Method<&AppConst::GetHurtFontPath>("GetHurtFontPath");
}

// Constructing this constant hands the registration over, so no other file has to call a function
// of this one.
const TypeModule kTypes([](Types& types) {
  DescribeEnums(types);
  DescribeAppConst(types.Add<AppConst>("AppConst"));

  using Setting = PacketLoadSetting;
  // The strings are the field names that `Set` accepts, so changing one breaks callers that pass
  // the old name. `GameAgency` and `GameAgencyId` are separate entries: setting one leaves the
  // other as it was, and `Apply` copies only the id.
  types.Add<Setting, Asset>("PacketLoadSetting")
      .Field<&Setting::Host>("Host")
      .Field<&Setting::Port>("Port")
      .Field<&Setting::RemotaAssetsUrl>("RemotaAssetsUrl")
      .Field<&Setting::GameAgencyId>("GameAgencyId")
      .Field<&Setting::GameAgency>("GameAgency")
      .Field<&Setting::PacketType>("PacketType")
      .Field<&Setting::Country>("Country")
      .Field<&Setting::SystemType>("SystemType")
      .Field<&Setting::ServerHost>("ServerHost")
      .Field<&Setting::ZapOutPath>("ZapOutPath")
      .Field<&Setting::Version>("Version")
      .Field<&Setting::OpenGM>("OpenGM")
      .Field<&Setting::WindowTitle>("WindowTitle")
      .Field<&Setting::JavaHome>("JavaHome")
      .Field<&Setting::JavaClassPath>("JavaClassPath")
      .Field<&Setting::UCGameId>("UCGameId")
      .Field<&Setting::QQHallAppId>("QQHallAppId")
      .Field<&Setting::PCQQHallAppId>("PCQQHallAppId")
      .Field<&Setting::HallPrivilegeUrl>("HallPrivilegeUrl")
      .Field<&Setting::HallTestPageUrl>("HallTestPageUrl")
      .Field<&Setting::SanLiuLingGameKey>("SanLiuLingGameKey")
      .Field<&Setting::LauncherLibraryPath>("LauncherLibraryPath")
      .Field<&Setting::ConsentTextUrl>("ConsentTextUrl")
      .Saved<&Setting::ManifestPublicKey>("ManifestPublicKey")
      .Saved<&Setting::BundleKey>("BundleKey")
      .Field<&Setting::BuglyAppID>("BuglyAppID")
      .Field<&Setting::TDAppID>("TDAppID")
      .Field<&Setting::RemotaAssetsUrlBase>("RemotaAssetsUrlBase")
      .Field<&Setting::CDNUrlBase>("CDNUrlBase")
      .Field<&Setting::ReportErrorUrl>("ReportErrorUrl");

  // The first three entries are functions that are read as properties. Reading
  // `LastCaptureTexture` has an effect: it creates the texture when there is none yet. The
  // templates of `Global` have no entry, since a template has no address until its type is chosen.
  types.Add<Global>("Global")
      .Property<&Global::App>("App")
      .Property<&Global::RootObject>("RootObject")
      .Property<&Global::LastCaptureTexture>("LastCaptureTexture")
      .Method<&Global::CaptureCamera>("CaptureCamera")
      .Method<&Global::Init>("Init")
      .Method<&Global::StartCoroutine>("StartCoroutine")
      .Method<&Global::StopCoroutine>("StopCoroutine")
      .Method<&Global::AddGlobalSceneObject>("AddGlobalSceneObject");
  // Just the two calls that act on the whole registry. Adding, finding and removing services work
  // by C++ type, through templates.
  types.Add<Services>("Services")
      .Method<&Services::InitAllServices>("InitAllServices")
      .Method<&Services::ClearAllServices>("ClearAllServices");
});

}  // namespace
}  // namespace quorlen
