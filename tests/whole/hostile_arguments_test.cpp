/*
 * Forks a child for each script type and lets a Lua driver try that type's members; a child that
 * ends in anything but a plain exit with status 0 fails the test. The driver asks Signatures,
 * itself registered as a script type, which members and arities exist and which values a parameter
 * accepts. All types must be described before the first fork so that the children inherit the
 * descriptions, and a child confines itself to a scratch folder before the driver is called.
 */
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>

#include "lua/host/lua_service.h"
#include "platform/base/files.h"
#include "platform/reflect/type.h"
#include "platform/render/display.h"
#include "platform/render/screen.h"
#include "support/game.h"

namespace quorlen {
namespace {

// Shard 3, for example, takes types 3, 19, 35 and so on, so the shards together cover the list
// once.
constexpr int kShards = 16;
constexpr int kSecondsPerType = 200;

// Tells the driver script what the binding knows of a member.
struct Signatures {
  static const ScriptMember::Overload& At(const TypeInfo& type, std::string_view member, size_t overload) {
    return type.FindMember(member)->overloads.at(overload);
  }

  static std::vector<size_t> Arities(const TypeInfo& type, std::string_view name) {
    std::vector<size_t> arities;
    if (const ScriptMember* member = type.FindMember(name)) {
      for (const auto& overload : member->overloads) arities.push_back(overload.parameters.size());
    }
    return arities;
  }

  // The overload index is range-checked, but the parameter index must be below the arity that
  // Arities gives for that overload.
  static bool Accepts(const TypeInfo& type, std::string_view member, size_t overload, size_t parameter,
                      const Value& value) {
    bool accepted = false;
    LuaService::Global().With([&](lua_State* L) {
      value.Push(L);
      accepted = At(type, member, overload).parameters[parameter](L, 2);
    });
    return accepted;
  }

  static std::vector<std::string> OwnMembers(const TypeInfo& type) {
    std::vector<std::string> names;
    for (const auto& member : type.members) {
      if (!member->constant) names.push_back(member->name);
    }
    return names;
  }

  static bool Is(const Value& value, const TypeInfo& type) {
    return value.If<Instance>() && value.If<Instance>()->As(&type);
  }
};

const TypeModule kTypes([](Types& types) {
  types.Add<Signatures>("Signatures")
      .Method<&Signatures::Arities>("Arities")
      .Method<&Signatures::Accepts>("Accepts")
      .Method<&Signatures::OwnMembers>("OwnMembers")
      .Method<&Signatures::Is>("Is");
});

// The script writes, moves and deletes files by whatever paths it comes up with.
void Confine(const ScratchFolder& scratch) {
  namespace fs = std::filesystem;
  fs::create_directories(scratch.Path("a/b/work"));
  // Two folders lie between here and the scratch folder, so even "../../../x" lands inside it.
  fs::current_path(scratch.Path("a/b/work"));
  setenv("HOME", scratch.Path().c_str(), 1);
  // With no programs to find, the URL opener starts none.
  setenv("PATH", scratch.Path().c_str(), 1);
  // Root could write anywhere, so it gives up its rights. The order matters: files are handed over
  // while chown is still allowed, and the group changes before the user, since afterwards it could
  // not.
  if (geteuid() != 0) return;
  constexpr uid_t kNobody = 65534;
  int failed = chown(scratch.Path().c_str(), kNobody, kNobody);
  for (const auto& entry : fs::recursive_directory_iterator(scratch.Path())) {
    failed |= chown(entry.path().c_str(), kNobody, kNobody);
  }
  if (failed || setgid(kNobody) != 0 || setuid(kNobody) != 0) std::abort();
}

[[noreturn]] void Attack(const ScriptClass& type, const std::string& driver) {
  // An unhandled SIGALRM kills the process, so a call that hangs gives a nonzero status instead of
  // blocking the run.
  alarm(kSecondsPerType);
  {
    Game game;
    game.WriteScript("module", "function update() end");
    Confine(game.scratch);
    if (type.IsA(classOf<Object>)) {
      Screen::SetSize(64, 48);
      Display::Open(true);
    }
    const Value chunk = LuaService::Vm().Compile(driver, "driver").Call(static_cast<const TypeInfo&>(type)).at(0);
    // The driver returns a function that is called until it returns nothing. Script errors are an
    // allowed outcome, so they are dropped between calls.
    while (!chunk.If<ScriptFunction>()->Call().empty()) {
      game.Frames(2);
      game.TakeErrors();
      game.TakeLines();
    }
  }
  _exit(0);
}

// Each type gets a process of its own. With QUORLEN_TYPE set, only the type of that name runs, in this process
// and saying each call that it makes.
class HostileArguments : public testing::TestWithParam<int> {};

TEST_P(HostileArguments, AreErrorsAtWorst) {
  TypeInfo::DescribeAll();
  const std::string driver = ReadFile(SourcePath("tests/whole/hostile_arguments.lua"));
  if (const char* only = std::getenv("QUORLEN_TYPE")) Attack(*TypeInfo::Find(only), driver);
  const std::vector<const ScriptClass*>& types = ScriptClass::All();
  for (size_t i = GetParam(); i < types.size(); i += kShards) {
    const ScriptClass& type = *types[i];
    // A type outside Object with no members of its own offers nothing to call.
    const bool inert = !type.IsA(classOf<Object>) && Signatures::OwnMembers(static_cast<const TypeInfo&>(type)).empty();
    if (inert || &type == classOf<Signatures>) continue;
    const pid_t child = fork();
    if (child == 0) {
      const int nowhere = open("/dev/null", O_WRONLY);
      dup2(nowhere, STDOUT_FILENO);
      dup2(nowhere, STDERR_FILENO);
      Attack(type, driver);
    }
    int status = 0;
    waitpid(child, &status, 0);
    EXPECT_EQ(status, 0) << "to see why, run this test with QUORLEN_TYPE=" << type.fullName;
  }
}

INSTANTIATE_TEST_SUITE_P(EveryType, HostileArguments, testing::Range(0, kShards));

}  // namespace
}  // namespace quorlen
