#include "core/app/app_const.h"
#include "core/localization/localization_manager.h"
#include "platform/toolkit/text.h"
#include "support/game_test.h"

namespace quorlen {
namespace {

class Localization : public GameTest {
 protected:
  void SetUp() override {
    WriteResource("LanguagePacket.asset",
                  R"({"type": "LocalizationAsset", "ArrayLanguage": [{"langauage": ["是", "packaged"]}]})");
    WriteResource("UTMCafeta_0.font", "{}");
    WriteAsset(AppConst::LanguagePacketPath, R"({"type": "LocalizationAsset", "ArrayLanguage": [
      {"langauage": []}, {"langauage": ["是", "có"]}, {"langauage": ["是", "second", "예"]}]})");
  }

  LocalizationManager& _manager = *LocalizationManager::getInstance();
};

TEST_F(Localization, TextsComeFromTheCountrysColumn) {
  const struct {
    int country;
    bool isFirst;
    const char* text;
  } cases[] = {{1, true, "packaged"}, {0, false, "\u3000是 "}, {1, false, "có"},
               {2, false, "예"},      {7, false, "是"},        {-1, false, "是"}};
  for (const auto& c : cases) {
    AppConst::Country = c.country;
    _manager.Set("是", "lost");
    _manager.Init(c.isFirst);
    EXPECT_EQ(_manager.Get("\u3000是 "), c.text);
  }
}

TEST_F(Localization, ATagSwapsFontAndTextAndADamagedFontFallsBack) {
  WriteAsset("Assets/AssetsPackages/Font/UTMCafeta_0.ttf", "no font");
  AppConst::Country = 1;
  _manager.Init(false);
  EXPECT_THAT(TakeErrors(), ElementsAre(HasSubstr("UTMCafeta_0.ttf")));
  const Ref<Text> text =
      Spawn(R"({"name": "a", "components": {"LocalizationTag": {}, "Text": {"text": "是"}}})")->GetComponent<Text>();
  EXPECT_EQ(text->GetText(), "có");
  EXPECT_EQ(text->GetFont()->Name(), "UTMCafeta_0");
  EXPECT_TRUE(text->BestFit());
}

}  // namespace
}  // namespace quorlen
