/*
 * Checks the package's formats and tools without a game or a host. Digests and keys are compared
 * with published values; the manifest and the bundle are each built once in good form and then
 * spoiled piece by piece; the folder rules and the packer work on scratch folders.
 */
#include "platform/base/text.h"
#include "platform/package/bundle.h"
#include "platform/package/integrity.h"
#include "platform/package/project.h"
#include "support/game_test.h"
#include "support/process.h"

namespace quorlen {
namespace {

TEST(Integrity, AgreesWithPublishedVectors) {
  EXPECT_EQ(Sha256::Of("abc"), "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad");
  // RFC 8032, test 1.
  EXPECT_EQ(Ed25519::PublicKeyOf("9d61b19deffd5a60ba844af492ec2cc44449c5697b326919703bac031cae7f60"),
            "d75a980182b10ab7d54bfed3c964073a0ee172f3daa62325af021a68f707511a");
}

// Starts from a manifest that parses and replaces one piece at a time, so each error can come only
// from that piece.
TEST(ManifestFormat, RefusesWhatCouldMislead) {
  const std::string digest(64, 'a');
  const std::string good =
      Manifest("P", "1.0", {{.name = "a", .sha256 = digest, .size = 5, .dependencies = {"a"}, .locations = {"x", "y"}}})
          .Dump();
  EXPECT_EQ(Manifest::Parse(good).BundleOf("X")->size, 5);
  // The bad digest keeps its 64 characters, so its length alone does not betray it. "X" counts as
  // a second "x", because locations are compared without regard to case.
  const struct {
    std::string from, to, error;
  } cases[] = {{digest, "../" + digest.substr(3), "bad digest"},
               {":5", ":-5", "bad digest or size"},
               {"1.0", "../1", "name or version"},
               {R"(["a"])", R"(["b"])", "not listed"},
               {R"("y")", R"("X")", "twice"},
               {"none", "rot13", "no scrambling"}};
  for (const auto& c : cases)
    EXPECT_THAT(ErrorOf([&] { Manifest::Parse(ReplaceAll(good, c.from, c.to)); }), HasSubstr(c.error));
}

TEST(BundleFormat, DamageAnywhereIsAnErrorAndNeverACrash) {
  const std::string good = Bundle::Pack({{"A", std::string(500, 'a')}, {"empty", ""}});
  EXPECT_EQ(Bundle(good).Read("a"), std::string(500, 'a'));
  EXPECT_EQ(Bundle(good).Read("empty"), "");
  for (size_t place = 0; place < good.size(); ++place) {
    // Cut short anywhere, the bundle must be refused, even when the file asked for is empty and
    // needs no bytes.
    EXPECT_THROW(Bundle(good.substr(0, place)).Read("empty"), Error);
    std::string flipped = good;
    flipped[place] ^= 0x80;
    // The outcome is not checked, as long as the read ends in a result or an error and not in a
    // crash.
    ErrorOf([&] { Bundle(flipped).Read("a"); });
  }
}

// art/ is split, so sky/ gets a bundle of its own with the tag of art/, while ui/ has its own rule
// and keeps x/ inside. "artless" only begins like "art" and falls under no rule, as does "top".
TEST(ProjectRules, TheInnermostFolderDecidesAndNoFileIsLeftOut) {
  const ScratchFolder folder;
  for (const char* file : {"top", "art/a", "art/sky/b", "art/ui/x/c", "artless/d/e"})
    folder.Write(JoinPath("Assets", file), "");
  folder.Write("package.json", R"({"bundles": [{"folder": "Assets/art/ui", "tags": ["u"]},
                                               {"folder": "Assets/art", "tags": ["a"], "split": true}]})");
  std::vector<std::string> bundles;
  for (const BundleInfo& bundle : Project(folder.Path()).Bundles())
    bundles.push_back(bundle.name + (bundle.tags.empty() ? "" : " " + bundle.tags[0]));
  EXPECT_THAT(bundles, ElementsAre("Assets/art a", "Assets/art/sky a", "Assets/art/ui u", "Assets/artless", "Assets"));

  folder.Write("package.json", R"({"bundles": [{"folder": "Assets", "tag": []}]})");
  // A misspelt field is an error, not a rule without tags.
  EXPECT_THAT(ErrorOf([&] { Project project(folder.Path()); }), HasSubstr("package.json: there is no field \"tag\""));
}

TEST(Packer, NeverReplacesAPrivateKey) {
  const ScratchFolder folder;
  // The same command runs twice on one folder: the first makes the keys and ends with 0, the
  // second finds them there and must end with 1.
  for (const int status : {0, 1})
    EXPECT_EQ(Process({BuildPath("quorlen-pack"), "keys", "--out", folder.Path()}).Wait(), status);
}

}  // namespace
}  // namespace quorlen
