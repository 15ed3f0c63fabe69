#include "platform/engine/preferences.h"

#include <fcntl.h>
#include <fmt/core.h>
#include <unistd.h>

#include <cstdio>

#include <cmath>
#include <map>

#include "platform/base/errors.h"
#include "platform/base/files.h"
#include "platform/base/json.h"
#include "platform/base/log.h"

namespace quorlen {
namespace {

std::string filePath;
std::map<std::string, Json> values;
// Since the last write that succeeded.
bool changed = false;
// The latest write failed. It is tried again when a value changes, or when the application ends.
bool failed = false;
// The file could be neither used nor set aside, and so nothing is written over it in this run.
bool isHeld = false;

// Where a set-aside file goes: the first of these names that nothing has.
constexpr int kSetAsideNames = 16;

// Renames the file under the first free one of its set-aside names, never over anything, and gives that name; or else
// says why it could not.
std::string SetAside(const std::string& path, bool& done) {
  done = false;
  for (int tried = 0; tried < kSetAsideNames; ++tried) {
    std::string name = path + ".damaged" + (tried == 0 ? "" : fmt::format(".{}", tried));
    if (RenameWithoutReplacing(AT_FDCWD, path.c_str(), AT_FDCWD, name.c_str())) {
      done = true;
      return name;
    }
    if (errno != EEXIST) return std::generic_category().message(errno);
  }
  return fmt::format("{} names for it are taken", kSetAsideNames);
}

const Json* Find(const std::string& key, Json::Kind kind) {
  const auto found = values.find(key);
  return found != values.end() && found->second.Is(kind) ? &found->second : nullptr;
}

void Set(const std::string& key, Json value) {
  values[key] = std::move(value);
  changed = true;
  failed = false;
}

}  // namespace

int Preferences::GetInt(const std::string& key, int fallback) {
  const Json* value = Find(key, Json::Kind::Integer);
  return value ? static_cast<int>(value->AsInteger()) : fallback;
}

void Preferences::SetInt(const std::string& key, int value) { Set(key, value); }

float Preferences::GetFloat(const std::string& key, float fallback) {
  const Json* value = Find(key, Json::Kind::Real);
  return value ? static_cast<float>(value->AsReal()) : fallback;
}

void Preferences::SetFloat(const std::string& key, float value) {
  if (!std::isfinite(value)) throw ArgumentError("a preference must be a finite number");
  Set(key, value);
}

std::string Preferences::GetString(const std::string& key, const std::string& fallback) {
  const Json* value = Find(key, Json::Kind::Text);
  return value ? value->AsText() : fallback;
}

void Preferences::SetString(const std::string& key, const std::string& value) { Set(key, value); }

bool Preferences::HasKey(const std::string& key) { return values.contains(key); }

void Preferences::DeleteKey(const std::string& key) {
  if (values.erase(key) == 0) return;
  changed = true;
  failed = false;
}

void Preferences::Save() {
  if (isHeld) throw IoError(fmt::format("cannot write {}: it could be neither read nor set aside", filePath));
  failed = true;
  const std::string text = Json(Json::Members(values.begin(), values.end())).Dump(true);
  if (text.size() > kMaxFileSize) {
    throw IoError(fmt::format("cannot write {}: it would be longer than {} bytes", filePath, kMaxFileSize));
  }
  WriteFileSafely(filePath, text);
  changed = failed = false;
}

void Preferences::SaveChanges(bool atTheEnd) {
  // The warning of the start said why a held file is not written.
  if (changed && !isHeld && (atTheEnd || !failed)) LogErrors(Save);
}

void Preferences::Open(std::string path) {
  filePath = std::move(path);
  try {
    const std::optional<std::string> text = ReadFileIfAny(filePath, kMaxFileSize);
    if (!text) return;
    const Json json = Json::Parse(*text);
    values.insert(json.AsMembers().begin(), json.AsMembers().end());
  } catch (const Error& error) {
    // Such as a pipe, which no one may ever write to: it is set aside like a damaged file.
    bool isAside = false;
    const std::string aside = SetAside(filePath, isAside);
    if (isAside) return Log::Warning("{} cannot be used, and is kept as {}: {}", filePath, aside, error.what());
    isHeld = true;
    Log::Warning(
        "{} cannot be used, nor set aside ({}): it is kept as it is, and no preference is saved until the next "
        "start: {}",
        filePath, aside, error.what());
  }
}

}  // namespace quorlen
