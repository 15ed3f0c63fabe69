/*
 * Clicks the consent panel's text one character at a time and checks which links answer, which
 * pages open and what is stored.
 */
#include "sdk/consent/privacy.h"

#include "platform/engine/application.h"
#include "platform/engine/preferences.h"
#include "sdk/recording_program.h"
#include "support_toolkit/canvas_test.h"

namespace quorlen {
namespace {

struct Consent : CanvasTest {
  Consent() { WriteResource("PacketLoadSetting.asset", R"({"type": "PacketLoadSetting"})"); }

  void ClickCharacter(size_t index) {
    LinkText& label = Get<LinkText>("Panel");
    // A character's box is relative to the panel's centre, hence the sum. An index beyond the
    // shown characters throws at at().
    mouse.Click(OnScreen("Panel").Center() + label.Characters().at(index).box.Center());
  }
};

TEST_F(Consent, OnlyWholeLinksAreClicked) {
  Add("Panel", {100, 100, 600, 200},
      R"("LinkText": {"text": "a<link=7>宝\nb</link>c<link=x>d<link=-1>e</link><link=2>f"})");
  Lua("clicks = '' find('Panel', 'LinkText').onLinkClick:Add(function(text, id) clicks = clicks .. text .. id .. ' ' "
      "end)");
  Frames();
  const size_t shown = Get<LinkText>("Panel").Characters().size();
  // The one-byte ? stands for 宝, and the line break does not count. Tags that are not whole links,
  // with a bad id or no end, stay visible, giving 23 characters.
  EXPECT_EQ(shown, std::string("a?bc<link=x>de<link=2>f").size());
  for (size_t index = 0; index < shown; ++index) ClickCharacter(index);
  EXPECT_EQ(LuaText("return clicks"), "宝\nb7 宝\nb7 e-1 ");
}

TEST_F(Consent, ThePanelOpensItsDocumentsAndStoresOnlyAnAgreement) {
  const RecordingProgram opener(*this, "xdg-open");
  SceneObject& panel = Add("Panel", {100, 100, 600, 200}, R"("Privacy": {"lineText": "."},
      "LinkText": {"text": "<link=3>A</link><link=1>B</link><link=2>C</link>"})");
  Frames();
  // Link 3 opens nothing, so the first reading below holds only link 1's address.
  ClickCharacter(0);
  ClickCharacter(1);
  EXPECT_EQ(opener.TakeArguments(), "https://consent.example.invalid/privacy/yonghuxieyi.txt\n");
  ClickCharacter(2);
  EXPECT_EQ(opener.TakeArguments(), "https://consent.example.invalid/privacy/yinsizhengce.txt\n");

  // Refusal comes first: once the agreement has stored the key, HasKey could not show that
  // refusing stores nothing.
  Lua("find('Panel', 'Privacy'):OnClickNo()");
  EXPECT_TRUE(Application::IsQuitPending());
  EXPECT_FALSE(Preferences::HasKey("Privacy"));
  Lua("find('Panel', 'Privacy'):OnClickAgree()");
  EXPECT_EQ(Preferences::GetInt("Privacy"), 1);
  EXPECT_FALSE(panel.IsActiveSelf());
}

}  // namespace
}  // namespace quorlen
