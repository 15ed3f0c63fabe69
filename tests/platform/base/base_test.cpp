/*
 * Exercises the base library: events, JSON, text parsing, the masking of user information in
 * addresses, rotations, file access and the log. Many tests walk a table of inputs with the
 * results they must give. The file tests use real processes, links, pipes and devices in a scratch
 * folder. The log tests run in the game's fixture, where lines from other threads arrive only with
 * a frame.
 */
#include <sys/mman.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <filesystem>
#include <functional>
#include <thread>

#include "platform/base/files.h"
#include "platform/base/json.h"
#include "platform/base/maths.h"
#include "platform/base/stream.h"
#include "platform/base/text.h"
#include "support/game_test.h"

namespace quorlen {
namespace {

TEST(Events, HandlersMayChangeOrDestroyTheEvent) {
  // Raise calls the handlers in the order they were added. The first drops the second before its
  // turn, so "b" is never noted, and adds one that this Raise does not call, so "+" is missing
  // too. The third destroys the event, yet the fourth still runs, which gives "ac".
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
  // The largest 64-bit integer would come back as 9223372036854775808 if it went through a double.
  // "z" stands before "a" because keys must keep their order and not be sorted.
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

TEST(Text, TellsTheSchemeOfAnAddress) {
  using namespace std::string_literals;
  const std::tuple<std::string, bool, bool> cases[] = {
      // text, has the scheme "https", is a web address
      {"HTTPS://h", true, true},    {"https:h", true, false},         {"http://h", false, true},
      {"https", false, false},      {"httpx://h", false, false},      {"https://h\0"s, false, false},
      {"xhttps://h", false, false}, {"https://h/a\nb", false, false}, {"https://h/\x7f", false, false},
  };
  for (const auto& [text, has, isWeb] : cases) {
    EXPECT_EQ(HasScheme(text, "https"), has) << text;
    EXPECT_EQ(IsWebAddress(text), isWeb) << text;
  }
}

TEST(Text, MasksTheUserInformationOfAddresses) {
  const std::pair<const char*, const char*> cases[] = {
      // Written plainly.
      {"at http://user:pw@host:8/a@b?c@d", "at http://***@host:8/a@b?c@d"},
      {"1 ws://u@h 2 https://a:b@c@h#x", "1 ws://***@h 2 https://***@h#x"},
      {"HTTP://:p@h\n://@h", "HTTP://***@h\n://@h"},
      {"(http://u:@h)", "(http://***@h)"},
      // A password as users write it, with raw characters that an address reserves.
      {"http://u:p#w@h/", "http://***@h/"},
      {"http://u:p w@h", "http://***@h"},
      {"http://u:p/w?x@h:1/a http://u:p:/w@h http://u:p://w@h", "http://***@h:1/a http://***@h http://***@h"},
      {"http://u:1234@h", "http://***@h"},
      {"http://u:p%40w@h/", "http://***@h/"},
      {"http://u:p@PW:1@h/ http://u:p@w:x@h", "http://***@h/ http://***@h"},
      {"http://u:p\"w@h/ http://u:p\tw@h/", "http://***@h/ http://***@h/"},
      // A user name that is a mailbox.
      {"ftp://me%40mail.example:pw@h/ http://me@mail.example:pw@h.example", "ftp://***@h/ http://***@h.example"},
      {"http://u@h:8/x@y:z http://u@h:z", "http://***@h:8/x@y:z http://***@h:z"},
      // Ended as prose and markup end it, or not at all.
      {"{url=http://u:pw@h.example} cannot reach http://u:pw@h.example!",
       "{url=http://***@h.example} cannot reach http://***@h.example!"},
      {"a=http://u:pw@h&b=http://u:pw@h+http://u:pw@h*`http://u:pw@h`",
       "a=http://***@h&b=http://***@h+http://***@h*`http://***@h`"},
      {"http://u:pw@ and http://u:pw@\n", "http://***@ and http://***@\n"},
      {"http://u:pw@ http://u:p@PW:1@h/", "http://***@ http://***@h/"},
      // Of the scheme of the page.
      {"see //u:pw@h.example/x, src=\"//u@h/\"", "see //***@h.example/x, src=\"//***@h/\""},
      // Escaped.
      {R"("http:\/\/u:pw@h\/a")", R"("http:\/\/***@h\/a")"},
      {"http%3A%2F%2Fu%3Apw%40h%2Fa", "http%3A%2F%2F***%40h%2Fa"},
      {"http%3a%2f%2fu%3apw%40h", "http%3a%2f%2f***%40h"},
      {R"(http:\/\/u:pw\u0040h)", R"(http:\/\/***\u0040h)"},
      // Without a scheme, as an address goes on.
      {"u:pw@h/path", "***@h/path"},
      {"host \"u:pw@h:81\"", "host \"***@h:81\""},
      {"u%3Apw%40h%2Fa", "***%40h%2Fa"},
      {"me@mail.example:pw@h/x, me%40mail.example:pw@h:1", "***@h/x, ***@h:1"},
      {"to:me@mail.example:pw@h/x, id:me@mail.example:pw@h:1", "***@h/x, ***@h:1"},
      // Ordinary text: no password, or no address.
      {"mail me@host, see http://host/u:p@x or ://x", "mail me@host, see http://host/u:p@x or ://x"},
      {"Re: me@host.com, name:me@host.com.", "Re: me@host.com, name:me@host.com."},
      {"mailto:me@host.com/ sip:me@host:5060", "mailto:me@host.com/ sip:me@host:5060"},
      {"http://h:8080/a@b.c http://h/?to=a@b.c/", "http://h:8080/a@b.c http://h/?to=a@b.c/"},
      {"see http://h:80 and me@x.org/", "see http://h:80 and me@x.org/"},
      {"a@b %40 \\u0040 @@ :@/ x:@", "a@b %40 \\u0040 @@ :@/ x:@"},
      {R"({"a":"http://h:8080","b":"me@x.org"} a//b@c.org http://h//x@y.org)",
       R"({"a":"http://h:8080","b":"me@x.org"} a//b@c.org http://h//x@y.org)"},
  };
  for (const auto& [text, masked] : cases) EXPECT_EQ(MaskUserInfo(text), masked) << text;

  // The bound on a password counts characters.
  const std::string wide = ReplaceAll(std::string(90, 'x'), "x", "密");
  // Each wide part is 90 characters but 270 bytes in UTF-8, so a bound of 256 counted in bytes
  // would refuse it.
  EXPECT_EQ(MaskUserInfo("http://u:" + wide + "@h/ http://" + wide + ":" + wide + "@h/"),
            "http://***@h/ http://***@h/");

  // A password of up to 256 characters ends where its host starts; a longer one at the first "@" on its line, within
  // the reach of one address.
  for (const size_t size : {255, 256, 257, 1000}) {
    const std::string password = std::string(size - 1, 'p') + "#";
    for (const std::string lead : {"http://u:", "http://me@mail.example:", "u:", "me@mail.example:"}) {
      // A scheme stays in front of the mask, while a bare "u:" disappears into it. The "b@c" must
      // stay, so the mask may not run to the last "@" of the line.
      const std::string scheme = lead.starts_with("http") ? "http://" : "";
      EXPECT_EQ(MaskUserInfo("a " + lead + password + "@h/x b@c"), "a " + scheme + "***@h/x b@c") << size << lead;
    }
  }
  for (const std::string& text :
       {"http://u:" + std::string(kUserInfoReach, 'p') + "@h/", "http://h:x" + std::string(300, 'p') + "\nme@h/",
        "http://h:x" + std::string(300, 'p') + " http://a@h/"}) {
    // Only the first 300 bytes count. In the last two texts they end inside the run of letters, so
    // a mask on what follows makes no difference.
    EXPECT_EQ(MaskUserInfo(text).substr(0, 300), text.substr(0, 300));
  }

  // A long text of near-addresses is masked to its end.
  const std::string many =
      fmt::format("{:->{}}", "", 1 << 20) + ReplaceAll(fmt::format("{:a>{}}", "", 1 << 16), "a", "a:x");
  // The text is 1 MiB of dashes and then 65536 times "a:x", each like the start of a name and
  // password. Searching to the end anew from each of them would take quadratic time.
  EXPECT_EQ(MaskUserInfo(many + "http://u:pw@h"), many + "http://***@h");
}

TEST(Rotations, EulerAnglesApplyZThenXThenY) {
  EXPECT_LT(glm::distance(FromEuler({0, 90, 0}) * Vector3(0, 0, 1), Vector3(1, 0, 0)), 1e-5);
  // With Z first, the X axis goes to Y, then the turn about X takes it to Z and the one about Y
  // back to X. The reverse order would end at minus X, so this row tells the two apart.
  EXPECT_LT(glm::distance(FromEuler({90, 90, 90}) * Vector3(1, 0, 0), Vector3(1, 0, 0)), 1e-5);
  // Angles come back between 0 and 360, so 300 does not return as -60. At 90 about X the turns
  // about Y and Z share one axis and cannot be told apart; the third row expects Z to be 0 there.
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
    // The wait grows from 0 to 9.5 milliseconds, so the kills fall on different moments of a
    // write.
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

TEST(SafeWrites, WhatStandsInTheNewBytesPlaceGivesWayAndNothingElseIsWritten) {
  namespace fs = std::filesystem;
  const ScratchFolder folder;
  const std::string path = folder.Path("file"), mine = folder.Write("mine", "mine");
  // The temporary name carries the number of the writing thread, so the test can put something in
  // its way before the write.
  const std::string temporary = fmt::format("{}.{}.new", path, gettid());
  const std::pair<const char*, std::function<void()>> cases[] = {
      {"a link", [&] { fs::create_symlink(mine, temporary); }},
      {"a link to a device", [&] { fs::create_symlink("/dev/null", temporary); }},
      {"a link that leads nowhere", [&] { fs::create_symlink(folder.Path("nowhere"), temporary); }},
      {"another name of a file", [&] { fs::create_hard_link(mine, temporary); }},
      {"a file", [&] { folder.Write("file." + std::to_string(gettid()) + ".new", "left"); }},
      {"a pipe", [&] { ASSERT_EQ(mkfifo(temporary.c_str(), 0600), 0); }},
      {"a folder", [&] { folder.Write(fmt::format("file.{}.new/inner", gettid()), "inner"); }}};
  for (const auto& [what, plant] : cases) {
    plant();
    WriteFileSafely(path, what);
    EXPECT_EQ(ReadFile(path), what);
    EXPECT_EQ(ReadFile(mine), "mine") << what;
    EXPECT_FALSE(fs::exists(folder.Path("nowhere"))) << what;
    // symlink_status looks at the name itself. A plain exists would follow a link that leads
    // nowhere and report nothing there.
    EXPECT_FALSE(fs::exists(fs::symlink_status(temporary))) << what;
  }
}

TEST(Files, OnlyRegularFilesAreOpenedAndNothingWaits) {
  const ScratchFolder folder;
  ASSERT_EQ(mkfifo(folder.Path("pipe").c_str(), 0600), 0);
  folder.Write("folder/file", "");
  // A plain open of a pipe without a writer would wait for ever, and reading /dev/zero would never
  // end, so a check made too late would show as a hang.
  const std::pair<std::string, const char*> cases[] = {{folder.Path("pipe"), "it is not a regular file"},
                                                       {folder.Path("folder"), "it is not a regular file"},
                                                       {"/dev/zero", "it is not a regular file"},
                                                       {folder.Path("missing"), "No such file"}};
  for (const auto& [path, error] : cases) {
    EXPECT_THAT(ErrorOf([&] { ReadFile(path); }), HasSubstr(error)) << path;
    EXPECT_THAT(ErrorOf([&] { FileStream(path, FileMode::Open, FileAccess::Read); }), HasSubstr(error)) << path;
  }
  EXPECT_EQ(ReadFileIfAny(folder.Path("missing")), std::nullopt);
  EXPECT_EQ(ReadFileIfAny(folder.Write("file", "bytes")), "bytes");
  // The limit is inclusive: the file has 5 bytes, so 5 lets it through and 4 does not.
  EXPECT_EQ(ReadFile(folder.Path("file"), Pipes::Refused, 5), "bytes");
  EXPECT_THAT(ErrorOf([&] { ReadFile(folder.Path("file"), Pipes::Refused, 4); }), HasSubstr("longer than 4 bytes"));
  // What stands in a file's place is replaced by a safe write.
  WriteFileSafely(folder.Path("pipe"), "bytes");
  EXPECT_EQ(ReadFile(folder.Path("pipe")), "bytes");
}

using Logging = GameTest;

TEST_F(Logging, LinesOfOtherThreadsAreAnnouncedOnTheMainOne) {
  // The join makes sure that the line is already logged when TakeLines finds nothing; only the
  // frame hands it over.
  std::thread([] { Log::Info("from afar http://u:SECRET@h/"); }).join();
  EXPECT_THAT(TakeLines(), IsEmpty());
  Frames();
  EXPECT_THAT(TakeLines(), ElementsAre("from afar http://***@h/"));
}

TEST_F(Logging, OnlyAMessagesFirstLineStartsAtTheMargin) {
  using namespace std::string_literals;
  // Lines after the first get a tab unless they have one, so none can pass for a new entry.
  // Control characters other than tab and line break, and bytes that are not valid UTF-8, become
  // visible escapes, while a real U+FFFD stays as it is.
  const std::pair<std::string, const char*> cases[] = {
      {"a\nb\r\nc", "a\n\tb\\r\n\tc"},
      {"kept\n\tas it is", "kept\n\tas it is"},
      {"nul\0 esc\x1b[2J del\x7f"s, R"(nul\x00 esc\x1b[2J del\x7f)"},
      {"tab\té 中 \uFFFD", "tab\té 中 \uFFFD"},
      {"bad \xff\xc3 end", R"(bad \xff\xc3 end)"},
      {"sep\u2028\u0085", R"(sep\u2028\u0085)"},
      {"forged\n | \nclientversion:0 uid: x", "forged\n\t | \n\tclientversion:0 uid: x"},
  };
  for (const auto& [text, logged] : cases) {
    testing::internal::CaptureStderr();
    Log::Write(LogType::Error, text, "stack traceback:\n\t[C]: in ?\r\nx");
    EXPECT_EQ(testing::internal::GetCapturedStderr(),
              fmt::format("{}\n\tstack traceback:\n\t[C]: in ?\\r\n\tx\n", logged));
    EXPECT_THAT(TakeErrors(), ElementsAre(logged));
  }
}

TEST_F(Logging, AnExcerptKeepsItsEndsAndSaysItWasCut) {
  using testing::EndsWith, testing::StartsWith;
  const std::string excerpt = Log::Excerpt("http://u:SECRET@h/" + std::string(8 << 20, 'a') + "/中/svr.txt: timed out");
  EXPECT_THAT(excerpt, AllOf(StartsWith("http://***@h/aaa"), HasSubstr("aaa …[8386"), HasSubstr(" bytes cut]… aaa"),
                             EndsWith("aaa/中/svr.txt: timed out")));
  EXPECT_LE(excerpt.size(), 2u << 10);
  EXPECT_EQ(Log::Excerpt("http://u:p@h/中"), "http://***@h/中");
}

// A host's text of 15 MiB of which only the ends can be read: reading on ends the test.
TEST_F(Logging, AnExcerptMasksOnlyTheEndsItKeeps) {
  constexpr size_t kSize = 15 << 20, kReadable = 64 << 10;
  // The marker stands at both ends of the 212 characters, so a mask that misses either end of the
  // password is noticed.
  const std::string password = "SECRET" + std::string(200, 'x') + "SECRET";
  const struct {
    std::string start, end, shown;
  } cases[] = {
      {"http://u:" + password + "@h/", "", "http://***@h/aaa"},
      // Addresses that the cut parts: a password at the start's end, and one whose address starts before the end.
      {std::string(1400, 'a') + " http://u:" + password + "@h/", "", "aaaa http://***"},
      {std::string(1400, 'a') + " u:" + password + "@h/x", "", "aaaa ***"},
      {"", " ftp://u:" + password + "@h/" + std::string(400, 'z'), "aaa ftp://***@h/zzz"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.start + c.end);
    void* const pages = mmap(nullptr, kSize, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    ASSERT_NE(pages, MAP_FAILED);
    char* const text = static_cast<char*>(pages);
    std::fill(text, text + kSize, 'a');
    std::ranges::copy(c.start, text);
    std::ranges::copy(c.end, text + kSize - c.end.size());
    // The pages are closed only after the text is filled in. 64 KiB from their start is a multiple
    // of the usual page sizes, as mprotect needs of an address.
    ASSERT_EQ(mprotect(text + kReadable, kSize - 2 * kReadable, PROT_NONE), 0);
    const std::string excerpt = Log::Excerpt(std::string_view(text, kSize));
    EXPECT_THAT(excerpt,
                testing::AllOf(HasSubstr(c.shown), HasSubstr(" bytes cut]"), testing::Not(HasSubstr("SECRET"))));
    EXPECT_LE(excerpt.size(), 2u << 10);
    munmap(pages, kSize);
  }
}

}  // namespace
}  // namespace quorlen
