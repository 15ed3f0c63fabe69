#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <filesystem>
#include <thread>

#include "platform/base/files.h"
#include "platform/base/json.h"
#include "platform/base/maths.h"
#include "platform/base/text.h"
#include "support/game_test.h"

namespace quorlen {
namespace {

TEST(Events, HandlersMayChangeOrDestroyTheEvent) {
  auto event = std::make_unique<Event<>>();
  std::string calls;
  Subscription second;
  event->Add([&] {
    calls += "a";
    second.Reset();
    event->Add([&] { calls += "+"; });
  });
  second = event->Subscribe([&] { calls += "b"; });
  event->Add([&] { event.reset(); });
  const Subscription outlives = event->Subscribe([&] { calls += "c"; });
  event->Raise();
  EXPECT_EQ(calls, "ac");
}

TEST(JsonText, KeepsNumbersAndOrder) {
  const std::string text = R"({"z":[9223372036854775807,-1,0.1,1e300],"a":{"":null},"t":"\u0000汉"})";
  EXPECT_EQ(Json::Parse(text).Dump(), text);
}

TEST(JsonText, BadInputIsAnErrorWithItsLine) {
  for (const std::string& text : {std::string("\n{\"a\":}"), std::string("\n1 2"), std::string("\n1\0x", 4),
                                  std::string("\n1e999"), '\n' + std::string(100000, '[')}) {
    EXPECT_THAT(ErrorOf([&] { Json::Parse(text); }), HasSubstr("line 2"));
  }
}

TEST(Text, ParsesIntegersStrictly) {
  const std::pair<const char*, std::optional<int>> cases[] = {{" +12 ", 12}, {"-3", -3},  {"", {}},
                                                              {"1x", {}},    {"+-1", {}}, {"2147483648", {}}};
  for (const auto& [text, value] : cases) EXPECT_EQ(TryParseInt(text), value) << text;
  EXPECT_THROW(ParseInt("2147483648"), OverflowError);
}

TEST(Text, TellsAnAddresssScheme) {
  using namespace std::string_literals;
  const std::tuple<std::string, bool, bool> cases[] = {
      // text, has the scheme "https", is a web address
      {"HTTPS://h", true, true},    {"https:h", true, false},    {"http://h", false, true},
      {"https", false, false},      {"httpx://h", false, false}, {"https://h\0"s, false, false},
      {"xhttps://h", false, false},
  };
  for (const auto& [text, has, isWeb] : cases) {
    EXPECT_EQ(HasScheme(text, "https"), has) << text;
    EXPECT_EQ(IsWebAddress(text), isWeb) << text;
  }
}

TEST(Text, MasksTheUserInformationOfAddresses) {
  const std::pair<const char*, const char*> cases[] = {
      {"at http://user:pw@host:8/a@b?c@d", "at http://***@host:8/a@b?c@d"},
      {"1 ws://u@h 2 https://a:b@c@h#x", "1 ws://***@h 2 https://***@h#x"},
      {"HTTP://:p@h\n://@h", "HTTP://***@h\n://@h"},
      {"mail me@host, see http://host/u:p@x or ://x", "mail me@host, see http://host/u:p@x or ://x"},
  };
  for (const auto& [text, masked] : cases) EXPECT_EQ(MaskUserInfo(text), masked) << text;
}

TEST(Rotations, EulerAnglesApplyZThenXThenY) {
  EXPECT_LT(glm::distance(FromEuler({0, 90, 0}) * Vector3(0, 0, 1), Vector3(1, 0, 0)), 1e-5);
  EXPECT_LT(glm::distance(FromEuler({90, 90, 90}) * Vector3(1, 0, 0), Vector3(1, 0, 0)), 1e-5);
  for (const Vector3& angles : {Vector3(10, 200, 30), Vector3(300, 0, 359), Vector3(90, 40, 0)}) {
    EXPECT_LT(glm::distance(ToEuler(FromEuler(angles)), angles), 0.05);
  }
}

TEST(SafeWrites, AKillLeavesTheOldBytesOrTheNew) {
  const ScratchFolder folder;
  const std::string path = folder.Path("deep/file"), old(1 << 20, 'a'), fresh(1 << 19, 'b');
  WriteFileSafely(path, old);
  for (int attempt = 0; attempt < 20; ++attempt) {
    const pid_t writer = fork();
    for (bool flip = true; writer == 0; flip = !flip) WriteFileSafely(path, flip ? fresh : old);
    std::this_thread::sleep_for(std::chrono::microseconds(500 * attempt));
    kill(writer, SIGKILL);
    waitpid(writer, nullptr, 0);
    const std::string found = ReadFile(path);
    ASSERT_TRUE(found == old || found == fresh);
  }

  // What the killed writers left goes at the next write, but not what a live one's thread may be writing.
  const pid_t ended = fork();
  if (ended == 0) _exit(0);
  waitpid(ended, nullptr, 0);
  for (const pid_t writer : {ended, getppid()}) folder.Write(fmt::format("deep/file.{}.new", writer), "");
  folder.Write("deep/file.x.new", "");
  WriteFileSafely(path, old);
  std::vector<std::string> left;
  for (const auto& entry : std::filesystem::directory_iterator(folder.Path("deep"))) {
    left.push_back(entry.path().filename().string());
  }
  std::ranges::sort(left);
  EXPECT_THAT(left, ElementsAre("file", fmt::format("file.{}.new", getppid()), "file.x.new"));
}

TEST(RegularFiles, OthersAndLongerOnesAreRefusedAtOnce) {
  const ScratchFolder folder;
  folder.Write("four", "four");
  ASSERT_EQ(mkfifo(folder.Path("fifo").c_str(), 0600), 0);
  EXPECT_EQ(ReadRegularFile(folder.Path("four"), 4), "four");
  const struct {
    std::string path;
    size_t limit;
    const char* cause;
  } refused[] = {{folder.Path("four"), 3, "longer than 3 bytes"},
                 {folder.Path("fifo"), 4, "not a regular file"},
                 {"/dev/zero", 4, "not a regular file"},
                 {folder.Path(""), 4, "not a regular file"},
                 {folder.Path("missing"), 4, "No such file"}};
  for (const auto& [path, limit, cause] : refused) {
    try {
      ReadRegularFile(path, limit);
      ADD_FAILURE() << path;
    } catch (const IoError& error) {
      EXPECT_THAT(error.what(), HasSubstr(cause)) << path;
    }
  }
}

using Logging = GameTest;

TEST_F(Logging, LinesOfOtherThreadsAreAnnouncedOnTheMainOne) {
  std::thread([] { Log::Info("from afar http://u:SECRET@h/"); }).join();
  EXPECT_THAT(TakeLines(), IsEmpty());
  Frames();
  EXPECT_THAT(TakeLines(), ElementsAre("from afar http://***@h/"));
}

}  // namespace
}  // namespace quorlen
