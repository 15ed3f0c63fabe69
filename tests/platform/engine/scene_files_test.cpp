/*
 * Checks how scenes, prefabs and assets become objects. The registration below gives Recorder and
 * a wider Transform the names by which JSON and Lua reach them and their fields. Tests write small
 * files, load them, and then look at the objects, the recorded calls or the error text.
 */
#include <filesystem>

#include "assets/service/asset_helper.h"
#include "platform/engine/scenes.h"
#include "platform/reflect/type.h"
#include "recorder.h"
#include "support/game_test.h"

namespace quorlen {
namespace {

struct WideTransform : Transform {
  int width = 7;
};

const TypeModule kTypes([](Types& types) {
  types.Add<Recorder, Behaviour>("Recorder")
      .Field<&Recorder::partner>("partner")
      .Field<&Recorder::asset>("asset")
      .Field<&Recorder::colors>("colors")
      .Message<&Recorder::Note>("Note");
  types.Add<WideTransform, Transform>("WideTransform").Field<&WideTransform::width>("width");
});

using SceneFiles = GameTest;

TEST_F(SceneFiles, ACopyIsWholeBeforeItsFirstCallAndRefersToItself) {
  WriteAsset("Assets/note.txt", "hello");
  const Ref<SceneObject> first = Spawn(R"({"name": "a", "layer": "UI", "components": {
      "Recorder": {"partner": "b", "asset": "assets/NOTE.txt", "colors": ["#FF000080", [0, 1, 0]]}},
    "children": [{"name": "b", "components": {"WideTransform": {"width": 2, "localPosition": [1, 2, 3]},
                                              "Recorder": {"enabled": false}}},
                 {"name": "c", "active": false, "components": {"Recorder": {}}}]})");
  // Created already sees b, so references are resolved before the first call. The disabled b gets
  // Created but not Enabled, and the inactive c gets nothing.
  EXPECT_THAT(Recorder::Take(), ElementsAre("a(Clone).Created with b", "a(Clone).Enabled", "b.Created"));

  const Ref<Recorder> outsider = SceneObject::Create("outsider")->AddComponent<Recorder>();
  // The outsider is no part of what is copied, so the copy must keep pointing at it, while the
  // partner inside is turned to the copy's own child.
  first->GetComponent<Recorder>()->partner->partner = outsider;
  const Ref<Recorder> copy = SceneObject::Instantiate(*first, &first->GetTransform())->GetComponent<Recorder>();
  EXPECT_EQ(copy->partner->GetTransform().Parent(), &copy->GetTransform());
  EXPECT_EQ(copy->partner->partner, outsider);
  EXPECT_EQ(copy->partner->GetComponent<WideTransform>()->width, 2);
  EXPECT_EQ(copy->partner->GetTransform().LocalPosition(), Vector3(1, 2, 3));
  EXPECT_EQ(copy->asset.As<TextAsset>()->Text(), "hello");
  // Hex 80 is 128, so alpha is 128 / 255; a list of three numbers gets an alpha of 1.
  EXPECT_THAT(copy->colors, ElementsAre(Color{1, 0, 0, 128 / 255.f}, Color{0, 1, 0, 1}));
  EXPECT_EQ(copy->Owner().Layer(), 5);
}

TEST_F(SceneFiles, ABrokenSceneNamesThePlaceAndLeavesTheCurrentOne) {
  // Each row completes the object "b" below "top". The first breaks the JSON itself, the others
  // its meaning: "/top", for one, is found but has no Recorder.
  const std::pair<const char*, const char*> cases[] = {
      {R"("components": {)", "line 1"},
      {R"("components": {"Nothing": {}})", "top/b: components: there is no type \"Nothing\""},
      {R"("components": {"Vector3": {}})", "Vector3 cannot be made as a Component"},
      {R"("colour": 1)", "top/b: colour: an object has no such field"},
      {R"("components": {"Recorder": {"size": 1}})", "top/b: Recorder: size: Recorder has no such field"},
      {R"("components": {"Recorder": {"colors": [[1, 1, 1], "red"]}})", "colors: 1: \"red\" is not a colour"},
      {R"("components": {"Recorder": {"partner": "../c"}})", "partner: \"../c\" is not found"},
      {R"("components": {"Recorder": {"partner": "/top"}})", "\"top\" is no Recorder"},
      {R"("components": {"Recorder": {"partner": "Assets/loop.prefab"}})", "refers to itself"},
      {R"("components": {"Transform": {"localScale": [1, 1]}})", "expected 3 numbers"}};
  WriteAsset("Assets/loop.prefab", R"({"name": "l", "components": {"Recorder": {"partner": "Assets/loop.prefab"}}})");
  const Ref<SceneObject> current = SceneObject::Create("current");
  for (int number = 0; const auto& [fields, text] : cases) {
    const std::string location = fmt::format("Assets/{}.scene", ++number);
    WriteAsset(location,
               fmt::format(R"({{"objects": [{{"name": "top", "children": [{{"name": "b", {}}}]}}]}})", fields));
    EXPECT_THAT(ErrorOf([&] { Scenes::Load(location); }), testing::AllOf(HasSubstr(location), HasSubstr(text)));
    // A failed load may leave no half-made objects behind and may not remove the current ones.
    EXPECT_THAT(SceneObject::Roots(), ElementsAre(current));
  }
}

TEST_F(SceneFiles, LoadingASceneSparesWhatIsKept) {
  WriteResource("Next.scene", R"({"objects": [{"name": "new"}]})");
  const Ref<SceneObject> parent = SceneObject::Create("parent"),
                         kept = SceneObject::Create("kept", &parent->GetTransform());
  // Its parent is not kept and goes with the old scene, so this object must outlive it.
  kept->KeepAcrossScenes();
  const auto loading = Scenes::LoadAsync("Next");
  // LoadAsync itself removes nothing yet; the old objects go in the frame that follows.
  EXPECT_TRUE(parent);
  Frames();
  EXPECT_TRUE(loading->Succeeded());
  EXPECT_TRUE(!parent && kept && SceneObject::Find("new"));
}

TEST_F(SceneFiles, ReferencesFollowAReplacedTransform) {
  // A WideTransform is itself a Transform, so adding it replaces the object's own. The script's
  // older reference, the child's parent and the position must all carry over to the new one.
  Lua(R"(
    local object = Client.SceneObject("a")
    local transform, child = object.transform, Client.SceneObject("b", object.transform)
    transform.position = {x = 3}
    object:AddComponent(Client.WideTransform)
    assert(transform.width == 7 and transform == object.transform and child.transform.parent == transform)
    assert(child.transform.position.x == 3)
    object:AddComponent(Client.Recorder)
    assert(object:SendMessage("Note", "by name") and not object:SendMessage("Other"))
  )");
  EXPECT_THAT(Recorder::Take(), testing::Contains("a.by name"));
}

TEST_F(SceneFiles, NothingOutsideTheContentFolderIsRead) {
  std::filesystem::create_symlink(scratch.Write("secret.txt", "x"), scratch.Path("project/Assets/link.txt"));
  WriteAsset("Assets/inside.txt", "x");
  // The link lies inside the folder but leads out of it, the second path climbs out with "..", and
  // the third is absolute. The file they lead to exists, so an empty result means a refusal.
  for (const std::string& location :
       {std::string("Assets/link.txt"), std::string("Assets/../../secret.txt"), scratch.Path("secret.txt")}) {
    EXPECT_FALSE(AssetHelper::LoadAsset(location)) << location;
  }
}

}  // namespace
}  // namespace quorlen
