#pragma once

#include <string>

namespace quorlen {

// The player's small persistent values. Changes are written at the end of their frame, all or nothing. Reading a key
// that is missing, or holds another kind of value, gives `fallback`.
class Preferences {
 public:
  // The most that the file may hold. A longer one is set aside as a damaged one is, and a write that would make it
  // longer fails.
  static constexpr size_t kMaxFileSize = 2 << 20;

  static int GetInt(const std::string& key, int fallback = 0);
  static void SetInt(const std::string& key, int value);
  static float GetFloat(const std::string& key, float fallback = 0);
  static void SetFloat(const std::string& key, float value);
  static std::string GetString(const std::string& key, const std::string& fallback = "");
  static void SetString(const std::string& key, const std::string& value);

  static bool HasKey(const std::string& key);
  static void DeleteKey(const std::string& key);
  // Writes now. Raises when that fails.
  static void Save();

 private:
  friend class Engine;

  // A file that cannot be used is logged and set aside, under a name that nothing has; one that cannot be set aside is
  // kept as it is, and nothing is saved over it in this run.
  static void Open(std::string path);
  // After a failed write, the next is tried when a value changes, and at the end.
  static void SaveChanges(bool atTheEnd = false);
};

}  // namespace quorlen
