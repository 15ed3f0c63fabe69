/*
 * Describes the engine's classes to scripts: the strings are the names that scripts use, and the
 * template arguments are the C++ functions behind them. Constructing `kTypes` hands over the
 * callback that does it all, first through the four `Describe` functions and then for the
 * remaining types itself. `Searches` gives scene objects and components the same set of calls. A
 * class whose base is also described here comes after that base.
 */
#include "platform/base/system.h"
#include "platform/engine/application.h"
#include "platform/engine/behaviour.h"
#include "platform/engine/clock.h"
#include "platform/engine/input.h"
#include "platform/engine/preferences.h"
#include "platform/engine/scenes.h"
#include "platform/reflect/type.h"

namespace quorlen {
namespace {

// The two overloads let `Searches` be written once: an object stands for itself, a component for
// its owner.
SceneObject& ObjectOf(SceneObject& object) { return object; }
SceneObject& ObjectOf(Component& component) { return component.Owner(); }

// What scripts can ask of an object and of any of its components alike.
template <class Self>
struct Searches {
  using Scope = SceneObject::Scope;

  static std::vector<Ref<Component>> Here(Self& self, const TypeInfo& type) {
    return ObjectOf(self).ComponentsOfType(type, Scope::Self);
  }
  // The flag decides about objects below the start. The start's own components are included even
  // when it is inactive, since `Walk` does not test the object it begins at.
  static std::vector<Ref<Component>> Below(Self& self, const TypeInfo& type, bool includeInactive) {
    return ObjectOf(self).ComponentsOfType(type, includeInactive ? Scope::Descendants : Scope::ActiveDescendants);
  }
  // An empty result becomes a null reference, which scripts see as nil.
  static Ref<Component> First(const std::vector<Ref<Component>>& found) { return found.empty() ? nullptr : found[0]; }
  static Ref<Component> FirstHere(Self& self, const TypeInfo& type) { return ObjectOf(self).GetComponent(type); }
  // Collects every match below before taking the first, so its cost is that of the full list. The
  // walk is depth first with the object's own components in front, so a match on the object wins.
  static Ref<Component> FirstBelow(Self& self, const TypeInfo& type, bool all) { return First(Below(self, type, all)); }
  // The list runs upward from the object, so its first entry is the nearest.
  static Ref<Component> FirstAbove(Self& self, const TypeInfo& type) {
    return First(ObjectOf(self).ComponentsOfType(type, Scope::Ancestors));
  }
  // Reaches the components of this one object; those of its children do not get the message.
  static bool Send(Self& self, std::string_view message, const Value& argument) {
    return ObjectOf(self).SendMessage(message, argument);
  }
  // On an object this gives the object itself, so a script can ask for `gameObject` without
  // knowing which of the two it holds.
  static SceneObject& Owner(Self& self) { return ObjectOf(self); }

  // Gives the description back, so that the caller can chain on what only its own type has. `Self`
  // is a template parameter, which is why the calls below need the `template` keyword.
  static Type<Self> Add(Types& types, std::string_view name) {
    Type<Self> type = types.Add<Self, Object>(name);
    type.template Property<&Self::GetTransform>("transform").template Property<&Owner>("gameObject");
    type.template Method<&FirstHere>("GetComponent")
        .Doc("The first component of the type on the object, or nil.", {"type"});
    type.template Method<&Here>("GetComponents").Doc("Those of the type on the object.", {"type"});
    // `Defaults` fills in the last arguments when a script leaves them out, here
    // `includeInactive`. The names in `Doc` leave out `self`, the object that the method is called
    // on.
    type.template Method<&FirstBelow>("GetComponentInChildren", Defaults(false))
        .Doc("The first of the type on the object or below it, on active objects unless `includeInactive`.",
             {"type", "includeInactive"});
    type.template Method<&Below>("GetComponentsInChildren", Defaults(false))
        .Doc("All of the type on the object and below it, as `GetComponentInChildren` looks.",
             {"type", "includeInactive"});
    type.template Method<&FirstAbove>("GetComponentInParent")
        .Doc("The first of the type on the object or above it, on inactive objects too.", {"type"});
    type.template Method<&Send>("SendMessage")
        .Doc("Calls the method of that name on every component of the object that answers it; false if none does.",
             {"method", "argument"});
    return type;
  }
};

void DescribeScene(Types& types) {
  // C++ default arguments do not come along with a function's address, so those of `Create` are
  // repeated in `Defaults`, and the two places have to change together. `Instantiate` takes the
  // original as its first parameter, which is the object it is called on, so just `parent` is
  // named. `AddComponent` goes through a lambda because the name is shared with a template, and
  // its address alone would not say which one is meant.
  Searches<SceneObject>::Add(types, "Engine.SceneObject")
      .About(
          "An object of the scene: a name, a transform and components. The engine owns it; a destroyed one raises "
          "where it is used.")
      .Factory<&SceneObject::Create>(Defaults("New Object", nullptr))
      .Doc("A new active object, at the top level or as the last child of `parent`.", {"name", "parent"})
      .Method<&SceneObject::Instantiate>("Instantiate")
      .Doc(
          "A copy of the object or template, with the references inside it pointing into the copy. Its name gains "
          "\"(Clone)\".",
          {"parent"})
      .Method<&SceneObject::Find>("Find")
      .Doc("The first active object of that name, or at the end of that path (\"Main City/zhucheng\"), or nil.",
           {"path"})
      .Method<&SceneObject::LayerNamed>("LayerNamed")
      .Doc("The layer's number, or -1.", {"name"})
      .Property<&SceneObject::Layer, &SceneObject::SetLayer>("layer")
      .Doc("0 to 31: cameras and raycasts choose by a mask of layers.")
      .Property<&SceneObject::Tag, &SceneObject::SetTag>("tag")
      .Property<&SceneObject::IsActiveSelf>("activeSelf")
      .Property<&SceneObject::IsActiveInHierarchy>("activeInHierarchy")
      .Doc("Active itself, and every object above it too.")
      .Method<&SceneObject::SetActive>("SetActive")
      .Doc("Switches the object on or off, and with it what is below it.", {"active"})
      .Method<&SceneObject::KeepAcrossScenes>("KeepAcrossScenes")
      .Doc("Makes the object, and what is below it, outlive the scene.")
      .Method<[](SceneObject& object, const TypeInfo& type) { return object.AddComponent(type); }>("AddComponent")
      .Doc("Adds a component of the type, `object:AddComponent(Client.Effect)`, and gives it.", {"type"});

  // Adds nothing to the shared searches. It comes before `Behaviour` and `Transform`, which name
  // it as their base.
  Searches<Component>::Add(types, "Engine.Component");

  types.Add<Behaviour, Component>("Engine.Behaviour")
      .Field<&Behaviour::IsEnabled, &Behaviour::SetEnabled>("enabled")
      .Property<&Behaviour::IsActiveAndEnabled>("isActiveAndEnabled")
      .Method<&Behaviour::StartRoutine>("StartRoutine")
      .Method<&Behaviour::StopAllRoutines>("StopAllRoutines");

  // The local position, rotation and scale that a transform stores are fields; Euler angles and
  // world values are computed from them and are properties. Assigning `parent` uses the C++
  // default and so keeps the world place, while the `SetParent` method lets a script pass false to
  // keep the local values instead. `Defaults(true)` repeats the default in the header and has to
  // follow it.
  types.Add<Transform, Component>("Engine.Transform")
      .Field<&Transform::LocalPosition, &Transform::SetLocalPosition>("localPosition")
      .Field<&Transform::LocalRotation, &Transform::SetLocalRotation>("localRotation")
      .Field<&Transform::LocalScale, &Transform::SetLocalScale>("localScale")
      .Property<&Transform::LocalEulerAngles, &Transform::SetLocalEulerAngles>("localEulerAngles")
      .Property<&Transform::Position, &Transform::SetPosition>("position")
      .Property<&Transform::Rotation, &Transform::SetRotation>("rotation")
      .Property<&Transform::EulerAngles, &Transform::SetEulerAngles>("eulerAngles")
      .Property<&Transform::LossyScale>("lossyScale")
      .Property<&Transform::Right>("right")
      .Property<&Transform::Up>("up")
      .Property<&Transform::Forward>("forward")
      .Method<&Transform::LookAt>("LookAt")
      .Method<&Transform::TransformPoint>("TransformPoint")
      .Method<&Transform::InverseTransformPoint>("InverseTransformPoint")
      .Property<&Transform::Parent, [](Transform& self, Transform* parent) { self.SetParent(parent); }>("parent")
      .Method<&Transform::SetParent>("SetParent", Defaults(true))
      .Method<&Transform::IsChildOf>("IsChildOf")
      .Property<&Transform::ChildCount>("childCount")
      .Method<&Transform::GetChild>("GetChild")
      .Method<&Transform::Find>("Find")
      .Method<&Transform::SiblingIndex>("GetSiblingIndex")
      .Method<&Transform::SetSiblingIndex>("SetSiblingIndex")
      .Method<&Transform::SetAsFirstSibling>("SetAsFirstSibling")
      .Method<&Transform::SetAsLastSibling>("SetAsLastSibling");

  // `Scenes` has static members only, so there is no base and no constructor. `onLoaded` gives a
  // reference to the one event, so that what a script adds to it stays there. `SetContent` is left
  // to C++ code.
  types.Add<Scenes>("Engine.Scenes")
      .About("The one current scene. Loading another destroys every object that is not kept across scenes.")
      .Method<&Scenes::Load>("Load")
      .Doc(
          "Loads a scene by its resource name or content location now. One that is missing or damaged raises, and "
          "the current one stays.",
          {"name"})
      .Method<&Scenes::LoadAsync>("LoadAsync")
      .Doc("The same, at the start of the next frame; a failure is logged.", {"name"})
      .Property<&Scenes::CurrentName>("currentName")
      .Property<&Scenes::OnLoaded>("onLoaded")
      .Doc("Raised with the scene's name, after its objects' `Created`.");
}

void DescribeAssets(Types& types) {
  // The base comes first, then the two kinds that name it.
  types.Add<Asset, Object>("Engine.Asset");
  types.Add<SceneAsset, Asset>("Engine.SceneAsset");
  types.Add<TextAsset, Asset>("Engine.TextAsset")
      .Property<&TextAsset::Bytes>("bytes")
      .Property<&TextAsset::Text>("text");
  // A script cannot choose a template argument, so it gets the `Object` version, which is not tied
  // to one class of asset.
  types.Add<Resources>("Engine.Resources").Method<&Resources::Load<Object>>("Load");
}

void DescribeRoutines(Types& types) {
  // What `Scenes::LoadAsync` returns. When that load fails, the message of the caught error is
  // passed to `Fail` before the operation is given up by its task.
  types.Add<Operation>("Engine.Operation")
      .Property<&Operation::IsDone>("IsDone")
      .Property<&Operation::Succeeded>("Succeeded")
      .Property<&Operation::ErrorText>("Error")
      .Method<&Operation::WhenDone>("WhenDone");
  // Adds `Stop` to what it takes over from `Operation`.
  types.Add<RunningRoutine, Operation>("Engine.RunningRoutine").Method<&RunningRoutine::Stop>("Stop");
  types.Add<Routine>("Engine.Routine");
  // The template arguments are the constructor's parameter types: a script makes these waits
  // itself, from a number, and an `EndOfFrame` from nothing. `Operation` and `RunningRoutine` have
  // no constructor here, so scripts receive them from other calls.
  types.Add<WaitForSeconds>("Engine.WaitForSeconds").Constructor<double>();
  types.Add<WaitForRealSeconds>("Engine.WaitForRealSeconds").Constructor<double>();
  types.Add<EndOfFrame>("Engine.EndOfFrame").Constructor<>();
}

void DescribeInput(Types& types) {
  // Names the keys that have no printable character, and the space. Letters and digits go by
  // character code, where case matters: "a" is 97 and "A" is 65.
  types.AddEnum<Key>("Engine.Key",
                     {{"Backspace", Key::Backspace},
                      {"Tab", Key::Tab},
                      {"Return", Key::Return},
                      {"Escape", Key::Escape},
                      {"Space", Key::Space},
                      {"Up", Key::Up},
                      {"Down", Key::Down},
                      {"Right", Key::Right},
                      {"Left", Key::Left}},
                     true);
  types.AddEnum<TouchPhase>("Engine.TouchPhase", {{"Began", TouchPhase::Began},
                                                  {"Moved", TouchPhase::Moved},
                                                  {"Stationary", TouchPhase::Stationary},
                                                  {"Ended", TouchPhase::Ended}});
  // Read-only, so a script cannot alter a touch that it was given.
  types.Add<Touch>("Engine.Touch")
      .ReadOnly<&Touch::fingerId>("fingerId")
      .ReadOnly<&Touch::position>("position")
      .ReadOnly<&Touch::deltaPosition>("deltaPosition")
      .ReadOnly<&Touch::phase>("phase");
  // The `Get` methods and the properties read input, and the `Report` methods feed it in, so a
  // script can play the part of the window. Positions count from the bottom left in both
  // directions, so a value read from `mousePosition` can be reported back unchanged.
  types.Add<Input>("Engine.Input")
      .Method<&Input::GetKey>("GetKey")
      .Doc(
          "Whether the key is held. A key is a `Client.Key` or, for a letter or a digit, its lower-case character's "
          "code.",
          {"key"})
      .Method<&Input::GetKeyDown>("GetKeyDown")
      .Doc("Whether the key went down in this frame.", {"key"})
      .Method<&Input::GetKeyUp>("GetKeyUp")
      .Doc("Whether the key went up in this frame.", {"key"})
      .Method<&Input::GetMouseButton>("GetMouseButton")
      .Doc("Whether the button is held: 0 is the left one, 1 the right and 2 the middle.", {"button"})
      .Method<&Input::GetMouseButtonDown>("GetMouseButtonDown")
      .Doc("Whether the button went down in this frame.", {"button"})
      .Method<&Input::GetMouseButtonUp>("GetMouseButtonUp")
      .Doc("Whether the button went up in this frame.", {"button"})
      .Property<&Input::MousePosition>("mousePosition")
      .Doc("The pointer, in pixels from the screen's bottom left.")
      .Property<&Input::MouseScrollDelta>("mouseScrollDelta")
      .Property<&Input::Touches>("touches")
      .Doc("The fingers on the screen; a lifted one is listed for one more frame, as `Ended`.")
      .Method<&Input::ReportKey>("ReportKey")
      .Doc(
          "Reports a key as the window does. What is reported shows from the next frame on, in order, and a press "
          "lasts at least a frame.",
          {"key", "down"})
      .Method<&Input::ReportMouseButton>("ReportMouseButton")
      .Doc("Reports a button as the window does: a press and a release reported together make a click.",
           {"button", "down"})
      .Method<&Input::ReportMouseMove>("ReportMouseMove")
      .Doc("Reports the pointer's move to `point`, in pixels from the screen's bottom left.", {"point"});
}

// Nothing else in this file refers to this constant: its construction during static initialization
// is what matters. This file must therefore be linked into the program, even though no other code
// calls into it by name.
const TypeModule kTypes([](Types& types) {
  DescribeScene(types);
  DescribeAssets(types);
  DescribeRoutines(types);
  DescribeInput(types);

  // `timeScale` is the one entry here with a setter. The fixed step is a compile-time constant, so
  // it is given as a value and not through a getter.
  types.Add<Time>("Engine.Time")
      .About("The frame loop's clocks, in seconds. Game time is scaled; unscaled time is not.")
      .Property<&Time::Now>("time")
      .Property<&Time::UnscaledNow>("unscaledTime")
      .Property<&Time::Delta>("deltaTime")
      .Doc("The length of this frame; inside a fixed step, the step's.")
      .Property<&Time::UnscaledDelta>("unscaledDeltaTime")
      .Constant("fixedDeltaTime", Time::kFixedStep)
      .Property<&Time::RealSinceStartup>("realtimeSinceStartup")
      .Doc("Keeps running inside a frame, unless the frames are stepped by hand.")
      .Property<&Time::FrameCount>("frameCount")
      .Property<&Time::Scale, &Time::SetScale>("timeScale")
      .Doc("Between 0 and 100; holds from the next frame on.");

  // What stands behind a property need not belong to the described class: `objectCount` comes from
  // `Object` and `heapBytes` from a free function.
  types.Add<Application>("Engine.Application")
      .Method<&Application::Quit>("Quit", Defaults(0))
      .Doc("Asks to end after this frame, with that exit status.", {"status"})
      .Property<&Application::targetFrameRate>("targetFrameRate")
      .Doc("Frames a second; 0 or less for no limit.")
      .Property<&Application::runInBackground>("runInBackground")
      .Doc("When false, frames pause while the window does not have the focus.")
      .Property<&Application::AppFolder>("appFolder")
      .Property<&Application::DataFolder>("dataFolder")
      .Property<&Object::LiveCount>("objectCount")
      .Property<&UsedHeapBytes>("heapBytes");

  // `GetInt` without a fallback gives 0 both for a missing key and for a stored 0; `HasKey` tells
  // them apart. The fallbacks in `Defaults` belong to the getters, while a setter needs its value.
  types.Add<Preferences>("Engine.Preferences")
      .About(
          "The player's small values, kept across runs. Changes reach the disk at the end of their frame, all or "
          "nothing. A key that is missing, or holds another kind of value, reads as the fallback.")
      .Method<&Preferences::GetInt>("GetInt", Defaults(0))
      .Arguments({"key", "fallback"})
      .Method<&Preferences::SetInt>("SetInt")
      .Arguments({"key", "value"})
      .Method<&Preferences::GetFloat>("GetFloat", Defaults(0))
      .Arguments({"key", "fallback"})
      .Method<&Preferences::SetFloat>("SetFloat")
      .Arguments({"key", "value"})
      .Method<&Preferences::GetString>("GetString", Defaults(""))
      .Arguments({"key", "fallback"})
      .Method<&Preferences::SetString>("SetString")
      .Arguments({"key", "value"})
      .Method<&Preferences::HasKey>("HasKey")
      .Arguments({"key"})
      .Method<&Preferences::DeleteKey>("DeleteKey")
      .Arguments({"key"})
      .Method<&Preferences::Save>("Save")
      .Doc("Writes now; raises when that fails.");

  // The one type here marked `AnyThread`. The lambdas fix the level of each method and take a
  // `Value`, so a script can pass a number or an object as well as text, and `ToString` turns it
  // into the line.
  types.Add<Log>("Engine.Log")
      .AnyThread()
      .Method<[](const Value& text) { Log::Write(LogType::Log, text.ToString()); }>("Info")
      .Method<[](const Value& text) { Log::Write(LogType::Warning, text.ToString()); }>("Warning")
      .Method<[](const Value& text) { Log::Write(LogType::Error, text.ToString()); }>("Error");
});

}  // namespace
}  // namespace quorlen
