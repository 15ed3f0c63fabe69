#pragma once

#include "platform/engine/behaviour.h"
#include "platform/toolkit/text.h"

namespace quorlen {

// Gives a text element the country's font and translation, once, when it is created.
class LocalizationTag : public Behaviour {
 public:
  // Where none is set, the one on its own object.
  Ref<Text> _text;
  // Free for the scripts' use.
  bool openBestFit = true;

 protected:
  void Created() override;

 private:
  Ref<Font> _langFont;
};

}  // namespace quorlen
