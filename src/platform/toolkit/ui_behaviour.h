#pragma once

#include "platform/engine/behaviour.h"
#include "platform/toolkit/rect_transform.h"

namespace quorlen {

// A behaviour on a rectangle. Adding one gives its object a `RectTransform`. An override of a life-cycle call, here and
// in the classes below this one, calls its base.
class UIBehaviour : public Behaviour {
 public:
  RectTransform& GetRectTransform() const;

 protected:
  void Attached() override { GetRectTransform(); }
  // Its rectangle has a new size or pivot. Only while it is enabled.
  virtual void RectChanged() {}
  // Its place in the world has gone out of date. This may only take note.
  virtual void Moved() {}

 private:
  friend class RectTransform;
};

inline RectTransform& UIBehaviour::GetRectTransform() const {
  RectTransform* rect = RectTransform::Of(&GetTransform());
  return rect ? *rect : *Owner().AddComponent<RectTransform>();
}

}  // namespace quorlen
