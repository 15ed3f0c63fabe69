/*
 * Sorts the files of a content folder into bundles by the rules in its package.json. The
 * constructor reads the rules, Bundles asks RuleFor about each file and groups the files by the
 * name that the rule yields. Rules are added after the built-in one for Assets, so there is always
 * a rule to fall back on.
 */
#include "platform/package/project.h"

#include <fmt/core.h>

#include <filesystem>
#include <map>

#include "platform/base/files.h"
#include "platform/base/text.h"
#include "platform/reflect/saved.h"

namespace quorlen {
namespace {

[[noreturn]] void ThrowUnknown(std::string_view field) {
  throw FormatError(fmt::format("there is no field \"{}\"", field));
}

}  // namespace

Project::Project(const std::string& folder) : _files(folder, "Assets") {
  const std::string rules = JoinPath(folder, "package.json");
  // Without the file, the default package name, version and rule stand.
  if (std::error_code ignored; !std::filesystem::exists(rules, ignored)) return;
  At(rules, [&] { ReadRules(Json::Parse(ReadFile(rules))); });
}

void Project::ReadRules(const Json& json) {
  for (const auto& [field, value] : json.AsMembers()) {
    if (field == "package") {
      _package = value.AsText();
    } else if (field == "version") {
      _version = value.AsText();
    } else if (field == "bundles") {
      for (const Json& rule : value.AsArray()) _rules.push_back(ReadRule(rule));
    } else {
      ThrowUnknown(field);
    }
  }
}

Project::Rule Project::ReadRule(const Json& json) {
  Rule rule{.folder = json.At("folder").AsText()};
  // RuleFor adds the slash itself, so "Assets/UI/" and "Assets/UI" mean the same.
  if (rule.folder.ends_with('/')) rule.folder.pop_back();
  for (const auto& [field, value] : json.AsMembers()) {
    if (field == "tags") {
      rule.tags = TextsOf(value);
    } else if (field == "scrambling") {
      rule.scrambling = ParseScrambling(value.AsText());
    } else if (field == "split") {
      rule.split = value.AsBool();
    } else if (field == "builtIn") {
      rule.builtIn = value.AsBool();
    } else if (field != "folder") {
      ThrowUnknown(field);
    }
  }
  return rule;
}

// That of the innermost folder.
const Project::Rule& Project::RuleFor(std::string_view location) const {
  const std::string key = ToLower(location);
  const Rule* best = &_rules.front();
  for (const Rule& rule : _rules) {
    // The added slash keeps "Assets/UI" from claiming "Assets/UIKit/a.png". Among folders of equal
    // length the later rule wins, which lets package.json replace the built-in rule for Assets.
    if (rule.folder.size() >= best->folder.size() && key.starts_with(ToLower(rule.folder) + '/')) best = &rule;
  }
  return *best;
}

std::vector<BundleInfo> Project::Bundles() const {
  std::vector<BundleInfo> bundles;
  std::map<std::string, size_t> places;
  for (const std::string& location : _files.Locations()) {
    const Rule& rule = RuleFor(location);
    // Looks for the end of the first folder below the rule's. With the rule "Assets",
    // "Assets/UI/a.png" has a slash at 9 and goes to "Assets/UI"; "Assets/a.png" has none and goes
    // to "Assets".
    const size_t end = rule.split ? location.find('/', rule.folder.size() + 1) : location.npos;
    const std::string name = end == location.npos ? rule.folder : location.substr(0, end);
    // Holds a place, not a pointer, since adding a bundle may move the others. For a new name it
    // is the place that the next line fills.
    const auto [entry, isNew] = places.emplace(name, bundles.size());
    if (isNew) bundles.push_back({.name = name, .scrambling = rule.scrambling, .tags = rule.tags});
    bundles[entry->second].locations.push_back(location);
  }
  return bundles;
}

}  // namespace quorlen
