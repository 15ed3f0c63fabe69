/*
 * Gives a component its object's name, attaches it once and takes it off its object when it is
 * destroyed alone.
 */
#include "platform/engine/component.h"

#include "platform/base/log.h"
#include "platform/engine/scene_object.h"
#include "platform/script/script_class.h"

namespace quorlen {

const std::string& Component::Name() const { return _owner->Name(); }

void Component::SetName(std::string name) { _owner->SetName(std::move(name)); }

void Component::Attach() {
  // The flag changes before the call, so Attached cannot run twice.
  if (IsAlive() && !std::exchange(_attached, true)) LogErrors([this] { Attached(); });
}

void Component::ThrowLacking(const std::type_info& type) const {
  throw MissingArgumentError(
      fmt::format("the {} on \"{}\" needs a {} beside it", TypeName(typeid(*this)), Name(), TypeName(type)));
}

void Component::DestroyImmediate() {
  if (this == &GetTransform()) throw InvalidOperationError("a transform goes only with its object");
  if (!BeginDying()) return;
  // Runs while the owner still lists it, so a behaviour is disabled before Finish calls Destroyed.
  Refresh();
  Finish();
  std::erase(_owner->_components, this);
  Die();
}

}  // namespace quorlen
