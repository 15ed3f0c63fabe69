#include "core/localization/localization_tag.h"

#include "core/app/app_const.h"
#include "core/localization/localization_manager.h"

namespace quorlen {

void LocalizationTag::Created() {
  const auto country = static_cast<AppConst::EnumCountry>(AppConst::Country);
  if (country == AppConst::EnumCountry::Neidi) return;
  if (!_text) _text = GetComponent<Text>();
  if (!_text) return;

  const LocalizationManager& manager = *LocalizationManager::getInstance();
  _langFont = manager.MainFont();
  if (_langFont && (!_text->GetFont() || _text->GetFont()->Name() != _langFont->Name())) _text->SetFont(_langFont);
  _text->SetBestFit(country == AppConst::EnumCountry::VIE);
  if (!_text->GetText().empty()) _text->SetText(manager.Get(_text->GetText()));
}

}  // namespace quorlen
