#pragma once

#include "platform/toolkit/link_text.h"

namespace quorlen {

// The consent panel. Link 1 of its text opens the user agreement, and link 2 the privacy policy.
class Privacy final : public Behaviour {
 public:
  void OnClickOpenURLYonghu() const;
  void OnClickOpenYinsi() const;
  // Switches the panel off, and sets the preference "Privacy" to 1.
  void OnClickAgree();
  // Quits.
  void OnClickNo() const;

  Ref<LinkText> lineText;

 private:
  void Created() override;
  void Destroyed() override { _linkClicks.Reset(); }
  void OnClick(int id) const;

  Subscription _linkClicks;
};

}  // namespace quorlen
