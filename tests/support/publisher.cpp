/*
 * Prepares a content folder and a key pair in a scratch folder, then runs the pack tool on them to
 * build an app or a web root. The constructor makes the keys, which the later commands read from
 * that same folder. Each command is a process of its own that is waited for.
 */
#include "support/publisher.h"

#include <fmt/core.h>

#include <filesystem>
#include <random>

#include "platform/base/errors.h"
#include "platform/base/files.h"
#include "platform/base/text.h"
#include "support/process.h"

namespace quorlen {

Publisher::Publisher(std::string_view bundles) {
  // Goes first because it makes the content folder, which the copy below needs as its parent.
  Write("package.json", fmt::format(R"({{"bundles": {}}})", bundles));
  std::filesystem::copy(SourcePath("sample/Resources"), _folder.Path("content/Resources"),
                        std::filesystem::copy_options::recursive);
  // Written after the copy, so that this scene replaces one of the same name.
  Write("Resources/Main.scene", R"({"objects": [{"name": "App", "components": {"AppStartup": {}}}]})");
  Pack({"keys", "--out", _folder.Path()});
}

void Publisher::Write(std::string_view file, std::string_view bytes) const {
  _folder.Write(JoinPath("content", file), bytes);
}

void Publisher::PackApp(const std::string& folder, const std::string& version) const {
  Pack({"app", "--content", _folder.Path("content"), "--public-key", _folder.Path("public.key"), "--version", version,
        "--out", folder});
}

void Publisher::Publish(const std::string& version) const {
  Pack({"host", "--content", _folder.Path("content"), "--private-key", _folder.Path("private.key"), "--version",
        version, "--out", WebRoot()});
}

std::string Publisher::WebRoot(std::string_view relative) const { return _folder.Path(JoinPath("web", relative)); }

std::string Publisher::PublicKey() const { return std::string(Trim(ReadFile(_folder.Path("public.key")))); }

void Publisher::Pack(std::vector<std::string> arguments) const {
  arguments.insert(arguments.begin(), BuildPath("quorlen-pack"));
  Process pack(arguments);
  // A failed run is raised with what the tool wrote to its error stream.
  if (pack.Wait() != 0) throw Error(pack.Errors());
}

std::string Noise(size_t size, unsigned seed) {
  std::mt19937 random(seed);
  std::string bytes(size, '\0');
  // Keeps the low 8 bits of each number, so the same seed and size give the same bytes.
  for (char& byte : bytes) byte = static_cast<char>(random());
  return bytes;
}

}  // namespace quorlen
