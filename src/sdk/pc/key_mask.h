#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace quorlen {

// Makes texts fit for the log that may hold the player's keys, in whatever form a frame or a script gives them: as
// they are, or behind up to eight layers of escapes, mixed as they come: percent-encoding in either case ("%2B" and
// "%u002B"), JSON and C escapes ("\u002B", with surrogate pairs, "\U0000002B", "\x2B", octal "\53" and "\/"), Lua's
// decimal ones ("\43"), and numeric HTML character references of any number of digits ("&#43;", "&#x2b;"). A backslash
// and digits is read both ways in every layer, and in the layer that writes a key, escape by escape either way. A "+"
// may stand for a blank, and a blank for a "+". In a JSON text, the value of a member whose name holds "key" is masked
// too.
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
  // the rest of it cut off or told wrongly, or none for a whole text. `isLayer`: `text` is itself a layer undone.
  // `searched`: runs of `text` copied from the layer before, whose keys were noted there; `isSearched`: all of them
  // were, in every reading of that layer.
  void Mask(std::string_view text, const Sources& sources, size_t exact, int decodings, Findings& findings,
            bool isLayer = false, std::span<const std::pair<size_t, size_t>> searched = {},
            bool isSearched = false) const;
  // False for a text that is not JSON.
  bool MaskJson(std::string_view text, const Sources& sources, size_t exact, int decodings, Findings& findings) const;
  // Keys that one layer of escapes undone makes of `text`, each backslash and digits read as octal or as decimal,
  // escape by escape: a match is followed through every way of reading, a few at once.
  void FindMixedKeys(std::string_view text, const Sources& sources, size_t exact, Findings& findings,
                     std::span<const std::pair<size_t, size_t>> searched) const;
  // `searched`: runs of `text`, in order, whose own keys were noted already.
  void FindKeys(std::string_view text, const Sources& sources, size_t exact, Findings& findings,
                std::span<const std::pair<size_t, size_t>> searched = {}) const;

  std::vector<Key> _keys;
  size_t _longest = 1;
};

}  // namespace quorlen
