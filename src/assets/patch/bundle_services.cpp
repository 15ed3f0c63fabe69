/*
 * Lets the asset package read scrambled bundles and ask which files ship with the app. Streams and
 * whole byte strings both go through `Combine`, so they must share one key, and file queries end
 * in a cached disk lookup.
 */
#include "assets/patch/bundle_services.h"

#include <filesystem>
#include <unordered_map>

#include "core/app/packet_load_setting.h"
#include "platform/engine/application.h"
#include "platform/package/bundle.h"
#include "platform/package/manifest.h"

namespace quorlen {

unsigned char BundleStream::KEY() { return PacketLoadSetting::Packaged().BundleKey; }

// XOR with the same key is its own inverse: with key 0x5A, 0x41 becomes 0x1B, and 0x1B becomes
// 0x41 again.
void BundleStream::Combine(std::span<char> bytes, unsigned char key) {
  for (char& byte : bytes) byte = static_cast<char>(byte ^ key);
}

size_t BundleStream::Read(std::span<char> block) {
  const size_t count = FileStream::Read(block);
  // Only the bytes just read are combined, as a short read leaves the rest of the block unfilled.
  Combine(block.first(count), _key);
  return count;
}

uint64_t GameDecryptionServices::LoadFromFileOffset(const DecryptFileInfo&) { return Bundle::kScrambleOffset; }

std::string GameDecryptionServices::LoadFromMemory(const DecryptFileInfo&) { throw NotImplementedError(); }

std::shared_ptr<Stream> GameDecryptionServices::LoadFromStream(const DecryptFileInfo& file) {
  return std::make_shared<BundleStream>(file.FilePath, FileMode::Open, FileAccess::Read);
}

std::string GameDecryptionServices::UnscrambleStream(const DecryptFileInfo&, std::string bytes) {
  BundleStream::Combine(bytes);
  return bytes;
}

bool GameQueryServices::QueryStreamingAssets(const std::string& fileName) {
  return StreamingAssetsHelper::FileExists(std::string(Manifest::kBuiltInFolder) + "/" + fileName);
}

bool StreamingAssetsHelper::FileExists(const std::string& filePath) {
  static std::unordered_map<std::string, bool> answers;
  // The first answer stays for the whole run, so a file added later goes unnoticed.
  const auto [answer, isNew] = answers.try_emplace(filePath);
  if (isNew) {
    const std::filesystem::path relative = std::filesystem::path(filePath).lexically_normal();
    std::error_code ignored;
    // Normalizing first brings hidden parent steps to the front: "a/../../b" becomes "../b" and is
    // refused.
    answer->second = relative.is_relative() && !relative.string().starts_with("../") &&
                     std::filesystem::is_regular_file(Application::AppFolder() / relative, ignored);
  }
  return answer->second;
}

}  // namespace quorlen
