/*
 * Turns link markup into coloured rich text and leads a click on a shown character back to its
 * link. `ShownText` refills `_links` while it builds the shown string, and `OnPointerClick` looks
 * characters up in them by offset, so the entries fit only the string that the last call returned.
 */
#include "platform/toolkit/link_text.h"

#include "platform/base/text.h"

namespace quorlen {

// Markup that is not a whole link is shown as it stands.
std::string LinkText::ShownText() {
  constexpr std::string_view kOpen = "<link=", kClose = "</link>";
  constexpr size_t kLongestId = 12;
  _links.clear();
  if (!SupportsRichText()) return GetText();
  const Color32 color = Color32::From(_linkColor);
  std::string shown;
  std::string_view rest = GetText();
  for (size_t open; (open = rest.find(kOpen)) != rest.npos;) {
    shown += rest.substr(0, open);
    rest.remove_prefix(open + kOpen.size());
    // The `>` must be among the first 12 characters, so an id has at most 11, as many as
    // -2147483648.
    const size_t idEnd = rest.substr(0, kLongestId).find('>');
    const std::optional<int> id = idEnd == rest.npos ? std::nullopt : TryParseInt(rest.substr(0, idEnd));
    const size_t close = id ? rest.find(kClose) : rest.npos;
    if (close == rest.npos) {
      shown += kOpen;
      // No later link would find a closing tag either. After a bad id the search goes on behind
      // the opening.
      if (id) break;
      continue;
    }
    shown += fmt::format("<color=#{:02X}{:02X}{:02X}{:02X}>", color.r, color.g, color.b, color.a);
    // A link after "Go " gets offset 20: 3 for those characters and 17 for the colour tag.
    _links.push_back({*id, std::string(rest.substr(idEnd + 1, close - idEnd - 1)), shown.size()});
    shown += _links.back().text + "</color>";
    rest.remove_prefix(close + kClose.size());
  }
  return shown.append(rest);
}

void LinkText::OnPointerClick(PointerEventData& data) {
  const std::optional<Vector2> point = GetRectTransform().ScreenToLocal(data.position, data.PressEventCamera());
  if (!point || data.button != PointerButton::Left) return;
  for (const Character& character : Characters()) {
    if (!character.box.Contains(*point)) continue;
    for (const Link& link : _links) {
      if (character.offset < link.offset || character.offset >= link.offset + link.text.size()) continue;
      // A handler may change the text, and the links with it.
      return onLinkClick.RaiseLogged(std::string(link.text), link.id);
    }
  }
}

}  // namespace quorlen
