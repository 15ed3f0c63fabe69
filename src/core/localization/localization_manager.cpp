/*
 * Loads the font and the text table for the current country and looks texts up by key. `Init`
 * fills the dictionary for the country set at that moment, so a later change of
 * `AppConst::Country` needs another `Init`.
 */
#include "core/localization/localization_manager.h"

#include "assets/service/asset_helper.h"
#include "core/app/app_const.h"
#include "platform/base/text.h"

namespace quorlen {
namespace {

using Country = AppConst::EnumCountry;

std::string FontFileOf(Country country) {
  return country == Country::KR ? "KR_Regular.otf" : country == Country::VIE ? "UTMCafeta_0.ttf" : "SIMKAI.TTF";
}

}  // namespace

LocalizationManager::LocalizationManager() : _languagePath(AppConst::LanguagePacketPath) {}

const std::shared_ptr<LocalizationManager>& LocalizationManager::getInstance() {
  static const std::shared_ptr<LocalizationManager> instance(new LocalizationManager);
  return instance;
}

void LocalizationManager::Init(bool isFirst) {
  Log::Info("当前语言----->  {}isFirst----->  {}", AppConst::Country, BoolText(isFirst));
  // `emplace` below never overwrites, so texts of the former language would otherwise stay.
  _dic.clear();
  LoadLanguage(isFirst);
}

// The first load uses built-in resources only; later ones try the asset packages and fall back to
// the resources.
void LocalizationManager::LoadLanguage(bool isFirst) {
  const std::string fontFile = FontFileOf(static_cast<Country>(AppConst::Country));
  _font = isFirst ? nullptr : AssetHelper::LoadAsset<Font>("Assets/AssetsPackages/Font/" + fontFile);
  // Resource names carry no extension: "KR_Regular.otf" is loaded as "KR_Regular".
  if (!_font) _font = Resources::Load<Font>(fontFile.substr(0, fontFile.rfind('.')));
  if (!isFirst) _localAsset = AssetHelper::LoadAsset<LocalizationAsset>(_languagePath);
  if (!_localAsset) _localAsset = Resources::Load<LocalizationAsset>(AppConst::LanguagePacketName);
  if (!_localAsset) return;

  const auto column = static_cast<size_t>(AppConst::Country);
  for (const auto& entry : _localAsset->ArrayLanguage) {
    // Column 0 is the key. For KR the column is 2, so shorter rows are skipped; a negative country
    // turns into a huge column and matches no row. The first of duplicate keys wins.
    if (entry && column < entry->langauage.size()) _dic.emplace(entry->langauage[0], entry->langauage[column]);
  }
}

// For Neidi the key is itself the text and comes back untrimmed. Otherwise an unknown key comes
// back trimmed.
std::string LocalizationManager::Get(const std::string& key) const {
  if (static_cast<Country>(AppConst::Country) == Country::Neidi) return key;
  const std::string trimmed(TrimUnicode(key));
  const auto found = _dic.find(trimmed);
  return found == _dic.end() ? trimmed : found->second;
}

}  // namespace quorlen
