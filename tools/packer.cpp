/*
 * Packs a content folder into bundles, for an app's built-in files or for a host's web root.
 * WriteApp and WriteHost both go through WriteBundles, which finds each bundle's dependencies,
 * packs, scrambles and hashes it, and returns a manifest of them all. WriteApp stores that
 * manifest unsigned and WriteHost signs it. Both check their key before they write or remove
 * anything, and write the manifest after the bundles it lists.
 */
#include "packer.h"

#include <fmt/core.h>
#include <sys/stat.h>

#include <filesystem>
#include <map>
#include <set>

#include "platform/base/files.h"
#include "platform/base/text.h"
#include "platform/package/bundle.h"
#include "platform/package/bundle_cache.h"
#include "platform/package/integrity.h"
#include "platform/reflect/saved.h"

namespace quorlen {
namespace {

namespace fs = std::filesystem;

constexpr const char* kSettingsFile = "PacketLoadSetting.asset";
constexpr const char* kPublicKeyField = "ManifestPublicKey";

// Collects the text values at any depth. Member names are not collected, and numbers and the like
// are passed over.
void GatherTexts(const Json& json, std::vector<std::string>& texts) {
  if (json.Is(Json::Kind::Text)) {
    texts.push_back(json.AsText());
  } else if (json.Is(Json::Kind::Array)) {
    for (const Json& item : json.AsArray()) GatherTexts(item, texts);
  } else if (json.Is(Json::Kind::Object)) {
    for (const auto& [name, value] : json.AsMembers()) GatherTexts(value, texts);
  }
}

// Every format that refers to other files is a JSON object, and does so by a text that is their location.
std::vector<std::string> PossibleReferences(std::string_view file) {
  std::vector<std::string> texts;
  try {
    if (Trim(file).starts_with('{')) GatherTexts(Json::Parse(file), texts);
  } catch (const FormatError&) {
    // It only began like JSON.
  }
  // What follows "#" is not part of a file's location: "a/b#c" becomes "a/b". Texts that are no
  // location at all stay in the list, and WriteBundles drops them when its lookup finds no bundle.
  for (std::string& text : texts) text = Split(text, '#').front();
  return texts;
}

}  // namespace

void Packer::MakeKeys(const std::string& folder) {
  const std::string path = JoinPath(folder, "private.key"), key = Ed25519::NewPrivateKey();
  if (fs::exists(path)) throw IoError(path + " exists; installed apps accept no other key");
  // The private key is written last, and its presence is what blocks a second run, so a run that
  // fails here can simply be repeated.
  WriteFileSafely(JoinPath(folder, "public.key"), Ed25519::PublicKeyOf(key) + '\n');
  // With this mask the file is created without access for group or others, so there is no moment
  // at which they could open it.
  const mode_t mask = umask(0077);
  WriteFileSafely(path, key + '\n');
  umask(mask);
}

// Members are initialized in the order of their declaration, so _project must stay declared before
// _version, which reads it.
Packer::Packer(const std::string& contentFolder, const std::optional<std::string>& version)
    : _contentFolder(contentFolder), _project(contentFolder), _version(version.value_or(_project.Version())) {
  Manifest::RequireName(_version);
  if (_project.Bundles().empty())
    throw IoError(fmt::format("there are no files in {}", JoinPath(contentFolder, "Assets")));
}

void Packer::WriteApp(const std::string& folder, const std::string& publicKey) {
  Ed25519::RequireKey(publicKey);
  Json::Members settings = ReadSettings().AsMembers();
  // Any key already in the settings is removed first, so the field appears once, with the given
  // key.
  std::erase_if(settings, [](const auto& member) { return member.first == kPublicKeyField; });
  settings.emplace_back(kPublicKeyField, publicKey);

  const fs::path resources = fs::path(folder) / "resources", content = fs::path(folder) / Manifest::kBuiltInFolder;
  // The empty part adds a closing slash, so whole folder names are compared: "/x/resources/" lies
  // in "/x/resources", but "/x/resources2/" does not.
  const fs::path source = fs::canonical(_contentFolder) / "";
  for (const fs::path& replaced : {resources, content}) {
    if (source.string().starts_with(fs::weakly_canonical(replaced).string() + '/')) {
      throw ArgumentError(fmt::format("{} would be replaced, and the content lies in it", replaced.string()));
    }
  }
  fs::remove_all(resources);
  fs::remove_all(content);
  fs::create_directories(resources);
  fs::copy(source / "Resources", resources, fs::copy_options::recursive);
  // This must follow the copy, which brings over the original settings file that this one
  // replaces.
  WriteFileSafely(resources / kSettingsFile, Json(std::move(settings)).Dump(true) + '\n');
  WriteFileSafely(content / Manifest::BuiltInFileName(_project.Package()), WriteBundles(content, true).Dump());
}

void Packer::WriteHost(const std::string& folder, const std::string& privateKey) {
  Ed25519::RequireKey(privateKey);
  const fs::path assets = fs::path(folder) / Manifest::kHostFolder;
  const Manifest manifest = WriteBundles(assets, false);
  WriteFileSafely(assets / Manifest::FileName(manifest.Package(), _version), manifest.DumpSigned(privateKey));
  // The version file comes last, so the version it names already has its manifest and bundles in
  // place.
  WriteFileSafely(assets / Manifest::VersionFileName(manifest.Package()), _version + '\n');
}

Manifest Packer::WriteBundles(const std::string& folder, bool onlyBuiltIn) {
  std::vector<BundleInfo> bundles = _project.Bundles();
  // The plan has no dependencies yet and serves only to look up which bundle holds a location. The
  // manifest that is returned can be built only after the loop has filled them in.
  const Manifest plan(_project.Package(), _version, bundles);
  for (BundleInfo& bundle : bundles) {
    std::map<std::string, std::string> files;
    std::set<std::string> dependencies;
    for (const std::string& location : bundle.locations) {
      for (const std::string& reference : PossibleReferences(files[location] = _project.Read(location))) {
        if (const BundleInfo* other = plan.BundleOf(reference)) dependencies.insert(other->name);
      }
    }
    // Files often refer to others in their own bundle, which is no dependency. The set also drops
    // repeats and gives a sorted, repeatable order.
    dependencies.erase(bundle.name);
    bundle.dependencies.assign(dependencies.begin(), dependencies.end());

    const std::string bytes = Scramble(Bundle::Pack(files), bundle.scrambling);
    // Hash and size are those of the scrambled bytes, as they lie on disk.
    bundle.sha256 = Sha256::Of(bytes);
    bundle.size = std::ssize(bytes);
    const std::string path = JoinPath(folder, bundle.FileName());
    // With onlyBuiltIn, the other bundles are still packed and listed in the manifest, but not
    // written. A file that is already intact is left alone.
    if ((!onlyBuiltIn || _project.IsBuiltIn(bundle)) && !ReadIntact(bundle, path)) WriteFileSafely(path, bytes);
  }
  return {_project.Package(), _version, std::move(bundles)};
}

std::string Packer::Scramble(std::string bytes, Scrambling scrambling) const {
  if (scrambling == Scrambling::Offset) bytes.insert(0, Bundle::kScrambleOffset, '\0');
  if (scrambling == Scrambling::Stream) {
    const auto key =
        At("the settings' BundleKey", [&] { return saved::LoadInteger(ReadSettings().At("BundleKey"), 0, 255); });
    // XOR with the same byte undoes itself: with key 15, 65 becomes 78, and 78 becomes 65 again.
    // The range of 0 to 255 keeps the key within one byte.
    for (char& byte : bytes) byte = static_cast<char>(byte ^ key);
  }
  return bytes;
}

Json Packer::ReadSettings() const {
  const std::string path = fs::path(_contentFolder) / "Resources" / kSettingsFile, text = ReadFile(path);
  return At(path, [&] { return Json::Parse(text); });
}

}  // namespace quorlen
