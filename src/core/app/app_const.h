#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace quorlen {

// Everything that differs between builds and channels. The start flow overwrites the settings at launch, from the
// packaged ones and then from the remote server file; scripts read and write them.
class AppConst {
 public:
  enum class EnumPacketType { Debug, Develop, Release };
  // Also the column of a localized text.
  enum class EnumCountry { Neidi, VIE, KR };
  enum class EnumSystemType { Android, Ios, Windows };
  // A position in `Servers`.
  enum class EnumServerHost : int {};
  enum class EnumGameAgency {
    Test,
    UCGame,
    ZevraGame,
    UlvaneGame,
    TaviroQuickGame,
    QQGame,
    VarnholtQuickGame,
    YueNanGame,
    TapTapGame,
    TaviroLorvikQuickGame,
    Hestin360Game,
    TazmirGame,
    UlvaneYelmarGame,
    PashtiQuickGame,
    PashtiSelfGame,
    NimbreQuickGame,
    GorlanQuickGame,
    MorvellQuickGame,
    HanGuoGoogleGame,
    ServerGMUse,
    HanGuoOneStoreGame,
    TaviroPcGame,
    TaviroPCQQGame,
    TaviroPcHFGame,
    TaviroDouYinHFGameOne,
    TaviroDouYinHFGameTwo,
    Taviro6281Game,
    Taviro6281QuickGame,
    UnKnowChannel,
    DravikMonvelGame1,
    DravikMonvelGame2,
    DravikMonvelGame3,
    DravikMonvelGame4,
    DravikMonvelGame5,
    DravikMonvelGame6,
    DravikMonvelGameGongHui,
    DravikMonvelGameMianFei,
    RusvanPCQQGame,
    DravikGameMianFeiPLRN1 = 40,
    DravikGameMianFeiPLRN2,
    DravikMonvelGameJiXian,
    TaviroQuickGameMianFei,
    TaviroQuickGameMianFei1
  };

  // An entry of the table from which a build's settings are picked. The running client does not read it.
  struct Server {
    std::string_view key, name, host, port;
  };
  struct Agency {
    std::string_view member;  // of `EnumGameAgency`; empty for an id that has none
    std::string_view package;
  };
  static std::span<const Server> Servers();
  // By agency id.
  static std::span<const Agency> Agencies();

  static constexpr std::string_view GameDefineName = "Quorlen";
  static constexpr std::string_view GameDefineNameVIE = "Valmoret 3D";
  static constexpr std::string_view GameDefineNameKR = "Varnholte-Korea";
  static constexpr std::string_view GameDefinePackageName = "com.varnholte.qrln";

  static constexpr bool ASSET_HOT_UPDATE_MODE = true;
  static constexpr std::string_view DownloadFileExtension = ".tmp";
  static constexpr int FPS = 30;
  static constexpr std::string_view UI_TWEEN_AMIN_DEFAULT = "DefaultTweenAmin";
  static constexpr float AutoMemFreeInterval = 15.0;
  static constexpr float LUA_AUTO_MEM_FREE_INTERVAL = 1.0;
  static constexpr std::string_view AssetRoot = "Assets/AssetsPackages";
  static constexpr std::string_view PATH_AB_FILE_INFO = "fileInfos.json";
  static constexpr std::string_view PATH_VERSIONS_FILE_INFO = "versions.config";
  static constexpr std::string_view NAME_LOGIN_NOTICE = "login_notice.txt";
  static constexpr std::string_view NAME_LOGIN_INTERCEPT = "intercept.txt";
  static constexpr std::string_view NAME_LOGIN_SERVER_PATH = "svr.txt";
  static constexpr std::string_view NAME_VERSION_PATH = "ver.txt";
  static constexpr std::string_view NAME_SERVER_LIST_PATH = "data_server_list.txt";
  static constexpr std::string_view NAME_FOUCE_UPDATE = "fouce.txt";
  static constexpr std::string_view PrefabsRootPath = "prefabs/";
  static constexpr std::string_view SoundsRootPath = "sounds/";
  static constexpr std::string_view SpriteRootPath = "scripte/";
  static constexpr std::string_view SpriteAtlasRootPath = "atlas/";
  static constexpr std::string_view UIRootPath = "ui/";
  static constexpr std::string_view EffectPath = "effects/";
  static constexpr std::string_view PATH_UISPRITE_HEROICON = "scripte/HeroIcon";
  static constexpr std::string_view PATH_CITY_TITEL = "ui/CityTitel/CityTitel";
  static constexpr std::string_view PATH_DIALOG_BOX = "ui/DialogBox/DialogBox";
  static constexpr std::string_view PATH_TIPS_FORM = "ui/TipsForm/TipsForm";
  static constexpr std::string_view PATH_HERO_SLIDER = "ui/HeroSlider/HeroSlider";
  static constexpr std::string_view PATH_SKILL_TITLE = "ui/SkillTitle/SkillTitle";
  static constexpr std::string_view Platform = "Android";

  static std::string Versions;
  static int FileVersion;
  static std::string BuglyAppID;
  static std::string TDAppID;
  static std::string LanguagePacketName;
  // Does not follow a later change of `LanguagePacketName`.
  static std::string LanguagePacketPath;
  static int GameFrameRate;
  static std::string RemotaAssetsUrlBase;
  static std::string CDNUrlBase;
  static std::string RemotaAssetsUrl;
  static int GameAgencyId;
  static EnumPacketType PacketType;
  static bool OpenGM;
  // An `EnumCountry`, though a script may store any number.
  static int Country;
  static std::string Host;
  static int Port;
  static std::string AssetBundlePathBase;
  // The application-id suffix of each agency id.
  static std::vector<std::string> AgencyPackage;
  static std::string LANGUAGES;
  // Set by the build. Scripts cannot change it.
  static std::string REPORT_ERROR_URL;

  static bool DebugMode();
  static std::string URL_LOGIN_NOTICE();
  static std::string URL_LOGIN_INTERCEPT();
  static std::string URL_LOGIN_SERVER_PATH();
  static std::string URL_VERSION_PATH();
  static std::string URL_SERVER_LIST_PATH();
  static std::string URL_FOUCE_UPDATE();
  static std::optional<std::string> GetHurtFontPath(const std::optional<std::string>& type);
};

}  // namespace quorlen
