/*
 * Provides the behaviour with which the engine tests see which life-cycle calls come, and in which
 * order, and act in the middle of one.
 */
#pragma once

#include <map>
#include <string>
#include <vector>

#include "platform/engine/asset.h"
#include "platform/engine/behaviour.h"

namespace quorlen {

// Writes each of its life-cycle calls into `calls`, as the object's name and the call's.
class Recorder : public Behaviour {
 public:
  static inline std::vector<std::string> calls;
  static std::vector<std::string> Take() { return std::exchange(calls, {}); }

  void Note(const std::string& call) {
    calls.push_back(Name() + '.' + call);
    // The call is noted before its reaction runs, so it is on the list even if the reaction throws
    // or destroys this object.
    if (const auto found = reactions.find(call); found != reactions.end()) found->second();
  }

  std::map<std::string, Action> reactions;
  Ref<Recorder> partner;
  Ref<Asset> asset;
  std::vector<Color> colors;

 private:
  // The partner's name appears only if the field was filled in before this call.
  void Created() override { Note(partner ? "Created with " + partner->Name() : "Created"); }
  void Enabled() override { Note("Enabled"); }
  void FirstFrame() override { Note("FirstFrame"); }
  void FixedUpdate() override { Note("FixedUpdate"); }
  void Update() override { Note("Update"); }
  void LateUpdate() override { Note("LateUpdate"); }
  void Disabled() override { Note("Disabled"); }
  void Destroyed() override { Note("Destroyed"); }
};

}  // namespace quorlen
