/*
 * Reads one of three subcommands and passes its folder, version and key to Packer: `keys` makes a
 * key pair, while `app` and `host` pack a content folder. Exactly one subcommand runs, so they can
 * share the variables that their options fill. The exit status is 2 for bad usage and 1 when the
 * work itself fails.
 */
#include <fmt/core.h>

#include <CLI/CLI.hpp>
#include <cstdlib>

#include "packer.h"
#include "platform/base/files.h"
#include "platform/base/text.h"

int main(int argc, char** argv) {
  using namespace quorlen;
  constexpr int kBadUsageStatus = 2;
  std::string content, keyFile, out;
  // Stays empty without --version, and Packer then takes the project's own.
  std::optional<std::string> version;

  CLI::App parser("Packs a content folder for the Quorlen client.", "quorlen-pack");
  parser.require_subcommand(1);
  CLI::App* keys = parser.add_subcommand("keys", "Make the key pair that signs manifests");
  CLI::App* app = parser.add_subcommand("app", "Build an app's built-in files");
  CLI::App* host = parser.add_subcommand("host", "Add a version to a host's web root");
  for (CLI::App* command : {keys, app, host}) command->add_option("--out", out, "The folder to write")->required();
  for (CLI::App* command : {app, host}) {
    command->add_option("--content", content, "The content folder")->required()->check(CLI::ExistingDirectory);
    command->add_option("--version", version, "In place of the version in package.json");
    command->add_option(command == app ? "--public-key" : "--private-key", keyFile, "The key's file")
        ->required()
        ->check(CLI::ExistingFile);
  }

  try {
    parser.parse(argc, argv);
    if (*keys) {
      Packer::MakeKeys(out);
    } else {
      Packer packer(content, version);
      // Key files end in a newline, as MakeKeys writes them, which is not part of the key.
      const std::string key(Trim(ReadFile(keyFile)));
      *app ? packer.WriteApp(out, key) : packer.WriteHost(out, key);
    }
  } catch (const CLI::ParseError& error) {
    // A request for help also arrives as a ParseError, but with exit code 0.
    return parser.exit(error) == 0 ? EXIT_SUCCESS : kBadUsageStatus;
  } catch (const std::exception& error) {
    fmt::print(stderr, "quorlen-pack: {}\n", error.what());
    return EXIT_FAILURE;
  }
}
