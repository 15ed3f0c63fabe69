#include "platform/engine/preferences.h"

#include <fmt/core.h>

#include <cmath>
#include <filesystem>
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
  failed = true;
  const std::string text = Json(Json::Members(values.begin(), values.end())).Dump(true);
  if (text.size() > kMaxFileSize) {
    throw IoError(fmt::format("cannot write {}: it would be longer than {} bytes", filePath, kMaxFileSize));
  }
  WriteFileSafely(filePath, text);
  changed = failed = false;
}

void Preferences::SaveChanges(bool atTheEnd) {
  if (changed && (atTheEnd || !failed)) LogErrors(Save);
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
    Log::Warning("{} cannot be used, and is kept as {}.damaged: {}", filePath, filePath, error.what());
    std::error_code ignored;
    std::filesystem::rename(filePath, filePath + ".damaged", ignored);
  }
}

}  // namespace quorlen
