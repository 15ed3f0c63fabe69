/*
 * Drives whole frames and checks what behaviours, routines, input and preferences do in them. A
 * Recorder notes its calls in one shared list, which tests compare after `Frames`.
 * `Recorder::Take` empties that list, so calls made while setting up are taken away first where
 * they do not count. Routines are started from C++ and from Lua and often ended at awkward
 * moments. The last test uses up its memory and so runs in a child process.
 */
#include <filesystem>

#include "platform/base/files.h"
#include "platform/engine/clock.h"
#include "platform/engine/engine.h"
#include "platform/engine/input.h"
#include "platform/engine/preferences.h"
#include "recorder.h"
#include "support/game_test.h"
#include "support/process.h"

namespace quorlen {
namespace {

class LifeCycle : public GameTest {
 protected:
  static Ref<Recorder> Make(std::string name, Transform* parent = nullptr) {
    return SceneObject::Create(std::move(name), parent)->AddComponent<Recorder>();
  }
};

TEST_F(LifeCycle, CallsComeInTheFramesOrder) {
  const Ref<Recorder> a = Make("a");
  Frames(1, 0.045);
  a->Owner().SetActive(false);
  Frames();
  a->Owner().SetActive(true);
  a->Owner().Destroy();
  // With the scale at 0 the last frame has an Update but no FixedUpdate. It also shows that
  // Destroy waits: the object still gets this frame's calls before Disabled and Destroyed.
  // FirstFrame does not come a second time.
  Time::SetScale(0);
  Frames();
  EXPECT_THAT(Recorder::Take(), ElementsAre("a.Created", "a.Enabled", "a.FirstFrame", "a.FixedUpdate", "a.FixedUpdate",
                                            "a.Update", "a.LateUpdate", "a.Disabled", "a.Enabled", "a.Update",
                                            "a.LateUpdate", "a.Disabled", "a.Destroyed"));
  EXPECT_THROW(a->Name(), InvalidOperationError);
}

TEST_F(LifeCycle, FixedStepsAreBoundedAfterAStall) {
  Make("a");
  Frames(1, 3600);
  Frames();
  // The count covers both frames, so the rest of the hour must be dropped and not caught up in the
  // second.
  EXPECT_THAT(Recorder::Take(), testing::Contains("a.FixedUpdate").Times(26));
}

TEST_F(LifeCycle, AnyCallMayDestroyItsOwnFamilyOrRaise) {
  const int before = Object::LiveCount();
  for (const char* call : {"Enabled", "FirstFrame", "FixedUpdate", "Update", "Disabled", "Destroyed"}) {
    SCOPED_TRACE(call);
    const Ref<Recorder> parent = Make("parent"), child = Make("child", &parent->GetTransform());
    // The reaction runs inside the child's own call, destroys the parent and with it the child,
    // and then throws. Enabled has already been called once by now, which is why the parent is
    // switched off and on below.
    child->reactions[call] = [&] {
      parent->Owner().DestroyImmediate();
      throw Error("raised");
    };
    parent->Owner().SetActive(false);
    if (parent) parent->Owner().SetActive(true);
    Frames();
    if (child) child->Owner().DestroyImmediate();
    EXPECT_THAT(TakeErrors(), ElementsAre("raised"));
    const auto calls = Recorder::Take();
    EXPECT_THAT(calls, testing::Contains("child.Destroyed").Times(1));
    EXPECT_THAT(calls, testing::Contains("parent.Destroyed").Times(1));
    EXPECT_EQ(Object::LiveCount(), before);
  }
}

TEST_F(LifeCycle, AnObjectSwitchedOnAgainByTheEndOfItsRoutineKeepsRunning) {
  const Ref<Recorder> a = Make("a");
  // The operation never finishes, so only SetActive(false) ends the routine. Its WhenDone then
  // switches the object on inside that very call, which must not leave it switched off afterwards.
  a->StartRoutine(WaitFor(std::make_shared<Operation>()))->WhenDone([&] { a->Owner().SetActive(true); });
  a->Owner().SetActive(false);
  EXPECT_TRUE(a->IsActiveAndEnabled());
}

TEST_F(LifeCycle, ParentingKeepsTheWorldPlaceAndRefusesNonsense) {
  // The child is 4 along X from a parent turned by 90 about Y and scaled by 2. Undoing the turn
  // makes that 4 along Z, and undoing the scale makes it 2. Moving the parent from 1 to 0 takes
  // the child from 5 to 4.
  Lua(R"(
    local parent, child = Client.SceneObject("p").transform, Client.SceneObject("c").transform
    parent.position, parent.eulerAngles, parent.localScale = {x = 1}, {y = 90}, {x = 2, y = 2, z = 2}
    child.position = {x = 5}
    child:SetParent(parent)
    assert((child.localPosition - {z = 2}).magnitude < 1e-4 and (child.position - {x = 5}).magnitude < 1e-4)
    parent.position = {x = 0}
    assert((child.position - {x = 4}).magnitude < 1e-4)
    fails("below itself", parent.SetParent, parent, child)
    fails("only with its object", child.DestroyImmediate, child)
    fails("too deep", function() while true do child = Client.SceneObject("d", child).transform end end)
  )");
}

using Routines = LifeCycle;

Routine Inner(Ref<Recorder> host) {
  co_await WaitForSeconds{0.1};
  host->Note("waited");
  throw Error("from within");
}

Routine Outer(Ref<Recorder> host) {
  host->Note("first step");
  try {
    co_await Inner(host);
  } catch (const Error& error) {
    host->Note(error.what());
  }
  co_await EndOfFrame();
  host->Note("end of frame");
}

TEST_F(Routines, NestedOnesRunInLine) {
  const Ref<Recorder> a = Make("a");
  a->SetEnabled(false);
  Recorder::Take();
  const RoutineHandle running = a->StartRoutine(Outer(a));
  // The component is disabled but its object is active, so the routine goes on. The wait ends in
  // the fifth frame, and the throw, the catch and the end of the frame all follow within it.
  Frames(4);
  EXPECT_THAT(Recorder::Take(), ElementsAre("a.first step"));
  Frames();
  EXPECT_THAT(Recorder::Take(), ElementsAre("a.waited", "a.from within", "a.end of frame"));
  EXPECT_TRUE(running->Succeeded());
}

// The token lives in the coroutine's frame, so its count falls back to 1 only when that frame is
// destroyed.
Routine Hold([[maybe_unused]] std::shared_ptr<int> token, Action act) {
  co_await NextFrame();
  act();
  co_await NextFrame();
  ADD_FAILURE() << "ran on after its end";
}

TEST_F(Routines, OneThatEndsItselfUnwinds) {
  Ref<Recorder> host;
  RoutineHandle running;
  const Action ways[] = {[&] { running->Stop(); }, [&] { host->Owner().SetActive(false); },
                         [&] { host->Owner().DestroyImmediate(); }, [&] { host->DestroyImmediate(); }};
  for (const Action& end : ways) {
    const auto token = std::make_shared<int>();
    host = Make("a");
    running = host->StartRoutine(Hold(token, end));
    Frames(3);
    EXPECT_TRUE(running->IsDone());
    EXPECT_EQ(token.use_count(), 1);
  }
}

TEST_F(Routines, AScriptOneStoppedPartWayClosesItsLocals) {
  const char* ways[] = {"routine:Stop()", "holder.gameObject:SetActive(false)", "holder.gameObject:DestroyImmediate()"};
  for (const char* end : ways) {
    SCOPED_TRACE(end);
    Make("holder");
    Lua(fmt::format(R"(
      closed = 0
      holder = Client.SceneObject.Find("holder"):GetComponent(Client.Behaviour)
      routine = holder:StartRoutine(function()
        local _<close> = setmetatable({{}}, {{__close = function() closed = closed + 1 end}})
        coroutine.yield()
        coroutine.yield()
      end)
    )"));
    // This takes the script past its first yield, so it is stopped at the second one, with its
    // local still open.
    Frames();
    Lua(end);
    Frames(3);
    // After Stop or SetActive the holder still exists and must go, or the next round's Find could
    // return it.
    Lua("assert(closed == 1, closed) if Client.IsAlive(holder) then holder.gameObject:DestroyImmediate() end");
  }
}

TEST_F(Routines, ScriptsCannotNestThemWithoutEnd) {
  Lua("local function deeper() coroutine.yield(deeper) end Client.CoroutineHelper.StartCoroutine(deeper)");
  EXPECT_THAT(TakeErrors(), ElementsAre(HasSubstr("nested too deeply")));
}

using Platform = GameTest;

TEST_F(Platform, AClickWithinOneFrameIsStillSeen) {
  Input::ReportMouseButton(0, true);
  // Both reports come before the frame, so the release has to wait for the next one, or the press
  // would be lost.
  Input::ReportMouseButton(0, false);
  Frames();
  EXPECT_TRUE(Input::GetMouseButtonDown(0));
  Frames();
  EXPECT_TRUE(Input::GetMouseButtonUp(0));
}

TEST_F(Platform, PreferencesAreWrittenAtTheEndOfTheirFrame) {
  Preferences::SetInt("level", 3);
  EXPECT_EQ(Preferences::GetString("level", "none"), "none");
  Frames();
  EXPECT_THAT(ReadFile(scratch.Path("data/preferences.json")), HasSubstr("\"level\": 3"));
}

TEST_F(Platform, PreferencesThatCouldNotBeWrittenAreWrittenAtTheEnd) {
  const std::string path = scratch.Path("data/preferences.json");
  // A folder in the file's place makes the write fail. Three frames give only one error, so the
  // failure is not reported in each of them, and Stop writes what is still owed.
  std::filesystem::create_directory(path);
  Preferences::SetInt("level", 3);
  Frames(3);
  EXPECT_THAT(TakeErrors(), ElementsAre(HasSubstr("preferences.json")));
  std::filesystem::remove(path);
  Stop();
  EXPECT_THAT(ReadFile(path), HasSubstr("\"level\": 3"));
}

TEST_F(Platform, PreferencesTooLongToBeReadAgainAreNotWritten) {
  Preferences::SetInt("level", 3);
  Preferences::Save();
  // The value alone has the length of the limit, so its key and quotes take the file over it.
  Preferences::SetString("story", std::string(Preferences::kMaxFileSize, 'x'));
  EXPECT_THAT(ErrorOf(Preferences::Save), HasSubstr("longer than 2097152 bytes"));
  EXPECT_THAT(ReadFile(scratch.Path("data/preferences.json")),
              AllOf(HasSubstr("\"level\": 3"), Not(HasSubstr("story"))));
  Preferences::DeleteKey("story");
}

// However little memory is left, a quit ends with the status asked for and writes the preferences. A child's address
// space is limited to a little more than it uses, and a script has used up what there was; no thread's stack fits.
TEST_F(Platform, AQuitWithNoMemoryLeftEndsAsAskedAndWritesThePreferences) {
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
  GTEST_SKIP() << "a sanitized build cannot run under a limit of its address space, or ends where memory runs out";
#endif
  const std::string path = scratch.Path("data/preferences.json");
  Lua("collectgarbage()");
  // The child process keeps the limit and the lack of memory away from this one. Each held string
  // ends in its own number and needs its own memory. `_Exit` passes on the 7 that Stop returns.
  EXPECT_EXIT(
      {
        LimitAddressSpace(4 << 20);
        Lua(R"lua(
          local ok, problem = pcall(function()
            local held = {}
            for i = 1, 1e9 do held[i] = ("x"):rep(1 << 16) .. i end
          end)
          assert(not ok and tostring(problem):find("not enough memory", 1, true), tostring(problem))
          collectgarbage()
          Client.Application.Quit(7))lua");
        Preferences::SetInt("level", 3);
        std::_Exit(Engine::Stop());
      },
      testing::ExitedWithCode(7), "");
  EXPECT_THAT(ReadFile(path), HasSubstr("\"level\": 3"));
}

}  // namespace
}  // namespace quorlen
