/*
 * Builds a small window of tweened objects from JSON text, plays its tweens by key and measures
 * the targets partway, at the end and after a cut. Make replaces the window and sets the script
 * globals doing and card, so a test may call it repeatedly, but has to call it before using either
 * of them or Card(). The checks step time by hand and lean on linear tweens of 0.4 seconds, which
 * are halfway after 0.2. The last test leaves Make aside and drives a form from a prefab through
 * UIHelper.
 */
#include "ui/tween/tween_doing.h"

#include "platform/toolkit/button.h"
#include "platform/toolkit/scroll_view.h"
#include "platform/tween/tweens.h"
#include "support_toolkit/canvas_test.h"
#include "ui/framework/ui_service.h"

namespace quorlen {
namespace {

constexpr const char* kFade =
    R"({"type": "FadeEngineTween", "_duration": 0.4, "_source": 0, "_target": 1, "_ease": "Linear"})";

class WindowTweens : public CanvasTest {
 protected:
  // The item "card", with one action, on a button that has three images below it.
  void Make(std::string_view action, std::string_view asset = kFade, std::string_view target = "Card") {
    // The new window takes the same name, and every lookup here goes by path, so the old one has
    // to be gone before Add runs.
    if (doing) doing->Owner().DestroyImmediate();
    doing =
        Add("Window", {100, 100, 200, 200},
            fmt::format(R"("TweenDoing": {{"itemArray": [{{"Name": "card", "Target": "{}", "CloseScrollRect": true,
                                                              "ActionArray": [{{{}, "Asset": {}}}]}}]}})",
                        target, action, asset),
            ".",
            R"({"name": "Card", "components": {"RectTransform": {"anchoredPosition": [1, 2]}, "Image": {}, "Button": {}},
                         "children": [{"name": "Off", "active": false, "components": {"Image": {}}},
                                      {"name": "Still", "components": {"Image": {}, "NoTween": {}, "ScrollRect": {}},
                                       "children": [{"name": "Deep", "components": {"Image": {}, "CanvasGroup": {}}}]}]})")
            .GetComponent<TweenDoing>();
    // Set on each call, since the globals of an earlier Make still refer to the destroyed window.
    Lua(R"(doing, card = find("Window", "TweenDoing"), find("Window/Card", "Image"))");
  }
  Graphic& Card() { return Get<Graphic>("Window/Card"); }

  Ref<TweenDoing> doing;
};

TEST_F(WindowTweens, EachAssetGoesThereAndBackOnItsAxes) {
  // An axis that the asset leaves out keeps the card's own value: with Y alone, x stays 1 from the
  // anchoredPosition in Make, not 9. The rotation takes the short way: from 330 to 50 is 80
  // degrees through zero, so halfway is 370, which reads as 10.
  const struct {
    const char *asset, *value;
    // Differs from halfway only under a curve that is not symmetric. The curve gives 0.25 at half
    // time in both directions, counted from the start of the play: 0 to 4 stands at 1, and 4 back
    // to 0 stands at 3.
    Vector3 source, halfway, target, halfwayBack = halfway;
  } cases[] = {
      {R"("MoveEngineTween", "_moveAxis": "Y", "_source": [9, 10, 9], "_target": [9, 30, 9])",
       "card.transform.anchoredPosition3D",
       {1, 10, 0},
       {1, 20, 0},
       {1, 30, 0}},
      {R"("MoveEngineTween", "_moveType": "Position", "_target": [20, 40, 0])",
       "card.transform.position",
       {0, 0, 0},
       {10, 20, 0},
       {20, 40, 0}},
      {R"("MoveEngineTween", "_moveType": "LocalPos", "_moveAxis": "XandZ", "_target": [8, 8, 8])",
       "card.transform.localPosition",
       {0, 2, 0},
       {4, 2, 4},
       {8, 2, 8}},
      {R"("ScaleEngineTween", "_scaleAxis": 6, "_source": [2, 2, 2], "_target": [4, 4, 4])",
       "card.transform.localScale",
       {1, 2, 2},
       {1, 3, 3},
       {1, 4, 4}},
      {R"("ScaleEngineTween", "_target": [4, 4, 4], "_ease": 0, "_curve": {"keys": [{"time": 0, "value": 0}, {"time": 0.5, "value": 0.25}, {"time": 1, "value": 1}]})",
       "card.transform.localScale",
       {0, 0, 0},
       {1, 1, 1},
       {4, 4, 4},
       {3, 3, 3}},
      {R"("RotationEngineTween", "_source": [5, 5, 330], "_target": [5, 5, 50])",
       "card.transform.localEulerAngles",
       {0, 0, 330},
       {0, 0, 10},
       {0, 0, 50}},
      {R"("ColorEngineTween", "_source": [1, 0, 0, 0], "_target": [0, 1, 0, 1])",
       "Client.Vector3(card.color.r, card.color.g, card.color.a)",
       {1, 0, 0},
       {0.5, 0.5, 0.5},
       {0, 1, 1}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.asset);
    // The spaces and the empty part between the bars have to be ignored, and the minus marks the
    // key that plays backwards. A case's own _ease follows the Linear one in the same object and
    // has to win, or the curve would not count.
    Make(R"("Key": " open || -close ")",
         fmt::format(R"({{"_duration": 0.4, "_ease": "Linear", "type": {}}})", c.asset));
    const auto distanceTo = [&](Vector3 wanted) {
      return glm::distance(*Lua(fmt::format("return {}", c.value)).IfObject<Vector3>(), wanted);
    };
    // Puts the card at the source before anything has played.
    doing->ResetOpen();
    EXPECT_LT(distanceTo(c.source), 0.01);
    for (const auto& [key, halfway, end] :
         {std::tuple("open", c.halfway, c.target), {"close", c.halfwayBack, c.source}}) {
      const RoutineHandle play = doing->Play(key);
      // Half of the 0.4 seconds; the 0.3 that follow run past the end by 0.1, so the routine has
      // time to finish too.
      Advance(0.2);
      EXPECT_LT(distanceTo(halfway), 0.01);
      Advance(0.3);
      EXPECT_LT(distanceTo(end), 0.01);
      EXPECT_TRUE(play->Succeeded());
    }
  }
}

TEST_F(WindowTweens, ScriptsTweenTheSameValuesWithoutAnAsset) {
  const struct {
    const char *tween, *value;
    const char* halfway;
  } cases[] = {
      {"card:TweenColor({r = 1, g = 0, b = 1, a = 1}, 0.4)", "card.color.g", "0.5"},
      {"card:TweenAlpha(0, 0.4)", "card.color.a", "0.5"},
      {"group:TweenAlpha(0, 0.4)", "group.alpha", "0.5"},
      {"card.transform:TweenAnchoredPosition({x = 1, y = 12}, 0.4)", "card.transform.anchoredPosition.y", "7"},
      {"card.transform:TweenAnchoredPosition3D({z = 8}, 0.4)", "card.transform.localPosition.z", "4"},
  };
  Make(R"("Key": "open")");
  Lua(R"(group = find("Window/Card/Still/Deep", "CanvasGroup"))");
  for (const auto& c : cases) {
    SCOPED_TRACE(c.tween);
    // Each tween starts from the value that the card has now, such as y from 2 to 12, which is 7
    // halfway. Colour comes first and keeps a at 1, so the alpha case after it still starts from
    // 1.
    Lua(fmt::format("tween = {}:SetEase(Client.Ease.Linear)", c.tween));
    Advance(0.2);
    Lua(fmt::format("tween:Kill() assert(math.abs({0} - {1}) < 0.01, {0})", c.value, c.halfway));
  }
}

TEST_F(WindowTweens, DelaysGoByDirectionAndAnAssetWithoutASourceNeverResets) {
  Make(R"("Key": "open|-close", "Delay1": 0.2)");
  doing->Play("open");
  Advance(0.2);
  // The delay has just run out, so the fade has barely left its source. Without a delay it would
  // stand at 0.5, as the close below does, because Delay1 holds back only the forward play.
  EXPECT_LT(Card().Alpha(), 0.1);
  Advance(0.5);
  doing->Play("close");
  Advance(0.2);
  EXPECT_NEAR(Card().Alpha(), 0.5, 0.01);

  // With no source, a reset has nothing to put back and alpha stays 1. The backward key then also
  // runs to the target, 0.25.
  Make(R"("Key": "-close")", R"({"type": "FadeEngineTween", "_noSource": true, "_target": 0.25})");
  doing->ResetClose();
  EXPECT_EQ(Card().Alpha(), 1);
  doing->Play("close");
  Frames(2);
  EXPECT_EQ(Card().Alpha(), 0.25);
}

TEST_F(WindowTweens, AllChildrenAreTheActiveOnesWithoutAMarker) {
  Make(R"("Key": "open", "ApplyAllChildren": true)");
  EXPECT_EQ(LuaText(R"(return doing:ResetState("card", "open"))"), "True");
  EXPECT_EQ(Card().Alpha(), 0);
  // The marker on Still spares that object alone: Deep below it is still reached. There the
  // CanvasGroup takes the fade, which is why the loop expects the Image on Deep to stay at 1.
  EXPECT_EQ(Get<CanvasGroup>("Window/Card/Still/Deep").Alpha(), 0);
  for (const char* path : {"Off", "Still", "Still/Deep"})
    EXPECT_EQ(Get<Graphic>(fmt::format("Window/Card/{}", path)).Alpha(), 1);
}

TEST_F(WindowTweens, SwitchPlaysWhicheverWayChangesTheTarget) {
  Make(R"("SwitchTargetState": true)");
  // The card starts switched on, so the first play fades it out and switches it off, and the next
  // brings it back. It has to be on during either play, or a fade out could not be seen.
  for (const bool endsOn : {false, true, false}) {
    doing->Play("switch");
    EXPECT_TRUE(Card().IsActiveAndEnabled());
    Advance(0.5);
    EXPECT_EQ(Card().Owner().IsActiveSelf(), endsOn);
    EXPECT_EQ(Card().Alpha(), endsOn);
  }
}

TEST_F(WindowTweens, ControlsAreOffDuringAPlayHoweverItEnds) {
  Make(R"("Key": "open")");
  // The loop uses one window for all endings, so each has to leave it ready for another play; the
  // last therefore switches the window on again after checking that nothing plays or resets while
  // it is off.
  const Action endings[] = {[&] { Advance(0.5); }, [&] { Tweens::Kill(Card()); },
                            [&] {
                              doing->Owner().SetActive(false);
                              EXPECT_FALSE(doing->Play("open") || doing->ResetState("open"));
                              doing->Owner().SetActive(true);
                            }};
  const auto controlsOn = [&] {
    return Get<Button>("Window/Card").IsEnabled() + Get<ScrollRect>("Window/Card/Still").IsEnabled();
  };
  for (const Action& end : endings) {
    const RoutineHandle play = doing->Play("card", "open");
    ASSERT_TRUE(play);
    Frames();
    // The same key on the same item is refused while its play still runs.
    EXPECT_FALSE(doing->Play("card", "open"));
    EXPECT_EQ(controlsOn(), 0);
    end();
    Frames(3);
    EXPECT_TRUE(play->IsDone());
    EXPECT_EQ(controlsOn(), 2);
  }
}

TEST_F(WindowTweens, APlayThatIsCutOffRunsOnToItsEnd) {
  const std::pair<const char*, Action> cuts[] = {
      {"switched off", [&] { doing->Owner().SetActive(false); }},
      {"stopped", [&] { Lua("doing:StopAllRoutines()"); }},
  };
  for (const auto& [name, cut] : cuts) {
    SCOPED_TRACE(name);
    Make(R"("Key": "open")");
    const RoutineHandle play = doing->Play("card", "open");
    Advance(0.2);
    cut();
    EXPECT_TRUE(play->IsDone());
    EXPECT_TRUE(Get<Button>("Window/Card").IsEnabled());
    // With the 0.2 before the cut this passes the 0.4 of the fade. The routine ended at the cut
    // and gave the button back, but the tween itself goes on to alpha 1.
    Advance(0.3);
    EXPECT_EQ(Card().Alpha(), 1);
  }
}

TEST_F(WindowTweens, BadDataIsAnErrorThatNamesTheItem) {
  Make(R"("Key": "open")", "null");
  Lua(R"(fails('"card": an action has no asset', doing.Play, doing, "open"))");
  // Direction does not make a key distinct, and the clash is reported on loading, before any play.
  Make(R"("Key": "open|-open")");
  EXPECT_THAT(TakeErrors(), ElementsAre(HasSubstr(R"("card": the key "open|-open" names "open" twice)")));
  // The target is the window itself, which has nothing to colour; that gives a log line instead of
  // an error.
  Make(R"("Key": "open")", R"({"type": "ColorEngineTween"})", ".");
  doing->ResetOpen();
  EXPECT_THAT(TakeLines(), ElementsAre("颜色组件null!!!!"));
}

TEST_F(WindowTweens, AWindowGoesOffAfterItsCloseTweenUnlessItIsOpenedAgain) {
  Spawn(R"({"name": "UI", "components": {"LuaUIRoot": {"_settings": {"_defaultFormInfo": {}}}},
            "children": [{"name": "Canvas", "components": {"Canvas": {}}}]})");
  WriteScript("FadingForm", "");
  WriteAsset("Assets/AssetsPackages/prefabs/ui/Fading.prefab", fmt::format(R"({{"name": "Fading", "components": {{
      "CanvasGroup": {{}}, "TweenDoing": {{"itemArray": [{{"Target": ".", "ActionArray": [
        {{"Key": "open", "Asset": {{"type": "FadeEngineTween", "_duration": 0.1, "_target": 1}}}},
        {{"Key": "-close", "Asset": {}}}]}}]}}}}}})",
                                                                           kFade));
  const auto form = UIHelper::Open("Fading");
  Advance(0.5);
  const CanvasGroup& group = *form->Entity()->GetComponent<CanvasGroup>();
  // The form stays on while its 0.4 second fade runs. Opening it again at 0.1 has to call off the
  // pending switch-off, or the group would be off when the full second has passed.
  form->Close();
  Advance(0.1);
  EXPECT_TRUE(group.IsActiveAndEnabled() && group.Alpha() < 1);
  form->Open();
  Advance(1);
  EXPECT_TRUE(group.IsActiveAndEnabled() && group.Alpha() == 1);
  form->Close();
  Advance(0.5);
  EXPECT_FALSE(group.IsActiveAndEnabled());
}

}  // namespace
}  // namespace quorlen
