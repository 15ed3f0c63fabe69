/*
 * Registers the pooled effects, their manager and the small scene behaviours with the type system.
 * The static `TypeModule` at the end holds the function that does it: it runs `DescribePooled` for
 * the interfaces and the classes behind them, then adds the behaviours one by one. `ClickEffemt`
 * and `FollowObj` list their members in a `Describe` of their own, so their entries below chain
 * nothing. The registered names are plain strings, so renaming a C++ member leaves the name here
 * as it was.
 */
#include "media/effects/click_effemt.h"
#include "media/effects/effect_manager.h"
#include "media/effects/object_behaviours.h"
#include "media/effects/particle_behaviours.h"
#include "platform/reflect/type.h"

namespace quorlen {

void ClickEffemt::Describe(Type<ClickEffemt>& type) {
  type.Field<&ClickEffemt::isActive>("isActive")
      .Saved<&ClickEffemt::upPlayTime>("upPlayTime")
      .Saved<&ClickEffemt::deleteTime>("deleteTime")
      .Saved<&ClickEffemt::path>("path");
}

// The four saved members are private, so only code of the class can form pointers to them. That is
// why they are listed in a static member and not beside `types.Add`.
void FollowObj::Describe(Type<FollowObj>& type) {
  type.Saved<&FollowObj::_target>("_target")
      .Saved<&FollowObj::_followPosition>("_followPosition")
      .Saved<&FollowObj::_followScale>("_followScale")
      .Saved<&FollowObj::_followRotation>("_followRotation")
      .Method<&FollowObj::Init>("Init");
}

namespace {

// `Args` are the parameter types that follow the name, and an empty pack means `Get(name)`. `Get`
// is overloaded, so its bare address is ambiguous; `Overload` picks the one with exactly this
// signature, and a combination that the interface lacks does not compile.
template <class... Args>
void DescribeGet(Type<IEffectManager>& type, std::string_view text, std::initializer_list<std::string_view> arguments) {
  type.Method<Overload<Ref<IEffect>(const std::string&, Args...)>(&IEffectManager::Get)>("Get").Doc(text, arguments);
}

// Registers the four overloads for one kind of place: alone, with a duration, with a play flag,
// and with both. With the plain `Get(name)`, the two calls below bring the manager to 1 + 4 + 4 =
// 9 overloads.
template <class Place>
void DescribeGetsAt(Type<IEffectManager>& type, std::string_view place, std::string_view at) {
  const std::string_view name = "name";
  // The next three texts say "As above", so the one that explains the place has to come first.
  DescribeGet<Place>(type, at, {name, place});
  DescribeGet<Place, float>(type, "As above, lasting `duration` seconds (see `Effect.Duration`).",
                            {name, place, "duration"});
  DescribeGet<Place, bool>(type, "As above, and shown and played at once where `play` is true.", {name, place, "play"});
  DescribeGet<Place, float, bool>(type, "As above, lasting `duration` seconds, and played where `play` is true.",
                                  {name, place, "duration", "play"});
}

void DescribePooled(Types& types) {
  types.Add<IEffect>("Framework.Effect.IEffect")
      .About("An effect that a manager gave out. It goes back to its manager's pool when its lifetime is over.")
      .Property<&IEffect::InstanceId>("InstanceId")
      .Method<&IEffect::Play>("Play")
      .Doc("Shows it and starts its particles and animations; after `Pause`, its lifetime grows by the pause.")
      .Method<&IEffect::Pause>("Pause")
      .Doc("Holds its particles and animations where they are, and its lifetime with them.")
      .Method<&IEffect::Stop>("Stop")
      .Doc("Stops emitting and hides its meshes until the next `Play`.");
  // `_duration` and `Duration` share one getter and setter, as do `igroeTime` and `IgroeTime`.
  // `IsLoop` has a getter alone: it follows from `Duration` and is changed through it.
  types.Add<Effect, Behaviour, IEffect>("Framework.Effect.Effect")
      .About("The root of an effect template, below Assets/AssetsPackages/prefabs/effects/.")
      .Saved<&Effect::Duration, &Effect::SetDuration>("_duration")
      .Saved<&Effect::IgroeTime, &Effect::SetIgroeTime>("igroeTime")
      .Property<&Effect::Duration, &Effect::SetDuration>("Duration")
      .Doc(
          "Seconds of game time from when it is shown. 0 ends it at once. Below 0, the default, it lasts until its "
          "particles "
          "and animations have ended or, when it has neither, until it is stopped.")
      .Property<&Effect::IgroeTime, &Effect::SetIgroeTime>("IgroeTime")
      .Doc("Whether its particles and animations follow real time, not game time.")
      .Property<&Effect::IsLoop>("IsLoop")
      .Doc("Whether `Duration` is below 0.");

  // Kept in a variable because the overloads are added by helpers that take it by reference, not
  // in one chain.
  Type<IEffectManager> manager = types.Add<IEffectManager>("Framework.Effect.IEffectManager")
                                     .About("What `Client.EffectManager.Create()` gives: where scripts get effects.");
  DescribeGet<>(
      manager,
      "A hidden effect from the pool of the template `name`, below Assets/AssetsPackages/prefabs/effects/, "
      "to show with `Play`. Nil, with a warning, where there is no such template or its root has no `Effect`.",
      {"name"});
  DescribeGetsAt<Transform*>(
      manager, "root",
      "As `Get(name)`, at the origin of `root` (or at the top level where it is nil), keeping its "
      "own world rotation and scale.");
  DescribeGetsAt<Vector3>(manager, "position", "As `Get(name)`, at the top level, at a world position.");
  // Only what the interface does not have is listed here: making a manager and disposing of it.
  // The `Get` overloads belong to the base named in `Add`.
  types.Add<EffectManager, IEffectManager>("Framework.Effect.EffectManager")
      .About("Keeps one pool of effects for each template; the pools' object \"[EffectPool]\" goes with the scene.")
      .Constructor<>()
      .Method<&EffectManager::Create>("Create")
      .Doc("A new manager, with pools of its own.")
      .Method<&EffectManager::Dispose>("Dispose")
      .Doc("Destroys every effect that it has made, shown or idle.");
}

// Nothing refers to this constant by name. Constructing it, during static initialisation, is what
// hands the function over.
const TypeModule kTypes([](Types& types) {
  DescribePooled(types);

  types.Add<ClickEffemt, Behaviour>("ClickEffemt");
  using ScaleData = ScaleParticles::ScaleData;
  // Added ahead of `ScaleParticles`, whose `scaleDatas` is a list of these. The struct is nested
  // in C++ but registered under its bare name, which therefore must not be given to another type.
  types.Add<ScaleData>("ScaleData")
      .Saved<&ScaleData::transform>("transform")
      .Saved<&ScaleData::beginScale>("beginScale");
  types.Add<ScaleParticles, Behaviour>("ScaleParticles")
      .Field<&ScaleParticles::isFullScreen>("isFullScreen")
      .Saved<&ScaleParticles::scaleDatas>("scaleDatas");
  types.Add<RealParticleSystem, Behaviour>("RealParticleSystem");
  types.Add<AnimEvent, Behaviour>("AnimEvent").Message<&AnimEvent::AnimDestorySelf>("AnimDestorySelf");
  types.Add<ChangeLayer>("ChangeLayer").Method<&ChangeLayer::SetLayer>("SetLayer");
  types.Add<FllowObject, Behaviour>("FllowObject").Field<&FllowObject::go>("go");
  types.Add<FollowObj, Behaviour>("FollowObj");
  types.Add<TestDarwRange, Behaviour>("TestDarwRange")
      .Field<&TestDarwRange::startTm>("startTm")
      .Field<&TestDarwRange::durTm>("durTm")
      .Field<&TestDarwRange::stop>("stop");
});

}  // namespace
}  // namespace quorlen
