#pragma once

#include "platform/toolkit/canvas.h"

namespace quorlen {

// Cuts the graphics below its object to its rectangle, and to the visible pixels of its object's graphic if there is
// one. The pointer reaches them inside the rectangle only. A canvas that overrides sorting escapes it.
class Mask : public UIBehaviour {
 public:
  bool ShowsMaskGraphic() const { return _showsGraphic; }
  void SetShowsMaskGraphic(bool shows);

 protected:
  void Enabled() override { Canvas::MarkContentsChanged(GetTransform()); }
  void Disabled() override { Canvas::MarkContentsChanged(GetTransform()); }
  void RectChanged() override { Moved(); }
  void Moved() override;

 private:
  friend class CanvasContents;

  Ref<Canvas> _drawnBy;
  bool _showsGraphic = true;
};

}  // namespace quorlen
