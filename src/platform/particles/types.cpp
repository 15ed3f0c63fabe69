/*
 * Registers the particle and trail components with the reflection system, with the descriptions
 * shown for their members. Each Doc describes the entry just before it, so an entry and its Doc
 * must move together. Settings are bound as fields straight to the public members, and states such
 * as `isPlaying` as properties over const getters.
 */
#include "platform/particles/particle_system.h"
#include "platform/particles/trail_renderer.h"
#include "platform/reflect/type.h"

namespace quorlen {
namespace {

const TypeModule kTypes([](Types& types) {
  using enum ParticleSystem::Emitter;
  // The names are paired with the enumerators by hand, so a new kind of emitter needs a pair here
  // as well.
  types.AddEnum<ParticleSystem::Emitter>("Engine.ParticleEmitter", {{"Circle", Circle}, {"Sphere", Sphere}});
  // Fields are bound to plain members, so odd values are dealt with where the system uses them: a
  // `duration` of 0 is taken as 0.01 seconds, and a `rate` of 0 or less emits nothing steadily.
  // The 16,384 in the text for `maxParticles` repeats kMaxParticles, 1 << 14, and must change with
  // it. So must the Defaults of Simulate with its declaration, since a pointer to a method carries
  // no default arguments; they stand for the last two parameters, `withChildren` and `restart`.
  types.Add<ParticleSystem, Renderer>("Engine.ParticleSystem")
      .Field<&ParticleSystem::playOnAwake>("playOnAwake")
      .Doc("Whether it starts emitting when it is switched on.")
      .Field<&ParticleSystem::loop>("loop")
      .Doc("Whether it emits round after round, or for one round only.")
      .Field<&ParticleSystem::duration>("duration")
      .Doc("Seconds of one round of emitting.")
      .Field<&ParticleSystem::rate>("rate")
      .Doc("Particles a second.")
      .Field<&ParticleSystem::burst>("burst")
      .Doc("Particles at the start of each round.")
      .Field<&ParticleSystem::maxParticles>("maxParticles")
      .Doc("The most that live at once, and never more than 16,384.")
      .Field<&ParticleSystem::emitter>("emitter")
      .Doc("Whether particles fly outward within the x-y plane (`Circle`) or in every direction (`Sphere`).")
      .Field<&ParticleSystem::radius>("radius")
      .Doc("The size of the circle or the sphere that particles start on.")
      .Field<&ParticleSystem::arc>("arc")
      .Doc("How much of the circle or the sphere emits, in degrees around +y: 360 is all of it.")
      .Field<&ParticleSystem::lifetime>("lifetime")
      .Doc("Seconds that a particle lives.")
      .Field<&ParticleSystem::speed>("speed")
      .Doc("World units a second at which particles leave.")
      .Field<&ParticleSystem::randomness>("randomness")
      .Doc("The share, from 0 to 1, by which a particle's lifetime, speed and size may fall short.")
      .Field<&ParticleSystem::gravity>("gravity")
      .Doc("The acceleration of every particle, in world units a second squared.")
      .Field<&ParticleSystem::startSize>("startSize")
      .Doc("A particle's size at its birth, in world units; it grows or shrinks to `endSize` at its end.")
      .Field<&ParticleSystem::endSize>("endSize")
      .Doc("A particle's size at its end.")
      .Field<&ParticleSystem::startColor>("startColor")
      .Doc("A particle's colour at its birth, which turns to `endColor` at its end.")
      .Field<&ParticleSystem::endColor>("endColor")
      .Doc("A particle's colour at its end.")
      .Field<&ParticleSystem::sprite>("sprite")
      .Doc("Drawn in place of the material's texture.")
      .Method<&ParticleSystem::Play>("Play")
      .Doc(
          "Goes on after a pause, and otherwise starts emitting. One that is switched off starts when it is switched "
          "on.")
      .Method<&ParticleSystem::Pause>("Pause")
      .Doc("Holds every particle where it is until `Play`.")
      .Method<&ParticleSystem::Stop>("Stop")
      .Doc("Stops emitting; the particles live their lives out.")
      .Method<&ParticleSystem::Simulate>("Simulate", Defaults(true, false))
      .Doc(
          "Advances it, and with `withChildren` the particle systems below it, by `seconds`, paused or not, in place "
          "of this frame's own step; with `restart`, from its start.",
          {"seconds", "withChildren", "restart"})
      .Property<&ParticleSystem::IsPlaying>("isPlaying")
      .Property<&ParticleSystem::IsPaused>("isPaused")
      .Property<&ParticleSystem::IsStopped>("isStopped")
      .Doc("Whether it is switched off, or has no particles and emits none.")
      .Property<&ParticleSystem::ParticleCount>("particleCount");

  // Registered on top of LineRenderer, whose `positions` the trail overwrites in each LateUpdate,
  // so positions set from outside do not last. After Clear the line begins again with a single
  // point where the object then is.
  types.Add<TrailRenderer, LineRenderer>("Engine.TrailRenderer")
      .Field<&TrailRenderer::time>("time")
      .Doc("Seconds of game time that a point of the line lasts.")
      .Field<&TrailRenderer::minVertexDistance>("minVertexDistance")
      .Doc("How far, in world units, the object moves before the line gets a new point.")
      .Method<&TrailRenderer::Clear>("Clear");
});

}  // namespace
}  // namespace quorlen
