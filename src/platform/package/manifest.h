#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace quorlen {

class Json;

// How a bundle's file differs from the bundle: not at all, by a prefix, or by a key combined with every byte.
enum class Scrambling { None, Offset, Stream };

// From "none", "offset" or "stream".
Scrambling ParseScrambling(std::string_view name);
std::vector<std::string> TextsOf(const Json& array);

// What a manifest says of one bundle. The digest and the size are those of its file.
struct BundleInfo {
  // Made of the digest alone, so that no name from a manifest ever becomes a path.
  std::string FileName() const { return sha256 + ".bundle"; }
  bool HasTag(std::string_view tag) const;

  std::string name;
  std::string sha256;
  int64_t size = 0;
  Scrambling scrambling = Scrambling::None;
  std::vector<std::string> tags;
  // The names of the bundles that its files refer to.
  std::vector<std::string> dependencies;
  std::vector<std::string> locations;
};

// One version of a package: its bundles, and what is in them. What is malformed raises a format error.
class Manifest {
 public:
  using Selection = std::vector<const BundleInfo*>;

  // Where a host and an app keep a package's files.
  static constexpr std::string_view kHostFolder = "assets", kBuiltInFolder = "content";
  static std::string VersionFileName(std::string_view package);
  static std::string FileName(std::string_view package, std::string_view version);
  static std::string BuiltInFileName(std::string_view package);
  // Raises unless the text is fit to be a package's name or version: letters, digits, ".", "_" and "-".
  static void RequireName(std::string_view text);

  Manifest() = default;
  Manifest(std::string package, std::string version, std::vector<BundleInfo> bundles);

  // The plain form is JSON. The signed form is a line with the signature of the plain form, and then that.
  static Manifest Parse(std::string_view text);
  static Manifest ParseSigned(std::string_view text, std::string_view publicKey);
  std::string Dump() const;
  std::string DumpSigned(std::string_view privateKey) const;

  const std::string& Package() const { return _package; }
  const std::string& Version() const { return _version; }
  const std::vector<BundleInfo>& Bundles() const { return _bundles; }
  // Null when none holds the location. Case does not matter.
  const BundleInfo* BundleOf(std::string_view location) const;
  // Those bundles and all that they depend on, each once.
  Selection WithDependencies(const Selection& bundles) const;

 private:
  std::string _package, _version;
  std::vector<BundleInfo> _bundles;
  std::unordered_map<std::string, size_t> _byName, _byLocation;
};

}  // namespace quorlen
