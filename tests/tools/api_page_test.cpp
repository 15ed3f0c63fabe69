/*
 * Checks the text that the API reference is made of. One module describes a few small types to the
 * reflection system; the `ApiPage` tests turn those descriptions into script names, member lines
 * and a whole page, and compare them with literal text. Another test feeds in descriptions that do
 * not fit and looks for the error. The last one runs the real tool and compares its output with
 * the committed document.
 */
#include "api_page.h"

#include <gmock/gmock.h>

#include <map>

#include "platform/base/files.h"
#include "platform/base/text.h"
#include "platform/base/threads.h"
#include "platform/engine/behaviour.h"
#include "platform/reflect/type.h"
#include "support/process.h"

namespace quorlen {
namespace {

using testing::ElementsAreArray;
using testing::HasSubstr;

// The gap shows in the page as `.High = 4`, so values must be read and not counted.
enum class Dial { Low, High = 4 };

// A member of each kind.
struct Gadget : std::enable_shared_from_this<Gadget> {
  Gadget(int s, std::string t) : size(s), tag(std::move(t)) {}

  static inline int made = 0;
  static int Version() { return 3; }
  static std::string Label(int count, bool loud) { return loud ? "MANY" : std::to_string(count); }

  float Weight() const { return _weight; }
  void SetWeight(float weight) { _weight = weight; }
  bool Busy() const { return false; }
  // The pair reaches scripts as two results, `boolean, string`.
  std::pair<bool, std::string> TryName(int key) const { return {key > 0, "name"}; }
  // A callback counts as optional for scripts, as `std::optional` does, so both parameters print
  // with a question mark.
  void Listen(Callback<bool(int)>, std::optional<Vector3>) {}
  std::vector<std::string> Parts() const { return {}; }
  std::map<std::string, int> Scores() const { return {}; }
  // A returned pointer may be null, hence the question mark in `Client.Gadget?`.
  Gadget* Next() { return this; }

  int size = 0;
  std::string tag;
  Dial dial = Dial::Low;
  Event<int, std::string> changed;

 private:
  float _weight = 0;
};

struct Knob : Behaviour {};
// Shares the last part of its script name with `Gadget`, so it goes by its full name.
struct Twin {};
// Its last part equals its namespace, so a short `Client.Test` would collide with that namespace.
struct Clash {};

const TypeModule kTypes([](Types& types) {
  types.AddEnum<Dial>("Test.Gadget.Dial", {{"Low", Dial::Low}, {"High", Dial::High}});
  // `Doc` applies to what was just added, whereas `AnyThread` applies to what comes after it: the
  // expected lines mark `Next` and not `__len`. `Field` makes a member that is saved; `Property`
  // on the data member `dial` gives a field without that mark. Defaults fill the parameters from
  // the last, so the one given for `Label` belongs to `loud`.
  types.Add<Gadget>("Test.Gadget")
      .About("Something with one member of each kind.")
      .Constructor<int, std::string>(Defaults(1, "new"))
      .Doc("Makes one.", {"size", "tag"})
      .Constant("Limit", 2.5)
      .Constant("Mark", "a\"b\n")
      .Property<&Gadget::made>("made")
      .Property<&Gadget::Version>("Version")
      .Method<&Gadget::Label>("Label", Defaults(false))
      .Doc("Names a count.", {"count", "loud"})
      .Field<&Gadget::size>("size")
      .ReadOnly<&Gadget::tag>("tag")
      .Property<&Gadget::Weight, &Gadget::SetWeight>("weight")
      .Property<&Gadget::Busy>("busy")
      .Property<&Gadget::dial>("dial")
      .Property<&Gadget::changed>("changed")
      .Doc("After each change.")
      .Indexer<[](Gadget&, int key) { return key; }, [](Gadget&, int, int) {}>()
      .Method<&Gadget::TryName>("TryName")
      .Method<[](Gadget&, std::string_view, Dial) {}>("TryName", Defaults(Dial::High))
      .Method<&Gadget::Listen>("Listen")
      .Method<&Gadget::Parts>("Parts")
      .Method<&Gadget::Scores>("Scores")
      .Method<[](const Gadget& a, const Gadget& b) { return a.size + b.size; }>("__add")
      .Method<[](const Gadget& gadget) { return gadget.size; }>("__len")
      .AnyThread()
      .Method<&Gadget::Next>("Next");
  types.Add<Knob, Behaviour>("Test.Knob");
  types.Add<Twin>("Test.Inner.Gadget");
  types.Add<Clash>("Test.Test");
});

class ApiPage : public testing::Test {
 protected:
  static api::ScriptNames Described() {
    // Names come from the descriptions, so `DescribeAll` has to run before they are read.
    MainThread::Claim();
    TypeInfo::DescribeAll();
    return api::ReadScriptNames();
  }

  const api::ScriptNames names = Described();
};

TEST_F(ApiPage, ListsEachKindOfMemberInOneLine) {
  // Lines are grouped by kind and sorted by name within a group, whatever the order of the calls
  // above; the object's fields and properties share one group. Overloads keep a line each, and an
  // indexer with a setter takes two, one for reading and one for writing.
  const char* const expected[] = {
      R"(- constructor `Client.Gadget(size: integer = 1, tag: string = "new")` — Makes one.)",
      "- constant `.Limit = 2.5`",
      R"(- constant `.Mark = "a\"b\n"`)",
      "- static field `.made: integer` (read-write)",
      "- static property `.Version: integer` (read-only)",
      "- static `.Label(count: integer, loud: boolean = false) -> string` — Names a count.",
      "- property `.busy: boolean` (read-only)",
      "- field `.dial: Client.Dial` (read-write)",
      "- field `.size: integer` (read-write, saved)",
      "- field `.tag: string` (read-only)",
      "- property `.weight: number` (read-write)",
      "- event `.changed: function(integer, string)` — After each change.",
      "- indexer `[integer] -> integer`",
      "- indexer `[integer] = integer`",
      "- method `:Listen((function(integer): boolean)?, Client.Vector3?)`",
      "- method `:Next() -> Client.Gadget?` (any thread)",
      "- method `:Parts() -> {string}`",
      "- method `:Scores() -> {[string] = integer}`",
      "- method `:TryName(integer) -> boolean, string`",
      "- method `:TryName(string, Client.Dial = Client.Dial.High)`",
      "- operator `Client.Gadget + Client.Gadget -> integer`",
      "- operator `#Client.Gadget -> integer`"};
  EXPECT_THAT(api::MemberLines(TypeInfo::Of<Gadget>(), names), ElementsAreArray(expected));
}

TEST_F(ApiPage, NamesClassesAsClientHoldsThem) {
  const std::pair<const char*, const char*> cases[] = {{"Test.Gadget", "Client.Gadget"},
                                                       {"Test.Gadget.Dial", "Client.Dial"},
                                                       {"Test.Inner.Gadget", "Client.Test.Inner.Gadget"},
                                                       {"Test.Test", "Client.Test.Test"},
                                                       {"Engine.Vector3", "Client.Vector3"}};
  for (const auto& [full, name] : cases) {
    SCOPED_TRACE(full);
    // A class without an entry goes by its full name after `Client.`.
    EXPECT_EQ(names.contains(full) ? names.at(full) : "Client." + std::string(full), name);
  }
}

TEST_F(ApiPage, HeadsEachClassWithWhatItIs) {
  const std::vector<const TypeInfo*> types = {&TypeInfo::Of<Knob>(), &TypeInfo::Of<Gadget>(), &TypeInfo::Of<Dial>(),
                                              &TypeInfo::Of<Behaviour>(), &TypeInfo::Of<Twin>()};
  const std::vector<std::string> lines = Split(api::Page(types, names), '\n');
  const auto after = [&](std::string_view heading) {
    const auto found = std::ranges::find(lines, heading);
    // A blank line follows the heading, so the facts are two lines down. A heading that is not
    // found gives the text in brackets, which then fails the comparison.
    return found + 2 < lines.end() ? *(found + 2) : "(no such heading)";
  };
  const std::pair<const char*, const char*> cases[] = {
      {"### Client.Test.Gadget", "Short name `Client.Gadget` · made by scripts."},
      {"### Client.Test.Gadget.Dial", "Short name `Client.Dial` · enum: scripts see integers."},
      {"### Client.Test.Knob",
       "Short name `Client.Knob` · base [`Client.Behaviour`](#clientenginebehaviour) · component: "
       "`object:AddComponent(Client.Knob)`."},
      {"### Client.Test.Inner.Gadget", "No members of its own."}};
  for (const auto& [heading, facts] : cases) {
    SCOPED_TRACE(heading);
    EXPECT_EQ(after(heading), facts);
  }
  EXPECT_EQ(after("Short name `Client.Gadget` · made by scripts."), "Something with one member of each kind.");
  // In the contents, by namespace; and a namespace that has the name of a class links past that class's heading.
  EXPECT_THAT(lines, testing::IsSupersetOf({"- [Client.Engine](#clientengine): 1 class",
                                            "- [Client.Test](#clienttest): 2 classes",
                                            "- [Client.Test.Gadget](#clienttestgadget-1): 1 class"}));
  EXPECT_THAT(lines, testing::IsSupersetOf({"- enum value `.Low = 0`", "- enum value `.High = 4`"}));
}

TEST_F(ApiPage, ADescriptionsTextMustFitWhatItDescribes) {
  // Each description goes wrong in its last call: either there is no member before it to describe,
  // or the number of names differs from the number of arguments. `Label` takes two and is given
  // one name.
  const std::pair<std::function<void()>, const char*> cases[] = {
      {[] { Types().Extend<Gadget>().Doc("Of nothing."); }, "follows no member"},
      {[] { Types().Extend<Gadget>().Method<&Gadget::Label>("Other").Doc("Too few.", {"count"}); },
       "names 1 arguments where scripts pass 2"},
      {[] {
         // `TryName` takes one argument from scripts; the object before the colon is not counted.
         Types().Extend<Gadget>().Method<&Gadget::TryName>("Other").Doc("Not the object.", {"self", "key"});
       },
       "names 2 arguments where scripts pass 1"},
      {[] { Types().Extend<Gadget>().Property<&Gadget::size>("other").Arguments({"value"}); },
       "names 1 arguments where scripts pass 0"}};
  for (const auto& [describe, problem] : cases) {
    SCOPED_TRACE(problem);
    try {
      describe();
      ADD_FAILURE() << "nothing was raised";
    } catch (const InvalidOperationError& error) {
      EXPECT_THAT(error.what(), HasSubstr(problem));
    }
  }
}

// The reference is written from the descriptions, so it must be written again whenever one changes.
TEST(ApiReference, IsWhatTheToolWrites) {
  Process tool({BuildPath("quorlen-api")});
  ASSERT_EQ(tool.Wait(), 0) << tool.Errors();
  const std::vector<std::string> written = Split(tool.Output(), '\n');
  const std::vector<std::string> committed = Split(ReadFile(SourcePath("docs/api.md")), '\n');
  const auto [differs, _] = std::ranges::mismatch(written, committed);
  EXPECT_TRUE(written == committed) << "docs/api.md is not what quorlen-api writes (first at line "
                                    << differs - written.begin() + 1
                                    << "). Remake it, in the repository's root, with\n  " << BuildPath("quorlen-api")
                                    << " > docs/api.md";
}

}  // namespace
}  // namespace quorlen
