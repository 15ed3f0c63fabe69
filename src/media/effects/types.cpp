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

void FollowObj::Describe(Type<FollowObj>& type) {
  type.Saved<&FollowObj::_target>("_target")
      .Saved<&FollowObj::_followPosition>("_followPosition")
      .Saved<&FollowObj::_followScale>("_followScale")
      .Saved<&FollowObj::_followRotation>("_followRotation")
      .Method<&FollowObj::Init>("Init");
}

namespace {

template <class... Args>
void DescribeGet(Type<IEffectManager>& type) {
  type.Method<Overload<Ref<IEffect>(const std::string&, Args...)>(&IEffectManager::Get)>("Get");
}

template <class Place>
void DescribeGetsAt(Type<IEffectManager>& type) {
  DescribeGet<Place>(type);
  DescribeGet<Place, float>(type);
  DescribeGet<Place, bool>(type);
  DescribeGet<Place, float, bool>(type);
}

void DescribePooled(Types& types) {
  types.Add<IEffect>("Framework.Effect.IEffect")
      .Property<&IEffect::InstanceId>("InstanceId")
      .Method<&IEffect::Play>("Play")
      .Method<&IEffect::Pause>("Pause")
      .Method<&IEffect::Stop>("Stop");
  types.Add<Effect, Behaviour, IEffect>("Framework.Effect.Effect")
      .Saved<&Effect::Duration, &Effect::SetDuration>("_duration")
      .Saved<&Effect::IgroeTime, &Effect::SetIgroeTime>("igroeTime")
      .Property<&Effect::Duration, &Effect::SetDuration>("Duration")
      .Property<&Effect::IgroeTime, &Effect::SetIgroeTime>("IgroeTime")
      .Property<&Effect::IsLoop>("IsLoop");

  Type<IEffectManager> manager = types.Add<IEffectManager>("Framework.Effect.IEffectManager");
  DescribeGet<>(manager);
  DescribeGetsAt<Transform*>(manager);
  DescribeGetsAt<Vector3>(manager);
  types.Add<EffectManager, IEffectManager>("Framework.Effect.EffectManager")
      .Constructor<>()
      .Method<&EffectManager::Create>("Create")
      .Method<&EffectManager::Dispose>("Dispose");
}

const TypeModule kTypes([](Types& types) {
  DescribePooled(types);

  types.Add<ClickEffemt, Behaviour>("ClickEffemt");
  using ScaleData = ScaleParticles::ScaleData;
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
