#pragma once

#include <vector>

#include "platform/engine/scene_object.h"
#include "platform/particles/particle_system.h"

// Behaviours that effect templates put on their particle systems.
namespace quorlen {

// Fits the particle systems at and below it, made for a 2:1 screen, to the screen of its first frame.
class ScaleParticles : public Behaviour {
 public:
  struct ScaleData {
    Ref<Transform> transform;
    Vector3 beginScale{1};
  };

  // They take the screen's proportions. Otherwise they shrink on a narrower screen.
  bool isFullScreen = false;
  std::vector<ScaleData> scaleDatas;

 private:
  void Created() override;
  void FirstFrame() override;
};

// Runs the particle system of its object, and those below, in real time.
class RealParticleSystem : public Behaviour {
 private:
  void Created() override { mParticle = GetComponent<ParticleSystem>(); }
  void Update() override;

  Ref<ParticleSystem> mParticle;
};

}  // namespace quorlen
