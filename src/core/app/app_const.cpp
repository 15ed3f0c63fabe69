/*
 * Holds the application's settings: constant tables of servers and agencies, statics with their
 * start values, and small functions that derive addresses and modes from them. The statics can be
 * assigned at run time, and the functions read them anew on each call. A static computed from
 * another one is worked out once, during start-up, and does not follow later changes. Within this
 * file such statics are initialised from top to bottom, so each has to stand below the ones it
 * reads.
 */
#include "core/app/app_const.h"

#include <filesystem>

#include "platform/base/text.h"

namespace quorlen {
namespace {

// Each host is written once and shared by the rows below, so a change here moves all the rows that
// use it. The start value of `AppConst::Host` is taken from here too.
constexpr std::string_view kIntranet = "127.0.0.1", kInternet = "game.example.invalid";

// The first column tells the rows apart; host and port do not, as `Wai0` and `Wai` have the same
// pair. Ports are text in this table, while `AppConst::Port` is a number, so taking over a row's
// port needs a conversion.
constexpr AppConst::Server kServers[] = {
    {"Nei1", "内网1服", kIntranet, "9001"},
    {"Nei2", "内网2服", kIntranet, "9011"},
    {"Nei3", "内网3服", kIntranet, "9021"},
    {"Nei4", "内网4服", kIntranet, "9031"},
    {"Nei5", "内网5服", kIntranet, "9041"},
    {"Wai0", "外网(Wai0)", kInternet, "9001"},
    {"Wai", "外网(Wai)", kInternet, "9001"},
    {"Wai1", "外网(Wai1)", kInternet, "9001"},
    {"WaiZhiBo1", "外网(WaiZhiBo1)", kInternet, "9001"},
    {"Wai2", "废弃-外网1服(越南测试)", kInternet, "9700"},
    {"WaiYuMing", "外网域名", kInternet, "21000"},
    {"WaiYuMingUC", "外网(WaiYuMingUC)", kInternet, "9001"},
    {"WaiYuMingTaviro", "外网域名(Taviro)", kInternet, "21012"},
    {"WaiYuMingUlvane", "外网(WaiYuMingUlvane)", kInternet, "9001"},
    {"WaiYuMingQQGame", "外网(WaiYuMingQQGame)", kInternet, "9001"},
    {"WaiYuMingVarnholt", "外网(WaiYuMingVarnholt)", kInternet, "9001"},
    {"WaiYueNan", "外网(WaiYueNan)", kInternet, "9001"},
    {"WaiTapTap", "外网(WaiTapTap)", kInternet, "9001"},
    {"WaiYuMingTaviroLorvik", "外网(WaiYuMingTaviroLorvik)", kInternet, "9001"},
    {"WaiYuMingHestin360", "外网(WaiYuMingHestin360)", kInternet, "9001"},
    {"WaiYuMingTazmir", "外网(WaiYuMingTazmir)", kInternet, "9001"},
    {"WaiYuMingUlvaneYelmar", "外网(WaiYuMingUlvaneYelmar)", kInternet, "9001"},
    {"WaiYuMingPashti", "外网(WaiYuMingPashti)", kInternet, "9001"},
    {"WaiYuYueNan", "越南正式(越南服务器)", kInternet, "9000"},
    {"WaiYuYueNanTest", "越南测试(越南服务器)", kInternet, "9000"},
    {"WaiYuNimbre", "外网(WaiYuNimbre)", kInternet, "9001"},
    {"WaiYuGorlan", "外网(WaiYuGorlan)", kInternet, "9001"},
    {"WaiHanGuoTest", "外网(WaiHanGuoTest)", kInternet, "9001"},
    {"WaiHanGuo", "韩国正式(韩国服务器)", kInternet, "9009"},
    {"TaviroPc", "外网(TaviroPc)", kInternet, "9001"},
    {"TaviroPcQQ", "外网(TaviroPcQQ)", kInternet, "9001"},
    {"TaviroPcHF", "外网(TaviroPcHF)", kInternet, "9001"},
    {"TaviroDouYinHF", "外网(TaviroDouYinHF)", kInternet, "9001"},
    {"Taviro6281Quick", "外网(Taviro6281Quick)", kInternet, "9001"},
    {"DravikMQ1", "外网(DravikMQ1)", kInternet, "9001"},
    {"DravikMQ2", "外网(DravikMQ2)", kInternet, "9001"},
    {"DravikMQ3", "外网(DravikMQ3)", kInternet, "9001"},
    {"DravikMQ4", "外网(DravikMQ4)", kInternet, "9001"},
    {"DravikMQ5", "外网(DravikMQ5)", kInternet, "9001"},
    {"DravikMQ6", "外网(DravikMQ6)", kInternet, "9001"},
    {"DravikMQGongHui", "外网(DravikMQGongHui)", kInternet, "9001"},
    {"DravikMQMianFei", "外网(DravikMQMianFei)", kInternet, "9001"},
    {"RusvanPcQQ", "外网(RusvanPcQQ)", kInternet, "9001"},
    {"DravikMianFeiPLRN1", "外网(DravikMianFeiPLRN1)", kInternet, "9001"},
    {"DravikMianFeiPLRN2", "外网(DravikMianFeiPLRN2)", kInternet, "9001"},
    {"DravikMQDRNH", "外网(DravikMQDRNH)", kInternet, "9001"},
    {"TaviroVMTQ", "外网(TaviroVMTQ)", kInternet, "9001"},
    {"TaviroVMTQ1", "外网(TaviroVMTQ1)", kInternet, "9001"},
};

// The order of the rows carries over: `AgencyPackages` copies the second column from top to
// bottom, so `Test` becomes element 0 of `AgencyPackage` and `UCGame` element 1. A row inserted in
// the middle shifts all the elements after it.
constexpr AppConst::Agency kAgencies[] = {
    {"Test", ".test"},
    {"UCGame", ".aligames"},
    {"ZevraGame", ".zevragames"},
    {"UlvaneGame", ".ulvanegames"},
    {"TaviroQuickGame", ".taviroquickgames"},
    {"QQGame", ".qqgames"},
    {"VarnholtQuickGame", ".varnholtquickgames"},
    {"YueNanGame", ".yuenangames"},
    {"TapTapGame", ".taptapgames"},
    {"TaviroLorvikQuickGame", ".tavirolorvikquickgames"},
    {"Hestin360Game", ".hestin360games"},
    {"TazmirGame", ".tazmirgames"},
    {"UlvaneYelmarGame", "ulvaneyelmargame"},
    {"PashtiQuickGame", ".pashtiquickgame"},
    {"PashtiSelfGame", ".pashtiselfgame"},
    {"NimbreQuickGame", ".nimbregame"},
    {"GorlanQuickGame", ".gorlangame"},
    {"MorvellQuickGame", "morvellgame"},
    {"HanGuoGoogleGame", ".hanguogooglegame"},
    {"ServerGMUse", ".hanguoGMgame"},
    {"HanGuoOneStoreGame", ".hanguoonestoregame"},
    {"TaviroPcGame", ".taviropcgame"},
    {"TaviroPCQQGame", ".taviropcqqgame"},
    {"TaviroPcHFGame", ".taviropchfgame"},
    {"TaviroDouYinHFGameOne", ".tavirodouyinonegame"},
    {"TaviroDouYinHFGameTwo", ".tavirodouyintwogame"},
    {"Taviro6281Game", ".taviro6281game"},
    {"Taviro6281QuickGame", ".taviro6281quickgame"},
    {"UnKnowChannel", ".unknowchannel"},
    {"DravikMonvelGame1", ".dravikmonvelgameone"},
    {"DravikMonvelGame2", ".dravikmonvelgametwo"},
    {"DravikMonvelGame3", ".dravikmonvelgamethree"},
    {"DravikMonvelGame4", ".dravikmonvelgamefour"},
    {"DravikMonvelGame5", ".dravikmonvelgamefive"},
    {"DravikMonvelGame6", ".dravikmonvelgamesix"},
    {"DravikMonvelGameGongHui", ".dravikmonvelgamegonghui"},
    {"DravikMonvelGameMianFei", ".dravikmonvelgamemianfei"},
    {"RusvanPCQQGame", ".rusvanpcqqgame"},
    {"", ".rusvanpc360game"},
    {"", ".steam"},
    {"DravikGameMianFeiPLRN1", ".dravikgamemianfeiplrn1"},
    {"DravikGameMianFeiPLRN2", ".dravikgamemianfeiplrn2"},
    {"DravikMonvelGameJiXian", ".dravikmonvelgamejixian"},
    {"TaviroQuickGameMianFei", ".taviroquickgamemianfei"},
    {"TaviroQuickGameMianFei1", ".taviroquickgamemianfei1"},
};

// Resolves against the working directory at the time of the call: started in `/game`,
// `AssetBundles` becomes `/game/AssetBundles`. The overload with an error code reports failure by
// an empty path. It is used while statics are initialised, where an exception that escapes would
// end the program.
std::string FullPath(const char* relative) {
  std::error_code ignored;
  return std::filesystem::absolute(relative, ignored).string();
}

// Copies the texts into strings of their own, so the resulting list can be changed at run time
// while the constant table stays as it is.
std::vector<std::string> AgencyPackages() {
  std::vector<std::string> packages;
  for (const AppConst::Agency& agency : kAgencies) packages.emplace_back(agency.package);
  return packages;
}

}  // namespace

// `PatchWindow` copies this into its version label when it is created, so a later change does not
// reach a window that is already there.
std::string AppConst::Versions = "v1.0.0";
int AppConst::FileVersion = 1;
std::string AppConst::BuglyAppID(10, '0');
std::string AppConst::TDAppID(32, '0');
std::string AppConst::LanguagePacketName = "LanguagePacket";
// Needs `LanguagePacketName` to be defined above it. The start value is
// `Assets/AssetsPackages/Localization/LanguagePacket.asset`, and assigning another name later
// leaves this path unchanged.
std::string AppConst::LanguagePacketPath = "Assets/AssetsPackages/Localization/" + LanguagePacketName + ".asset";
int AppConst::GameFrameRate = 30;
std::string AppConst::RemotaAssetsUrlBase = "https://assets.example.invalid/";
std::string AppConst::CDNUrlBase = "https://update.example.invalid/project/fenrow2/";
// Joined once from the base above. The `URL_` functions read this string and not the base, so
// switching to another address means assigning this one.
std::string AppConst::RemotaAssetsUrl = JoinPath(RemotaAssetsUrlBase, "assetbundle/neidi/0-test/debug");
int AppConst::GameAgencyId = 0;
AppConst::EnumPacketType AppConst::PacketType = EnumPacketType::Debug;
bool AppConst::OpenGM = true;
int AppConst::Country = static_cast<int>(EnumCountry::Neidi);
// A copy of the shared constant, so assigning it leaves the server rows alone. Together with the
// port below it starts out equal to the `Nei1` row.
std::string AppConst::Host(kIntranet);
int AppConst::Port = 9001;
std::string AppConst::AssetBundlePathBase = FullPath("AssetBundles");
std::vector<std::string> AppConst::AgencyPackage = AgencyPackages();
std::string AppConst::LANGUAGES = "zh-cn";
std::string AppConst::REPORT_ERROR_URL;

// The span refers to a constant array that exists for the whole run, so it never dangles and can
// be used even while other statics are still being initialised.
std::span<const AppConst::Server> AppConst::Servers() { return kServers; }

std::span<const AppConst::Agency> AppConst::Agencies() { return kAgencies; }

// False only when both hold: the agency is not 0 and the packet is `Release`. Agency 0 counts as
// debug even with a `Release` packet, and agency 5 does so with any other packet. With the start
// values above the result is true.
bool AppConst::DebugMode() { return GameAgencyId == 0 || PacketType != EnumPacketType::Release; }

// This and the five functions below join anew on each call. A string kept from before a change of
// `RemotaAssetsUrl` goes on naming the old place.
std::string AppConst::URL_LOGIN_NOTICE() { return JoinPath(RemotaAssetsUrl, NAME_LOGIN_NOTICE); }
std::string AppConst::URL_LOGIN_INTERCEPT() { return JoinPath(RemotaAssetsUrl, NAME_LOGIN_INTERCEPT); }
std::string AppConst::URL_LOGIN_SERVER_PATH() { return JoinPath(RemotaAssetsUrl, NAME_LOGIN_SERVER_PATH); }
std::string AppConst::URL_VERSION_PATH() { return JoinPath(RemotaAssetsUrl, NAME_VERSION_PATH); }
std::string AppConst::URL_SERVER_LIST_PATH() { return JoinPath(RemotaAssetsUrl, NAME_SERVER_LIST_PATH); }
std::string AppConst::URL_FOUCE_UPDATE() { return JoinPath(RemotaAssetsUrl, NAME_FOUCE_UPDATE); }

std::optional<std::string> AppConst::GetHurtFontPath(const std::optional<std::string>& type) {
  // An empty optional compares unequal to all three texts and so returns here, which is what makes
  // `*type` below valid. The match is exact: "2" gives `ui/HurtFont/HurtFont2`, while "02" and "4"
  // give none.
  if (type != "1" && type != "2" && type != "3") return std::nullopt;
  return "ui/HurtFont/HurtFont" + *type;
}

}  // namespace quorlen
