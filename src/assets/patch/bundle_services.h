#pragma once

#include <string>

#include "platform/package/package_services.h"

// What the start flow gives the asset package to find and open bundle files.
namespace quorlen {

// A file whose every byte is combined with `KEY`. `Read` undoes that.
class BundleStream final : public FileStream {
 public:
  // The packaged settings' `BundleKey`.
  static unsigned char KEY();
  // Undoes it, or does it, in place.
  static void Combine(std::span<char> bytes, unsigned char key = KEY());

  using FileStream::FileStream;

  size_t Read(std::span<char> block) override;

 private:
  const unsigned char _key = KEY();
};

class GameDecryptionServices final : public IDecryptionServices {
 public:
  uint64_t LoadFromFileOffset(const DecryptFileInfo& file) override;
  // Always raises.
  std::string LoadFromMemory(const DecryptFileInfo& file);
  std::shared_ptr<Stream> LoadFromStream(const DecryptFileInfo& file) override;
  uint32_t GetManagedReadBufferSize() override { return 1024; }
  std::string UnscrambleStream(const DecryptFileInfo& file, std::string bytes) override;
};

class GameQueryServices final : public IQueryServices {
 public:
  bool QueryStreamingAssets(const std::string& fileName) override;
};

class StreamingAssetsHelper {
 public:
  // Whether the app folder has that file. Each path is looked up once.
  static bool FileExists(const std::string& filePath);
};

}  // namespace quorlen
