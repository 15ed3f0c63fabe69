#include "core/localization/localization_manager.h"
#include "core/localization/localization_tag.h"
#include "platform/reflect/type.h"

namespace quorlen {
namespace {

const TypeModule kTypes([](Types& types) {
  types.Add<LanguageAsset>("LanguageAsset")
      .Constructor<>()
      .Field<&LanguageAsset::Id>("Id")
      .Field<&LanguageAsset::langauage>("langauage");
  types.Add<LocalizationAsset, Asset>("LocalizationAsset").Field<&LocalizationAsset::ArrayLanguage>("ArrayLanguage");

  types.Add<LocalizationManager>("LocalizationManager")
      .Method<&LocalizationManager::getInstance>("getInstance")
      .Method<&LocalizationManager::Init>("Init")
      .Method<&LocalizationManager::Get>("Get")
      .Method<&LocalizationManager::Set>("Set")
      .Property<&LocalizationManager::MainFont>("MainFont");
  types.Add<LocalizationTag, Behaviour>("LocalizationTag")
      .Field<&LocalizationTag::_text>("_text")
      .Field<&LocalizationTag::openBestFit>("openBestFit");
});

}  // namespace
}  // namespace quorlen
