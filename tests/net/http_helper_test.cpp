/*
 * Drives the HTTP calls that Lua scripts use against hosts on the loopback address and compares
 * their answers and logs. Files written to the scratch folder's web directory become the host's
 * pages. A callback call is made in one Lua chunk, and frames then run until the callback has
 * stored its answer; a blocking call returns within its chunk. Printed lines and error lines are
 * taken separately, and what one check leaves untaken shows up in the next.
 */
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <condition_variable>
#include <thread>

#include "lua/host/lua_service.h"
#include "net/http_helper.h"
#include "platform/base/files.h"
#include "platform/base/text.h"
#include "platform/package/bundle.h"
#include "support/game_test.h"
#include "support/paths.h"
#include "support/web_host.h"

namespace quorlen {
namespace {

using testing::Contains;
using testing::Not;

class HttpHelperTest : public GameTest {
 protected:
  // The host member is built before this body runs, so its address is known here, while the pages
  // are written only afterwards.
  HttpHelperTest() {
    // The page starts with a UTF-8 byte order mark. Calls that give text must drop it and answer
    // "hello", while ReadUrlToBytes must keep it.
    scratch.Write("web/a.txt", "\xEF\xBB\xBFhello");
    Lua("Http, url = Client.HttpHelper, '" + host.Url() + "'");
  }

  // What the call gives to its callback `f`.
  std::string Answer(const std::string& call) {
    // `f` is local to the chunk, so the call has to be appended to the same chunk to see it. The
    // final assert proves that the callback does not run inside the call itself. Several arguments
    // are joined with a blank, so ("7", "hello") becomes "7 hello".
    Lua("answer = nil local function f(...) answer = table.concat({...}, ' ') end " + call + " assert(not answer)");
    EXPECT_TRUE(RunUntil([&] { return !Lua("return answer").IsNil(); }));
    return LuaText("return answer");
  }

  const UnrulyHost host{scratch.Path("web")};
};

TEST_F(HttpHelperTest, TextGetsAnswerWithTheBodyOrWithError) {
  // Each name is paired with the words its failure line starts with. ReadUrlEngine2 logs under the
  // name of ReadUrlEngine.
  const std::pair<std::string, std::string> forms[] = {{"ReadUrlEngine", "ReadUrlEngine "},
                                                       {"ReadUrlEngine2", "ReadUrlEngine "},
                                                       {"ReadUrlEngineToString", "IEReadUrlEngineToString"}};
  for (const auto& [name, lead] : forms) {
    EXPECT_EQ(Answer("Http." + name + "(url .. '/a.txt', f)"), "hello");
    EXPECT_EQ(Answer("Http." + name + "(url .. '/none', f)"), "error");
    // Exactly one line is expected for the two calls above, so a successful read must print
    // nothing.
    EXPECT_THAT(TakeLines(), ElementsAre(lead + "错误--->  HTTP status 404   path---->  " + host.Url() + "/none"));
  }
  // This form hands its second argument back ahead of the text, which lets a caller tell its
  // answers apart.
  EXPECT_EQ(Answer("Http.ReadUrlEngineToString_TWO(url .. '/a.txt', '7', f)"), "7 hello");
  // A file address is answered as an error, although a local file could exist under that path.
  EXPECT_EQ(Answer("Http.ReadUrlEngineToString_TWO('file:///etc/hostname', '7', f)"), "7 error");
  const std::string atCall = "嗯哈哈哈" + std::string(29, '=');
  EXPECT_THAT(TakeErrors(), ElementsAre(atCall, "回去" + std::string(16, '-'), atCall));
}

TEST_F(HttpHelperTest, DownloadsABundleOrNone) {
  // The bundle is packed under a path with capitals and the asset is asked for in lower case, so
  // the lookup must ignore case.
  scratch.Write("web/b", Bundle::Pack({{"Assets/Lamp.prefab", R"({"name": "Lamp"})"}}));
  EXPECT_EQ(Answer("Http.DownloadAssetBundle(url .. '/b', function(b) f(b:LoadAsset('assets/lamp.prefab').name) end)"),
            "Lamp");
  // One page exists but is no bundle, the other does not exist; both must reach the callback as
  // nil. Without tostring, table.concat would turn that nil into an empty string.
  for (const std::string path : {"/a.txt", "/none"}) {
    EXPECT_EQ(Answer("Http.DownloadAssetBundle(url .. '" + path + "', function(b) f(tostring(b)) end)"), "nil");
  }
}

TEST_F(HttpHelperTest, BlockingCallsGiveTheStatusOrTheFailure) {
  // The page answers with a redirect to a page that exists. ReadUrl must report the 302 itself and
  // not follow it.
  host.Misbehave("moved", ">/a.txt");
  // The host echoes a POST as its form type and the body in hex, which shows the encoding used.
  // Unicode means UTF-16 with the low byte first: "é" is e900, and the emoji takes the surrogate
  // pair 3dd8 00de. ASCII has no "é" and sends 3f, a question mark. A POST that cannot connect
  // returns the failure's text as its reply.
  Lua(R"(
    local function both(status, content) return status .. " " .. tostring(content) end
    assert(both(Http.ReadUrl(url .. "/a.txt")) == "200 hello")
    assert(both(Http.ReadUrlToBytes(url .. "/a.txt")) == "200 \xEF\xBB\xBFhello")
    assert(both(Http.ReadUrl(url .. "/moved")) == "302 nil")
    assert(both(Http.ReadUrl(url .. "/none")) == "-1 nil")

    local form = "application/x-www-form-urlencoded "
    assert(Http.PostWebRequestString(url, "é") == form .. "c3a9")
    assert(Http.PostWebRequestByte(url, "\0\255") == form .. "00ff")
    assert(Http.PostWebRequest(url, "é😀", Client.Encoding.Unicode) == form .. "e9003dd800de")
    assert(Http.PostWebRequest(url, "aé", Client.Encoding.ASCII) == form .. "613f")
    assert(Http.PostWebRequestString("http://127.0.0.1:1", ""):find("connect"))
    assert(Http.GetIP():match("^%d+%.%d+%.%d+%.%d+$"))
  )");
  // Only the 404 is logged as an error. The 302 counts as an answer, although it comes without
  // content.
  EXPECT_THAT(TakeErrors(), ElementsAre("ReadUrl.ReadUrl异常：HTTP status 404"));
  EXPECT_THAT(TakeLines(), Contains("PostWebRequestByte  http 回复  application/x-www-form-urlencoded 00ff"));
}

// Takes connections on loopback and never answers. After `life` seconds it closes, which resets what waits on it.
class SilentHost {
 public:
  explicit SilentHost(std::chrono::seconds life) {
    // Port 0 lets the system choose a free port, which getsockname reads back below.
    sockaddr_in address{.sin_family = AF_INET, .sin_port = 0, .sin_addr = {htonl(INADDR_LOOPBACK)}};
    socklen_t size = sizeof address;
    EXPECT_EQ(bind(_socket, reinterpret_cast<sockaddr*>(&address), size), 0);
    // Nothing calls accept: the system completes up to the backlog's connections by itself, so a
    // client connects, sends its request and then waits.
    EXPECT_EQ(listen(_socket, 16), 0);
    getsockname(_socket, reinterpret_cast<sockaddr*>(&address), &size);
    _url = "http://127.0.0.1:" + std::to_string(ntohs(address.sin_port));
    _closer = std::jthread([this, life](std::stop_token stop) {
      std::mutex lock;
      std::unique_lock held(lock);
      // Nobody notifies this condition and its predicate stays false, so the wait ends only when
      // `life` has passed or a stop is requested.
      std::condition_variable_any().wait_for(held, stop, life, [] { return false; });
      close(_socket);
    });
  }

  std::string Url() const { return _url; }

 private:
  int _socket = socket(AF_INET, SOCK_STREAM, 0);
  std::string _url;
  // Declared last and so destroyed first: its destructor requests the stop and joins the thread,
  // which still uses the socket.
  std::jthread _closer;
};

TEST_F(HttpHelperTest, EveryCallEndsAtTheTimeOutWhenTheHostNeverAnswers) {
  // Were a call to wait past the time-out, the host's reset would end it, with another failure.
  HttpHelper::timeout = 0.3;
  const SilentHost silent(std::chrono::seconds(5));
  Lua("silent = '" + silent.Url() + "'");
  Lua(R"(
    for _, reply in ipairs({Http.PostWebRequest(silent, "a", Client.Encoding.UTF8), Http.PostWebRequestString(silent, "a"),
                            Http.PostWebRequestByte(silent, "a")}) do
      assert(reply == "the request timed out", reply)
    end
    assert(Http.ReadUrl(silent) == -1)
  )");
  EXPECT_THAT(TakeErrors(), ElementsAre("ReadUrl.ReadUrl异常：the request timed out"));
  EXPECT_EQ(Answer("Http.ReadUrlEngine(silent, f)"), "error");
  EXPECT_EQ(Answer("Http.ReadUrlEngineToString(silent, f)"), "error");
  EXPECT_THAT(TakeLines(), Contains(HasSubstr("the request timed out")));
}

TEST_F(HttpHelperTest, TextsAndRepliesAreBoundedAndFailAsANetworkFailureBeyond) {
  constexpr size_t kBound = HttpHelper::kMaxTextSize;
  // The limit is inclusive: a page of exactly 4194304 bytes is read whole, and one byte more is a
  // failure.
  scratch.Write("web/bound.txt", std::string(kBound, 'x'));
  scratch.Write("web/over.txt", std::string(kBound + 1, 'x'));
  const std::string tooLong = "the answer is too long: over 4194304 bytes";
  // The last form passes two values to its callback. Its wrapper drops the first, so that the size
  // compared below is that of the text alone.
  for (const std::string call : {"ReadUrlEngine(url .. '/FILE', f)", "ReadUrlEngineToString(url .. '/FILE', f)",
                                 "ReadUrlEngineToString_TWO(url .. '/FILE', '', function(_, text) f(text) end)"}) {
    SCOPED_TRACE(call);
    EXPECT_EQ(Answer("Http." + ReplaceAll(call, "FILE", "bound.txt")).size(), kBound);
    EXPECT_EQ(Answer("Http." + ReplaceAll(call, "FILE", "over.txt")), "error");
    EXPECT_THAT(TakeLines(), Contains(HasSubstr(tooLong + "   path---->  " + host.Url() + "/over.txt")));
    // ReadUrlEngineToString_TWO writes error lines even when it succeeds. They are dropped here so
    // that the exact check after the loop sees only those of ReadUrl.
    TakeErrors();
  }
  Lua(R"(
    assert(#select(2, Http.ReadUrl(url .. "/bound.txt")) == 4194304)
    assert(Http.ReadUrl(url .. "/over.txt") == -1)
  )");
  EXPECT_THAT(TakeErrors(), ElementsAre("ReadUrl.ReadUrl异常：" + tooLong));

  // The host answers a POST with its form type, a blank and the body in hex: 34 bytes and two a byte.
  const size_t fits = (kBound - 34) / 2;
  Lua("fits = " + std::to_string(fits));
  Lua(R"(
    assert(#Http.PostWebRequestString(url, string.rep("a", fits)) == 4194304)
    assert(Http.PostWebRequestByte(url, string.rep("a", fits + 1)) == "the answer is too long: over 4194304 bytes")
  )");
  // As for any failure of a POST, the caller has the text, and nothing is logged.
  EXPECT_THAT(TakeLines(), Not(Contains(HasSubstr(tooLong))));
}

// The example of the HTTP page: a JSON reply that a schema checks.
TEST_F(HttpHelperTest, ARepliesSchemaIsCheckedAsTheGuideShows) {
  scratch.Write("web/hero.json", R"({"name": "Ann", "level": 3})");
  scratch.Write("web/weak.json", R"({"name": "Bo", "level": 0})");
  // Blanks only, one byte over the limit: the read must fail before any JSON is looked at.
  scratch.Write("web/huge.json", std::string(HttpHelper::kMaxTextSize + 1, ' '));
  // The script below starts its requests as soon as it runs, so the address is set first.
  Lua("HOST = url");
  Lua(ReadFile(SourcePath("docs/examples/hero_check.lua")));
  std::vector<std::string> lines;
  // Each call takes only the new lines, so they are gathered across frames. A line that starts
  // with a slash is the outcome of one page, and four pages are asked for.
  EXPECT_TRUE(RunUntil([&] {
    std::ranges::copy(TakeLines(), std::back_inserter(lines));
    return std::ranges::count_if(lines, [](const std::string& line) { return line.starts_with("/"); }) == 4;
  }));
  // The order is left open, and further lines, such as those logged for failed requests, are
  // allowed.
  EXPECT_THAT(lines, testing::IsSupersetOf({
                         R"(ReadUrl: 200 {"name": "Ann", "level": 3})",
                         "/hero.json: Ann at level 3",
                         R"(/weak.json: refused, invalid "minimum" in document at pointer "#/level")",
                         "/missing.json: no answer",
                         "/huge.json: no answer",
                     }));
}

TEST_F(HttpHelperTest, ARequestUnderWayDoesNotKeepTheVmFromEnding) {
  // Lua's `error` serves as the callback, so an answer delivered to the script would raise an
  // error.
  Lua("Http.ReadUrlEngine(url .. '/none', error) Http.ReadUrlEngineToString(url .. '/none', error)");
  LuaService::Uninit();
  size_t answers = 0;
  // Both requests still finish after the VM has gone and print a failure line each, possibly in
  // different frames, hence the running sum.
  EXPECT_TRUE(RunUntil([&] { return (answers += TakeLines().size()) >= 2; }));
}

}  // namespace
}  // namespace quorlen
