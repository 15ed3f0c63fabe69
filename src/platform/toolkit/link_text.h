#pragma once

#include <string>
#include <vector>

#include "platform/base/event.h"
#include "platform/toolkit/event_handlers.h"
#include "platform/toolkit/text.h"

namespace quorlen {

// A rich-text label with links: "<link=1>the link's text</link>".
class LinkText final : public Text, public IPointerClickHandler {
 public:
  Color LinkColor() const { return _linkColor; }
  void SetLinkColor(Color color) { SetContent(_linkColor, color); }

  void OnPointerClick(PointerEventData& data) override;

  // With the link's text and id.
  Event<const std::string&, int> onLinkClick;

 private:
  struct Link {
    int id;
    std::string text;
    size_t offset;  // of `text` in what is shown
  };

  std::string ShownText() override;
  void Destroyed() override { onLinkClick.Clear(); }

  Color _linkColor{0.35f, 0.65f, 1};
  std::vector<Link> _links;
};

}  // namespace quorlen
