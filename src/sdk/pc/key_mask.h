#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace quorlen {

// Makes texts fit for the log that may hold the player's keys, in whatever form a frame or a script gives them: as
// they are, or behind up to eight layers of escapes, mixed as they come: percent-encoding in either case ("%2B" and
// "%u002B"), JSON and C escapes ("\u002B", with surrogate pairs, "\U0000002B", "\x2B", octal "\53" and "\/"), Lua's
// decimal ones ("\43"), and numeric HTML character references of any number of digits ("&#43;", "&#x2b;"). A "+" may
// stand for a blank, and a blank for a "+". In a JSON text, the value of a member whose name holds "key" is masked too.
//
// The text is shown as it was given, each run of its bytes that makes a key, in any of the layers, written as "***".
// The cost is in proportion to the bytes read, whatever the keys.
class KeyMask {
 public:
  // Empty keys are left out: they match nothing.
  explicit KeyMask(std::vector<std::string> keys);

  // `text` with every key masked.
  std::string operator()(std::string_view text) const;
  // The same, cut to its first `limit` bytes. Of a long text only a bounded start is read: what that cannot tell, a
  // key or its escapes reaching past it, is masked.
  std::string operator()(std::string_view text, size_t limit) const;

 private:
  struct Key {
    std::string text;            // a "+" written as a blank
    std::vector<size_t> border;  // of each prefix, the longest proper prefix that is also its suffix
  };
  struct Sources;
  struct Findings;

  // The masked text of `text`, read as far as `read`, and cut to `limit` bytes.
  std::string Shown(std::string_view text, size_t read, size_t limit) const;
  // Notes in `findings` the bytes of the text given that make a key, in `text` or in what `decodings` layers of escapes
  // undone make of it; `sources` tells where the bytes of `text` came from. `exact` is where `text` stops being known,
  // the rest of it cut off or told wrongly, or none for a whole text. `radix` reads a backslash and digits: 8 as C
  // does, 10 as Lua does.
  void Mask(std::string_view text, const Sources& sources, size_t exact, int decodings, int radix,
            Findings& findings) const;
  // False for a text that is not JSON.
  bool MaskJson(std::string_view text, const Sources& sources, size_t exact, int decodings, int radix,
                Findings& findings) const;
  void FindKeys(std::string_view text, const Sources& sources, size_t exact, Findings& findings) const;

  std::vector<Key> _keys;
  size_t _longest = 1;
};

}  // namespace quorlen
