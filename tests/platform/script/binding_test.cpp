/*
 * Registers an enum, an interface, a behaviour and a struct with the script binding, then runs Lua
 * snippets against them and compares the values, error texts and log lines that come back. The
 * fixture gives its tests the globals Probe and probe, so state left by one Lua call can be used
 * by the next within a test. Misuse is listed as pairs of source and expected text, matched by
 * substring. The last test drives a second VM from another thread to show which members may be
 * reached there.
 */
#include <map>
#include <thread>

#include "lua/host/lua_service.h"
#include "platform/engine/behaviour.h"
#include "platform/reflect/type.h"
#include "support/game_test.h"

namespace quorlen {
namespace {

// The gap between 0 and 5 matters: assigning 1 from Lua is refused as no value of the enum, while
// 5 is accepted.
enum class Mood { Calm, Angry = 5 };

class IGreeter {
 public:
  virtual ~IGreeter() = default;
  virtual std::string Greet(const std::string& name) = 0;
};

// Lets a plain Lua table serve as an IGreeter. Greet is looked up on each call, and the table goes
// in as the first argument, so the Lua function can read its own fields through self: with word =
// "hi ", Ask passes "you" and gets "hi you".
class TableGreeter : public IGreeter {
 public:
  explicit TableGreeter(ScriptTable table) : _table(std::move(table)) {}
  std::string Greet(const std::string& name) override {
    return _table.Get<Callback<std::string(ScriptTable, std::string)>>("Greet")(_table, name);
  }

 private:
  ScriptTable _table;
};

// Self returns a plain reference, yet the script must get back the very object it already holds
// (rawequal), not a copy or a second wrapper.
struct Probe : std::enable_shared_from_this<Probe> {
  Probe& Self() { return *this; }

  // Static, so it outlives each probe: the 4 that ReadsAndWritesMembers writes stays for later
  // tests in the same process.
  static inline int shared = 1;
  // Narrower than a Lua integer, so 200 has to be refused by range and not wrapped to -56.
  int8_t small = 0;
  Mood mood = Mood::Calm;
  Vector3 place;
  // While empty, this reads as nil in Lua.
  std::optional<std::string> note;
  std::vector<int> numbers;
  std::map<std::string, int> scores;
  Event<int> changed;
  Callback<int(int)> rule;
};

// Its list belongs to an object that can be destroyed while a script still holds a view of the
// list; using the view must then raise an error.
struct Holder : Behaviour {
  std::vector<int> numbers{1, 2};
};

const TypeModule kTypes([](Types& types) {
  // Registered beneath Probe, the enum is reached both as Probe.Mood and by its short name,
  // Client.Mood.
  types.AddEnum<Mood>("Test.Probe.Mood", {{"Calm", Mood::Calm}, {"Angry", Mood::Angry}});
  types.Add<IGreeter>("Test.IGreeter").FromTable<TableGreeter>();
  // The last part of the name equals its namespace on purpose of the lookup test: Client.Test must
  // stay the namespace and Client.Test.Test must be the type.
  types.Add<Holder, Behaviour>("Test.Test").Property<&Holder::numbers>("numbers");
  // AnyThread stands just before Echo, which the worker thread may call; Divide, registered
  // earlier, is refused there. Divide's pair reaches Lua as two results, and the default given to
  // the string overload of Kind makes its second argument optional.
  types.Add<Probe>("Test.Probe")
      .Constructor<>()
      .Constant("Limit", 7)
      .Property<&Probe::shared>("shared")
      .Property<&Probe::small>("small")
      .Property<&Probe::mood>("mood")
      .Property<&Probe::place>("place")
      .Property<&Probe::note>("note")
      .Property<&Probe::numbers>("numbers")
      .Property<&Probe::scores>("scores")
      .Property<&Probe::changed>("changed")
      .Property<&Probe::rule>("rule")
      .Indexer<[](Probe&, int index) { return index * 2; }>()
      .Method<&Probe::Self>("Self")
      .Method<[](Probe& self, int value) { self.changed.Raise(value); }>("Change")
      .Method<[](Probe& self, int value) { return self.rule(value); }>("Apply")
      .Method<[](int) { return "integer"; }>("Kind")
      .Method<[](double) { return "number"; }>("Kind")
      .Method<[](std::string_view, bool loud) { return loud ? "TEXT" : "text"; }>("Kind", Defaults(false))
      .Method<[](Vector2) { return "2D"; }>("Kind")
      .Method<[](Vector3) { return "3D"; }>("Kind")
      .Method<[](int a, int b) { return std::pair(a / b, a % b); }>("Divide")
      .Method<[] { return Callback<int(int, int)>([](int a, int b) { return a - b; }); }>("Subtraction")
      .Method<[](std::array<int, 2> pair) { return pair[0] + pair[1]; }>("Sum")
      .Method<[](IGreeter& greeter) { return greeter.Greet("you"); }>("Ask")
      .Method<[](const Action& action) { action(); }>("Call")
      .Method<[]() -> int { throw NotImplementedError(); }>("Unfinished")
      .AnyThread()
      .Method<[](const Varargs& rest) { return rest; }>("Echo");
});

class Binding : public GameTest {
 protected:
  // Globals, because each Lua call is a chunk of its own and a local would be gone by the next
  // one.
  void SetUp() override { Lua("Probe = Client.Probe; probe = Probe()"); }
};

TEST_F(Binding, NamesTypesInFullAndInShort) {
  Lua(R"(
    assert(Client.Test.Probe == Probe and Probe.Mood == Client.Mood and Probe.Mood.Angry == 5)
    assert(Client.Test.Test and Client.Test ~= Client.Test.Test)
    local names = {}
    for name in pairs(Probe) do names[name] = true end
    assert(names.Limit and names.shared and names.small and names.Kind and names.Mood)
  )");
}

TEST_F(Binding, ReadsAndWritesMembers) {
  // The missing y in {x = 1, z = 2} becomes 0, so (1, 0, 2) * 2 + (0, 1, 0) is (2, 1, 4). Echo has
  // to keep the nil in the middle for the count to be 3. Buffer indices start at 0: writing 65 at
  // index 1 leaves the first byte zero and gives "\0A".
  Lua(R"(
    Probe.shared, probe.small, probe.mood, probe.place = 4, -3, 5, {x = 1, z = 2}
    assert(Probe.shared == 4 and probe.small == -3 and Probe.Limit == 7 and probe[21] == 42)
    assert(probe.place * 2 + Client.Vector3(0, 1, 0) == Client.Vector3(2, 1, 4) and probe.place ~= probe)
    assert(probe.note == nil and probe.unknown == nil and rawequal(probe:Self(), probe))
    local quotient, rest = Probe.Divide(7, 2)
    assert(quotient == 3 and rest == 1 and select("#", Probe.Echo(1, nil, {})) == 3)
    assert(Probe.Ask({word = "hi ", Greet = function(self, name) return self.word .. name end}) == "hi you")
    local buffer = Client.ByteBuffer(2)
    buffer[1] = 65
    assert(buffer:ToString() == "\0A")
  )");
}

TEST_F(Binding, ChoosesOverloadsByCountAndType) {
  // An integer that does not fit an int has to fall through to the double overload: 3000000000 is
  // a Lua integer above 2147483647, and 2^31 is a float just past that limit. For tables, the
  // presence of z decides between 2D and 3D.
  const std::pair<const char*, const char*> cases[] = {
      {"1", "integer"},          {"1.5", "number"},     {"2^31", "number"},       {"3000000000", "number"},
      {"'a'", "text"},           {"'a', true", "TEXT"}, {"{x = 1, y = 1}", "2D"}, {"{x = 1, y = 1, z = 1}", "3D"},
      {"Client.Vector3()", "3D"}};
  for (const auto& [arguments, kind] : cases) EXPECT_EQ(LuaText(fmt::format("return Probe.Kind({})", arguments)), kind);
}

TEST_F(Binding, AViewOfAFieldIsTheField) {
  // Views taken before a change must show it, and writes through them must reach the field: {5, 6,
  // 7} with index 0 set to 4 reads 4, 6, 7. Replacing scores inside the loop empties the map being
  // walked, so the walk has to stop after "a1". The numbers view must also keep its probe alive
  // once the global is cleared, whereas a destroyed Holder makes its view fail.
  Lua(R"(
    probe.numbers, probe.scores = {5, 6, 7}, {a = 1}
    local numbers, scores = probe.numbers, probe.scores
    numbers[0], scores.b, scores.a = 4, 2, nil
    local seen = ""
    for _, view in ipairs{probe.numbers, probe.scores} do
      for key, value in pairs(view) do seen = seen .. key .. "=" .. value .. " " end
    end
    assert(seen == "0=4 1=6 2=7 b=2 ", seen)
    probe.scores = {a = 1, b = 2}
    for key, value in pairs(scores) do seen, probe.scores = key .. value, {} end
    assert(seen == "a1", seen)
    probe = nil
    collectgarbage()
    assert(#numbers == 3)
    fails("Probe.numbers: index 3 is outside a list of 3", function() return numbers[3] end)

    local holder = Client.SceneObject("a"):AddComponent(Client.Test.Test)
    numbers = holder.numbers
    holder:DestroyImmediate()
    fails("Test.numbers: the object that this belongs to has been destroyed", function() return #numbers end)
  )");
}

TEST_F(Binding, TheSameFunctionIsTheSameHandler) {
  // The function crosses into C++ twice, once for Add and once for Remove. Were the two callbacks
  // not equal, Remove would find nothing and the result would be "12".
  EXPECT_EQ(LuaText(R"(
    local seen = ""
    local function note(value) seen = seen .. value end
    probe.changed:Add(note)
    probe:Change(1)
    probe.changed:Remove(note)
    probe:Change(2)
    return seen
  )"),
            "1");
}

TEST_F(Binding, MisuseIsAnErrorThatNamesTheMember) {
  // The two recursive cases re-enter Lua through C++ at each level, once on the same coroutine and
  // once on a new one each time; both must end in a Lua error before the native stack runs out.
  // Error objects that are not strings, here a table and nil, still have to yield a readable
  // message.
  const std::pair<const char*, const char*> cases[] = {
      {"probe.Change(3)", "Probe.Change: bad argument"},
      {"Probe.Self(Client.Vector2())", "Probe.Self: bad argument #1: expected Probe, got Vector2"},
      {"Probe.Self(io.stdout)", "expected Probe, got userdata"},
      {"probe.Change()", "Probe.Change: bad argument #1: expected Probe, got no value"},
      {"Probe.Divide()", "Probe.Divide: bad argument #1: expected an integer, got no value"},
      {"Probe.Divide(1)", "Probe.Divide: bad argument #2: expected an integer, got no value"},
      {"Probe.Divide('a', 'b')", "Probe.Divide: bad argument #1: expected an integer, got string"},
      {"Probe.Subtraction()()", "bad argument #1: expected an integer, got no value"},
      {"probe.small = 200", "Probe.small: 200 is not between -128 and 127"},
      {"probe.mood = 1", "1 is not a value of Mood"},
      {"probe.numbers = {1, 'a'}", "Probe.numbers: an element: expected an integer"},
      {"Probe.Sum({})", "Probe.Sum: bad argument #1: expected a list of 2, got table"},
      {"probe.place = {}", "expected Vector3, got table"},
      {"probe.typo = 1", "Probe.typo does not exist"},
      {"probe.changed:Add(1)", "Probe.changed: expected a function, got number"},
      {"Probe.Limit = 1", "Probe.Limit cannot be assigned"},
      {"Probe.Kind(true)", "Probe.Kind: no overload takes (boolean)"},
      {"Probe.Unfinished()", "not implemented"},
      {"probe.rule = function() return 'a' end; probe:Apply(1)", "expected an integer"},
      {"Probe.Call(function() error({}) end)", "error object is a table"},
      {"Probe.Call(function() error(nil) end)", "error object is a nil"},
      {"local function f() Probe.Call(f) end f()", "overflow"},
      {"local function f() coroutine.wrap(function() Probe.Call(f) end)() end f()", "overflow"},
      {"assert(load(string.dump(function() end)))", "binary chunk"},
      {"debug.setmetatable(probe, {})", "nil value"}};
  for (const auto& [source, text] : cases) {
    // Names the failing snippet, since the assertion below is the same for each row.
    SCOPED_TRACE(source);
    EXPECT_THAT(ErrorOf([&] { Lua(source); }), HasSubstr(text));
  }
}

// As in Lua's own libraries, a call with a colon counts its arguments after the object, which is "self".
TEST_F(Binding, ArgumentsCountFromTheFirstAfterTheObject) {
  // A global, so that the separate chunks below can use it.
  Lua("dead = Client.SceneObject('a'); dead:DestroyImmediate()");
  // The same bad value is #1 after a colon and #2 after a dot, where the object is written out as
  // an argument. For dead:SetActive('yes') the object is checked before the argument, so the
  // message speaks of the destroyed object and not of the string.
  const std::pair<const char*, const char*> cases[] = {
      {"probe:Change(1.5)", "Probe.Change: bad argument #1: expected an integer, got number"},
      {"probe.Change(probe, 1.5)", "Probe.Change: bad argument #2: expected an integer, got number"},
      {"({Change = probe.Change}):Change(1)", "Probe.Change: calling 'Change' on bad self: expected Probe, got table"},
      {"dead:SetActive(true)",
       "SceneObject.SetActive: calling 'SetActive' on bad self: the SceneObject has been destroyed"},
      {"dead:SetActive('yes')", "SceneObject.SetActive: calling 'SetActive' on bad self: the SceneObject has been"},
      {"Probe.Divide(1, 'b')", "Probe.Divide: bad argument #2: expected an integer, got string"},
      {"Client.Vector3(1, 'b')", "Vector3: bad argument #2: expected a number, got string"},
      {"Client.SceneObject(1)", "SceneObject: bad argument #1: expected a string, got number"},
      {"probe.small = 'a'", "Probe.small: expected an integer, got string"},
      {"return dead.name", "Object.name: the SceneObject has been destroyed"}};
  for (const auto& [source, text] : cases) {
    SCOPED_TRACE(source);
    EXPECT_THAT(ErrorOf([&] { Lua(source); }), HasSubstr(text));
  }
}

TEST_F(Binding, TheStandardLibrariesOfferNoWayToCorruptTheProcess) {
  // The hook records each function called while load runs; level 2 is the function that triggered
  // the hook. Once load and sethook themselves are struck off, nothing may remain. The mode "b" is
  // passed with source text, which must still load as text. Afterwards, each of 50000 suspended
  // coroutines closes the one before it, so closing the last sets off a nested chain that must not
  // exhaust the native stack.
  Lua(R"(
    -- No unrestricted function is among a restricted one's upvalues, or on the call stack while it runs.
    assert(not debug.getupvalue(load, 1) and not debug.setupvalue(Client.SceneObject.Find, 1, nil))
    local called = {}
    debug.sethook(function() called[debug.getinfo(2, "f").func] = true end, "c")
    local chunk = load("return x", "chunk", "b", {x = 1})
    debug.sethook()
    called[load], called[debug.sethook] = nil
    assert(next(called) == nil and chunk() == 1 and debug.getupvalue(chunk, 1) == "_ENV")

    local last
    for _ = 1, 50000 do
      local previous = last
      last = coroutine.create(function()
        local _ <close> = setmetatable({}, {__close = function() if previous then coroutine.close(previous) end end})
        coroutine.yield()
      end)
      coroutine.resume(last)
    end
    coroutine.close(last)
  )");
}

TEST_F(Binding, AResurrectedValueIsDeadNotDangling) {
  // The finalizer stores holder in a global again, so the probe and the view, which became garbage
  // together with it, can be reached once more. Both must then report that they are destroyed.
  Lua(R"(
    do
      local holder = setmetatable({}, {__gc = function(self) kept = self end})
      holder.probe = Probe()
      holder.numbers = holder.probe.numbers
    end
    collectgarbage()
    collectgarbage()
    fails("destroyed", function() return kept.probe.small end)
    fails("destroyed", function() return #kept.numbers end)
  )");
}

TEST_F(Binding, AFinalizersErrorIsLogged) {
  // An error in a finalizer has no caller to reach, so the log is the one place to look for it.
  // The table is dropped at once, and the explicit collection runs its finalizer within this call.
  Lua("setmetatable({}, {__gc = function() error('raised') end}) collectgarbage()");
  EXPECT_THAT(TakeErrors(), ElementsAre(HasSubstr("raised")));
}

TEST_F(Binding, OtherThreadsReachOnlyWhatIsMarked) {
  ScriptVm worker(ScriptVm::Threading::Any);
  // Runs on the main thread, as creating a scene object needs it; the worker thread then finds the
  // object ready and is refused when it reads its name.
  worker.Run("object = Client.SceneObject('a')", "setup");
  const ScriptFunction ofMainVm = *Lua("return print").If<ScriptFunction>();
  worker.Globals().Set("foreign", ofMainVm);
  // The lambda uses locals by reference, so the thread is joined before they go out of scope and
  // before the check that follows it.
  std::thread([&] {
    // Vector2 and its magnitude must be usable here as well as Echo: the length of (3, 4) is 5.
    EXPECT_EQ(worker.Run("return Client.Probe.Echo(Client.Vector2(3, 4).magnitude)", "run").at(0).ToString(), "5");
    for (const char* source :
         {"Client.Probe.Divide(1, 1)", "return object.name", "Client.IsAlive(object)", "foreign()"}) {
      EXPECT_THAT(ErrorOf([&] { worker.Run(source, "run"); }), HasSubstr("main thread"));
    }
    EXPECT_THROW(ofMainVm.Call(), InvalidOperationError);
  }).join();
  // Back on the main thread, the call itself is allowed, but a function of one VM cannot be passed
  // as an argument to another.
  EXPECT_THROW(ofMainVm.Call(worker.Compile("", "of the worker")), InvalidCastError);
}

}  // namespace
}  // namespace quorlen
