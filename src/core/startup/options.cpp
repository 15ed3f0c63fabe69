/*
 * Turns the command line into `Options`. Defaults are filled in first, the parser writes over
 * them, and checks that span options or need more than a built-in validator follow. Leftover words
 * become launch arguments. Every complaint is thrown as a parse error, so one handler prints it
 * and picks the exit status.
 */
#include "core/startup/options.h"

#include <CLI/CLI.hpp>
#include <cstdlib>
#include <filesystem>

namespace quorlen {
namespace {

// For /opt/game/bin/quorlen this gives /opt/game/bin/app. If the link cannot be read the path is
// empty, and the result is the relative "app".
std::string DefaultAppFolder() {
  std::error_code ignored;
  return (std::filesystem::read_symlink("/proc/self/exe", ignored).parent_path() / "app").string();
}

// An empty XDG_DATA_HOME counts as unset. Without HOME the folder is placed under the current
// directory.
std::string DefaultDataFolder() {
  if (const char* data = std::getenv("XDG_DATA_HOME"); data && *data) return std::string(data) + "/quorlen";
  const char* home = std::getenv("HOME");
  return std::string(home ? home : ".") + "/.local/share/quorlen";
}

}  // namespace

std::optional<int> Options::Parse(int argc, char** argv) {
  app = DefaultAppFolder();
  data = DefaultDataFolder();
  std::vector<std::string> assignments;

  CLI::App parser("The Quorlen game client. Other arguments are passed to the channel as launch arguments.", "quorlen");
  parser.allow_extras();
  parser.add_option("--app", app, "Built-in files; default: app/ beside the program")->check(CLI::ExistingDirectory);
  parser.add_option("--data", data, "Cache and preferences; default: the user's XDG data folder");
  parser.add_option("--mode", mode, "In place of the launcher scene's play mode")
      ->check(CLI::IsMember({"simulate", "offline", "host"}));
  parser.add_option("--project", project, "The content folder that simulate reads")->check(CLI::ExistingDirectory);
  // Each `--set` takes one value, so in `--set A=1 foo` the word foo stays a launch argument.
  // Repeat the option for more fields.
  parser.add_option("--set", assignments, "Name=Value: one field of the packaged settings")->allow_extra_args(false);
  parser.add_option("--script", script, "Run this file in place of the start script")->check(CLI::ExistingFile);
  parser.add_option("--edit", edit, "Show a scene in the editing view");
  parser.add_flag("--headless", headless, "No window, GL or sound card");
  parser.add_option("--step", step, "Each frame advances the clocks by exactly this many seconds, without sleeping");
  parser.add_option("--frames", frames, "Quit after this many frames");
  parser.add_option("--screenshot", screenshot, "Write the last frame as a PNG")->excludes("--headless");

  try {
    parser.parse(argc, argv);
    // Written as a negation so that NaN, which fails both comparisons, is refused too.
    if (step && !(*step > 0 && *step <= 86400))
      throw CLI::ValidationError("--step", "must be above 0, and a day at most");
    if (frames && *frames < 0) throw CLI::ValidationError("--frames", "must be a whole number, 0 or more");
    if (mode == "simulate" && project.empty()) throw CLI::ValidationError("--mode simulate", "needs --project");
    for (const std::string& assignment : assignments) {
      // Splits at the first equals sign, so "Key=a=b" gives the value "a=b", and "Key=" gives an
      // empty value.
      const size_t equals = assignment.find('=');
      if (equals == assignment.npos) throw CLI::ValidationError("--set", assignment + " is not Name=Value");
      settings.emplace_back(assignment.substr(0, equals), assignment.substr(equals + 1));
    }
    arguments = {argv[0]};
    // After "--" a launch argument may look like an option.
    for (bool verbatim = false; const std::string& argument : parser.remaining()) {
      // Only the first "--" is dropped; a later one is kept as an argument. Before it, a word with
      // a single dash passes, but one that starts with two is refused.
      if (!verbatim && argument == "--") {
        verbatim = true;
      } else if (!verbatim && argument.starts_with("--")) {
        throw CLI::ValidationError(argument.substr(0, argument.find('=')), "there is no such option");
      } else {
        arguments.push_back(argument);
      }
    }
  } catch (const CLI::ParseError& error) {
    // Asking for help also arrives here as an exception, with status 0. Any other status becomes
    // `kBadUsageStatus`.
    return parser.exit(error) == 0 ? 0 : kBadUsageStatus;
  }
  return std::nullopt;
}

}  // namespace quorlen
