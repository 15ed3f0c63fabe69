/*
 * Reads, checks, indexes and writes the list of a package's bundles. Parse and ParseSigned both
 * end in the constructor, which refuses duplicate names, duplicate locations and unknown
 * dependencies, so that BundleOf and WithDependencies can rely on the indexes. Those hold places
 * in `_bundles` rather than pointers, and so stay right when a manifest is copied. Dump writes the
 * fields that ParseBundle reads, and the two must change together.
 */
#include "platform/package/manifest.h"

#include <fmt/core.h>

#include <algorithm>

#include "platform/base/errors.h"
#include "platform/base/json.h"
#include "platform/base/text.h"
#include "platform/package/integrity.h"

namespace quorlen {
namespace {

// In the order of the Scrambling enumerators: ParseScrambling casts a place in this array to the
// enum, and Dump uses the enum as a place.
constexpr const char* kScramblingNames[] = {"none", "offset", "stream"};
constexpr int64_t kMaxBundleSize = int64_t{1} << 32;

Json ArrayOf(const std::vector<std::string>& texts) { return Json::Array(texts.begin(), texts.end()); }

BundleInfo ParseBundle(const Json& json) {
  BundleInfo bundle{.name = json.At("name").AsText(),
                    .sha256 = json.At("sha256").AsText(),
                    .size = json.At("size").AsInteger(),
                    .scrambling = ParseScrambling(json.At("scrambling").AsText()),
                    .tags = TextsOf(json.At("tags")),
                    .dependencies = TextsOf(json.At("dependencies")),
                    .locations = TextsOf(json.At("locations"))};
  // A size of exactly 4,294,967,296 bytes still passes; zero does not.
  if (!Sha256::IsDigest(bundle.sha256) || bundle.size <= 0 || bundle.size > kMaxBundleSize) {
    throw FormatError(fmt::format("the bundle {} has a bad digest or size", bundle.name));
  }
  return bundle;
}

}  // namespace

Scrambling ParseScrambling(std::string_view name) {
  // The match is exact, so "Offset" is refused. The distance from the start is the enumerator's
  // value: "stream" is at place 2, which is Scrambling::Stream.
  const auto found = std::ranges::find(kScramblingNames, name);
  if (found == std::end(kScramblingNames)) throw FormatError(fmt::format("there is no scrambling \"{}\"", name));
  return static_cast<Scrambling>(found - kScramblingNames);
}

std::vector<std::string> TextsOf(const Json& array) {
  std::vector<std::string> texts;
  for (const Json& item : array.AsArray()) texts.push_back(item.AsText());
  return texts;
}

bool BundleInfo::HasTag(std::string_view tag) const { return std::ranges::find(tags, tag) != tags.end(); }

std::string Manifest::VersionFileName(std::string_view package) { return fmt::format("{}.version", package); }

std::string Manifest::FileName(std::string_view package, std::string_view version) {
  // Checked before the version becomes part of a file name. "Main" and "1.0.0" give
  // "Main_1.0.0.manifest".
  RequireName(version);
  return fmt::format("{}_{}.manifest", package, version);
}

std::string Manifest::BuiltInFileName(std::string_view package) { return fmt::format("{}.manifest", package); }

void Manifest::RequireName(std::string_view text) {
  constexpr std::string_view kAllowed = "abcdefghijklmnopqrstuvwxyz0123456789._-";
  // Lowered for the comparison only, so capitals are allowed and kept. A text of 64 characters
  // passes and one of 65 does not.
  if (text.empty() || text.size() > 64 || ToLower(text).find_first_not_of(kAllowed) != text.npos) {
    throw FormatError("a package's name or version must be 1 to 64 letters, digits, dots, dashes and underscores");
  }
}

Manifest::Manifest(std::string package, std::string version, std::vector<BundleInfo> bundles)
    : _package(std::move(package)), _version(std::move(version)), _bundles(std::move(bundles)) {
  // Checks the members, since the parameters have been moved from.
  RequireName(_package);
  RequireName(_version);
  const auto index = [](auto& map, const std::string& key, size_t place) {
    if (!map.emplace(key, place).second) throw FormatError(fmt::format("{} is listed twice", key));
  };
  for (size_t place = 0; place < _bundles.size(); ++place) {
    index(_byName, _bundles[place].name, place);
    // Lowered to match BundleOf, so "Assets/A.png" and "assets/a.png" count as one location listed
    // twice, whether in one bundle or in two. Names are indexed as they are.
    for (const std::string& location : _bundles[place].locations) index(_byLocation, ToLower(location), place);
  }
  // A second pass, after every name is indexed, so that a bundle may depend on one listed later.
  for (const BundleInfo& bundle : _bundles) {
    for (const std::string& name : bundle.dependencies) {
      if (!_byName.contains(name))
        throw FormatError(fmt::format("{} needs {}, which is not listed", bundle.name, name));
    }
  }
}

Manifest Manifest::Parse(std::string_view text) {
  const Json json = Json::Parse(text);
  std::vector<BundleInfo> bundles;
  for (const Json& bundle : json.At("bundles").AsArray()) bundles.push_back(ParseBundle(bundle));
  return {json.At("package").AsText(), json.At("version").AsText(), std::move(bundles)};
}

Manifest Manifest::ParseSigned(std::string_view text, std::string_view publicKey) {
  const size_t lineEnd = text.find('\n');
  // What is verified is everything after the first line break, byte for byte, and Parse gets the
  // same text only once it has matched. A carriage return before the break would count as part of
  // the signature and make it fail.
  if (lineEnd == text.npos || !Ed25519::Verify(text.substr(lineEnd + 1), text.substr(0, lineEnd), publicKey)) {
    throw FormatError("the manifest's signature does not match the packaged key");
  }
  return Parse(text.substr(lineEnd + 1));
}

std::string Manifest::Dump() const {
  Json::Array bundles;
  for (const BundleInfo& bundle : _bundles) {
    bundles.emplace_back(Json::Members{{"name", bundle.name},
                                       {"sha256", bundle.sha256},
                                       {"size", bundle.size},
                                       {"scrambling", kScramblingNames[static_cast<int>(bundle.scrambling)]},
                                       {"tags", ArrayOf(bundle.tags)},
                                       {"dependencies", ArrayOf(bundle.dependencies)},
                                       {"locations", ArrayOf(bundle.locations)}});
  }
  return Json(Json::Members{{"package", _package}, {"version", _version}, {"bundles", std::move(bundles)}}).Dump();
}

std::string Manifest::DumpSigned(std::string_view privateKey) const {
  // Dumped once, so that the text signed is the very text that follows the signature.
  const std::string plain = Dump();
  return Ed25519::Sign(plain, privateKey) + '\n' + plain;
}

const BundleInfo* Manifest::BundleOf(std::string_view location) const {
  const auto found = _byLocation.find(ToLower(location));
  // The pointer leads into this manifest's own list and is good only as long as that is.
  return found == _byLocation.end() ? nullptr : &_bundles[found->second];
}

Manifest::Selection Manifest::WithDependencies(const Selection& bundles) const {
  Selection all;
  std::vector<bool> taken(_bundles.size());
  const auto take = [&](const std::string& name) {
    // Goes by name, so the selection may come from another copy of the manifest. A name that is
    // not listed makes `at` throw.
    const size_t place = _byName.at(name);
    if (!taken[place]) all.push_back(&_bundles[place]);
    taken[place] = true;
  };
  for (const BundleInfo* bundle : bundles) take(bundle->name);
  // `all` is both the result and the queue, and grows as it is walked, hence the index in place of
  // iterators. If A needs B and C, and B needs C, then A adds B and C, and B adds nothing, giving
  // A, B, C. Bundles that need each other end too, as each place is taken once.
  for (size_t next = 0; next < all.size(); ++next) {
    for (const std::string& name : all[next]->dependencies) take(name);
  }
  return all;
}

}  // namespace quorlen
