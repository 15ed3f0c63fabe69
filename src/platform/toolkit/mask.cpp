/*
 * Reports a mask's changes to the canvas in `_drawnBy`, if set: the graphic's visibility as order,
 * movement as look.
 */
#include "platform/toolkit/mask.h"

#include "platform/toolkit/canvas_contents.h"

namespace quorlen {

void Mask::SetShowsMaskGraphic(bool shows) {
  _showsGraphic = shows;
  if (_drawnBy) _drawnBy->_contents->MarkOrderChanged();
}

void Mask::Moved() {
  if (_drawnBy) _drawnBy->_contents->MarkLookChanged();
}

}  // namespace quorlen
