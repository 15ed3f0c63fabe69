#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace quorlen {

// Fetches missing bundles while the player plays. It reports nothing, and a failure just ends it.
class BackgroundDownload {
 public:
  using Tags = std::optional<std::vector<std::string>>;

  static std::shared_ptr<BackgroundDownload> Instance();

  // The bundles with any of the tags first, and then all others.
  void Download(Tags tags) const;
  void DownloadThread(const Tags&) const {}
};

}  // namespace quorlen
