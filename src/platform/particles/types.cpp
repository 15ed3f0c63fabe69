#include "platform/particles/particle_system.h"
#include "platform/particles/trail_renderer.h"
#include "platform/reflect/type.h"

namespace quorlen {
namespace {

const TypeModule kTypes([](Types& types) {
  using enum ParticleSystem::Emitter;
  types.AddEnum<ParticleSystem::Emitter>("Engine.ParticleEmitter", {{"Circle", Circle}, {"Sphere", Sphere}});
  types.Add<ParticleSystem, Renderer>("Engine.ParticleSystem")
      .Field<&ParticleSystem::playOnAwake>("playOnAwake")
      .Field<&ParticleSystem::loop>("loop")
      .Field<&ParticleSystem::duration>("duration")
      .Field<&ParticleSystem::rate>("rate")
      .Field<&ParticleSystem::burst>("burst")
      .Field<&ParticleSystem::maxParticles>("maxParticles")
      .Field<&ParticleSystem::emitter>("emitter")
      .Field<&ParticleSystem::radius>("radius")
      .Field<&ParticleSystem::arc>("arc")
      .Field<&ParticleSystem::lifetime>("lifetime")
      .Field<&ParticleSystem::speed>("speed")
      .Field<&ParticleSystem::randomness>("randomness")
      .Field<&ParticleSystem::gravity>("gravity")
      .Field<&ParticleSystem::startSize>("startSize")
      .Field<&ParticleSystem::endSize>("endSize")
      .Field<&ParticleSystem::startColor>("startColor")
      .Field<&ParticleSystem::endColor>("endColor")
      .Field<&ParticleSystem::sprite>("sprite")
      .Method<&ParticleSystem::Play>("Play")
      .Method<&ParticleSystem::Pause>("Pause")
      .Method<&ParticleSystem::Stop>("Stop")
      .Method<&ParticleSystem::Simulate>("Simulate", Defaults(true, false))
      .Property<&ParticleSystem::IsPlaying>("isPlaying")
      .Property<&ParticleSystem::IsPaused>("isPaused")
      .Property<&ParticleSystem::IsStopped>("isStopped")
      .Property<&ParticleSystem::ParticleCount>("particleCount");

  types.Add<TrailRenderer, LineRenderer>("Engine.TrailRenderer")
      .Field<&TrailRenderer::time>("time")
      .Field<&TrailRenderer::minVertexDistance>("minVertexDistance")
      .Method<&TrailRenderer::Clear>("Clear");
});

}  // namespace
}  // namespace quorlen
