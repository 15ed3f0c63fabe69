#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace quorlen {

// Makes texts fit for the log that may hold the player's keys, in whatever form a frame or a script gives them:
// as they are, percent-encoded in either case, behind JSON, C or HTML escapes, or as the value of a JSON member whose
// name holds "key".
class KeyMask {
 public:
  // Empty keys are left out: they match nothing.
  explicit KeyMask(std::vector<std::string> keys);

  // `text` itself when it holds no key; otherwise its decoded form with every key masked.
  std::string operator()(std::string_view text) const;
  // The same, cut to its first `limit` bytes.
  std::string operator()(std::string_view text, size_t limit) const;

 private:
  // Replaces the literal keys; tells whether there was one.
  bool MaskLiteral(std::string& text) const;
  // Of a JSON text: whether it held a key, and then its masked form in `masked`. None for a text that is not JSON.
  std::optional<bool> MaskJson(std::string_view text, std::string& masked) const;

  std::vector<std::string> _keys;
};

}  // namespace quorlen
