#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace quorlen {

// Makes texts fit for the log that may hold the player's keys, in whatever form a frame or a script gives them: as
// they are, or behind up to eight layers of escapes, mixed as they come: percent-encoding in either case ("%2B" and
// "%u002B"), JSON and C escapes ("\u002B", with surrogate pairs, "\x2B" and "\/"), and numeric HTML character
// references of any number of digits ("&#43;", "&#x2b;"). A "+" may stand for a blank, and a blank for a "+". In a JSON
// text, the value of a member whose name holds "key" is masked too.
class KeyMask {
 public:
  // Empty keys are left out: they match nothing.
  explicit KeyMask(std::vector<std::string> keys);

  // `text` itself when it holds no key; otherwise its decoded form with every key masked.
  std::string operator()(std::string_view text) const;
  // The same, cut to its first `limit` bytes. Of a long text only a bounded start is read: what that cannot tell, a
  // key or its escapes reaching past it, is masked, so that a text much longer than `limit` may be shown decoded.
  std::string operator()(std::string_view text, size_t limit) const;

 private:
  struct Masked;

  // `exact` is where `text` stops being known, the rest of it cut off or told wrongly, or none for a whole text.
  Masked Mask(std::string_view text, size_t exact, int decodings) const;
  Masked MaskLiteral(std::string_view text, size_t exact) const;
  // None for a text that is not JSON.
  std::optional<Masked> MaskJson(std::string_view text, size_t exact, int decodings) const;

  std::vector<std::string> _keys;
};

}  // namespace quorlen
