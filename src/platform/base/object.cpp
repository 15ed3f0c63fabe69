#include "platform/base/object.h"

#include <vector>

#include "platform/base/errors.h"
#include "platform/base/log.h"

namespace quorlen {
namespace {

int madeCount = 0;
int liveCount = 0;
std::vector<Ref<Object>> pending;
std::vector<Object*> dead;

}  // namespace

Object::Object() : _lifeline(new Lifeline{this}), _instanceId(++madeCount) { ++liveCount; }

Object::~Object() {
  // Only a constructor that throws ends an object without `Die`.
  if (IsAlive()) --liveCount;
  _lifeline->object = nullptr;
  _lifeline->Release();
}

void Object::Destroy() { pending.emplace_back(this); }

void Object::DestroyImmediate() { Die(); }

bool Object::BeginDying() {
  if (IsDying()) return false;
  _stage = Stage::Dying;
  return true;
}

void Object::Die() {
  if (!IsAlive()) return;
  _stage = Stage::Dead;
  _lifeline->object = nullptr;
  --liveCount;
  dead.push_back(this);
}

void Object::Succeed(Object& old) {
  std::swap(_lifeline, old._lifeline);
  std::swap(_instanceId, old._instanceId);
  _lifeline->object = this;
  old.Die();
}

int Object::LiveCount() { return liveCount; }

int Object::MadeCount() { return madeCount; }

void Object::DestroyPending() {
  // A destruction may ask for others. Those are followed only so far, or one that always does would hold the frame.
  constexpr int kMaxRounds = 16;
  for (int round = 0; round < kMaxRounds && !pending.empty(); ++round) {
    for (const Ref<Object>& object : std::exchange(pending, {})) {
      if (object) LogErrors([&] { object->DestroyImmediate(); });
    }
  }
}

void Object::FreeDead() {
  for (size_t i = 0; i < dead.size(); ++i) delete dead[i];
  dead.clear();
}

void ThrowMissingObject(bool destroyed) {
  if (destroyed) throw InvalidOperationError("the object has been destroyed");
  throw MissingArgumentError("an object is needed, but there is none");
}

}  // namespace quorlen
