#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "support/paths.h"

namespace quorlen {

// A scratch content folder with the sample's packaged resources, a key pair, and a web root; packed by quorlen-pack.
class Publisher {
 public:
  // `bundles` is the list of that name in package.json.
  explicit Publisher(std::string_view bundles = "[]");

  // By path in the content folder.
  void Write(std::string_view file, std::string_view bytes) const;
  void PackApp(const std::string& folder, const std::string& version = "1.0.0") const;
  void Publish(const std::string& version) const;

  std::string WebRoot(std::string_view relative = "") const;
  std::string PublicKey() const;

 private:
  void Pack(std::vector<std::string> arguments) const;

  ScratchFolder _folder;
};

// Bytes that do not compress; the same for the same seed.
std::string Noise(size_t size, unsigned seed);

}  // namespace quorlen
