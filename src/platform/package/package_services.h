#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "platform/base/stream.h"

// What a package asks of the game, always on the main thread.
namespace quorlen {

struct DecryptFileInfo {
  std::string BundleName;
  std::string FilePath;
};

// Undoes the scrambling of bundle files.
class IDecryptionServices {
 public:
  virtual ~IDecryptionServices() = default;

  // Where the bundle begins in a file of the offset form.
  virtual uint64_t LoadFromFileOffset(const DecryptFileInfo& file) = 0;
  // The bundle in a file of the stream form, and the size of the blocks to read it in.
  virtual std::shared_ptr<Stream> LoadFromStream(const DecryptFileInfo& file) = 0;
  virtual uint32_t GetManagedReadBufferSize() = 0;
  // The bundle in the bytes of such a file. The package reads a file once, checks those bytes and opens them, never the
  // file again, which may have changed in the meantime.
  virtual std::string UnscrambleStream(const DecryptFileInfo& file, std::string bytes) = 0;
};

class IQueryServices {
 public:
  virtual ~IQueryServices() = default;

  // Whether the app carries that file in the package's built-in folder.
  virtual bool QueryStreamingAssets(const std::string& fileName) = 0;
};

}  // namespace quorlen
