#pragma once

#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/render/font.h"

namespace quorlen {

struct LanguageAsset {
  int Id = 0;
  // By `AppConst::EnumCountry`. The first, the Chinese text, is the key.
  std::vector<std::string> langauage;
};

class LocalizationAsset : public Asset {
 public:
  std::vector<std::shared_ptr<LanguageAsset>> ArrayLanguage;
};

// The texts and the font of the edition's country. The mainland edition translates nothing.
class LocalizationManager {
 public:
  static const std::shared_ptr<LocalizationManager>& getInstance();

  // Builds the dictionary afresh: with `isFirst` from the packaged resources, otherwise from the asset package where
  // that has the font or the table.
  void Init(bool isFirst);
  // Outside the mainland the key is trimmed, and stands for itself where it has no text.
  std::string Get(const std::string& key) const;
  // Lasts until the next `Init`.
  void Set(const std::string& key, std::string val) { _dic[key] = std::move(val); }
  // None when the country's font was not found.
  Ref<Font> MainFont() const { return _font; }

 private:
  LocalizationManager();
  void LoadLanguage(bool isFirst);

  std::unordered_map<std::string, std::string> _dic;
  Ref<LocalizationAsset> _localAsset;
  Ref<Font> _font;
  std::string _languagePath;
};

}  // namespace quorlen
