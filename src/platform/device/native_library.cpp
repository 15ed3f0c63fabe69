/*
 * Gives out small integers for the libraries that `dlopen` returns, each the place of an entry in
 * one list. `Load` tries the possible files in turn and records the first that opens; `Find`,
 * `Free` and `Address` then work on that list alone. Entries are never removed or moved to another
 * place, so a handle keeps its meaning for the whole run.
 */
#include "platform/device/native_library.h"

#include <dlfcn.h>

#include <algorithm>
#include <filesystem>
#include <vector>

#include "platform/base/text.h"

namespace quorlen {
namespace {

namespace fs = std::filesystem;

struct Loaded {
  void* library;
  std::string name;
  // Loads less frees. At 0 the entry counts as absent but keeps its place, or later handles would
  // shift.
  int loads = 0;
};

// A handle is a position here, counted from 1.
std::vector<Loaded> loaded;
std::string lastFailure;

Loaded* EntryOf(NativeLibrary::Handle handle) {
  return handle >= 1 && handle <= std::ssize(loaded) && loaded[handle - 1].loads > 0 ? &loaded[handle - 1] : nullptr;
}

// The same for every spelling of one library's file name.
std::string NameOf(const fs::path& path) {
  // "libFoo.so", "Foo.dll" and "foo" all give "foo".
  const std::string stem = ToLower(path.stem().string());
  return stem.starts_with("lib") && path.extension() == ".so" ? stem.substr(3) : stem;
}

// In order of trial: "Foo.dll" gives libFoo.so and Foo.so beside the program, then both bare
// names, which `dlopen` seeks in the system's folders.
std::vector<fs::path> Candidates(const fs::path& path) {
  std::vector<fs::path> files{path};
  if (ToLower(path.extension().string()) == ".dll") {
    const std::string file = path.stem().string() + ".so";
    files = {path.parent_path() / ("lib" + file), path.parent_path() / file};
  }
  if (path.has_parent_path()) return files;
  std::error_code ignored;
  const fs::path programFolder = fs::read_symlink("/proc/self/exe", ignored).parent_path();
  std::vector<fs::path> candidates;
  for (const fs::path& file : files) candidates.push_back(programFolder / file);
  candidates.insert(candidates.end(), files.begin(), files.end());
  return candidates;
}

NativeLibrary::Handle Record(void* library, const fs::path& path) {
  // `dlopen` returns the same pointer for a library that is already open, so loading it again
  // raises the count, and one freed to 0 comes back under its old handle.
  auto entry = std::ranges::find(loaded, library, &Loaded::library);
  if (entry == loaded.end()) entry = loaded.insert(entry, {library, NameOf(path)});
  ++entry->loads;
  return entry - loaded.begin() + 1;
}

}  // namespace

std::string NativePath(std::string_view path) { return ReplaceAll(path, "\\", "/"); }

NativeLibrary::Handle NativeLibrary::Load(std::string_view path) {
  const fs::path file = NativePath(path);
  lastFailure.clear();
  // The loader takes an empty name for the program itself.
  if (!file.has_filename() || path.find('\0') != path.npos) return lastFailure = "that is no library's name", 0;
  if (const Loaded* known = file.has_parent_path() ? nullptr : EntryOf(Find(path))) return Record(known->library, file);
  for (const fs::path& candidate : Candidates(file)) {
    if (void* library = dlopen(candidate.c_str(), RTLD_NOW)) return Record(library, file);
    // `dlerror` forgets its message once read, so each is taken right after its own failure.
    lastFailure.append(lastFailure.empty() ? "" : "; ").append(dlerror());
  }
  return 0;
}

const std::string& NativeLibrary::LastFailure() { return lastFailure; }

NativeLibrary::Handle NativeLibrary::Find(std::string_view name) {
  const std::string wanted = NameOf(NativePath(name));
  const auto entry = std::ranges::find_if(loaded, [&](const Loaded& e) { return e.loads > 0 && e.name == wanted; });
  return entry == loaded.end() ? 0 : entry - loaded.begin() + 1;
}

bool NativeLibrary::Free(Handle library) {
  Loaded* entry = EntryOf(library);
  if (entry) --entry->loads;
  return entry;
}

void* NativeLibrary::Address(Handle library, const std::string& name) {
  const Loaded* entry = EntryOf(library);
  return entry ? dlsym(entry->library, name.c_str()) : nullptr;
}

}  // namespace quorlen
