/*
 * Counts what the engine itself allocates while it draws 100 objects with three renderers each,
 * where the target is none at all.
 */
#include "bench.h"
#include "platform/render/display.h"
#include "platform/render/renderer.h"
#include "support/game.h"

namespace quorlen::bench {
namespace {

const Benchmark kDrawing("drawing", [] {
  Game game;
  Display::Open(true);
  game.Spawn(
      R"({"name": "camera", "components": {"Camera": {}, "Skybox": {"material": {"shader": "Skybox/Panoramic"}}}})");
  for (int i = 0; i < 100; ++i) {
    const Ref<SceneObject> object = SceneObject::Create();
    object->GetTransform().SetPosition({i % 10, i / 10, 30});
    object->AddComponent<MeshRenderer>();
    object->AddComponent<LineRenderer>();
    object->AddComponent<SpriteRenderer>()->sprite = Texture::White().AsSprite();
  }
  // Ten frames pass uncounted, so that what the first draws allocate once stays out of the figure.
  game.Frames(10);
  AtMost("allocations outside the driver in 100 frames of 300 renderers", OwnAllocations([&] { game.Frames(100); }), 0);
});

}  // namespace
}  // namespace quorlen::bench
